/*
 * Supplies the viewer's captions and status lines as named members, and its card error names as an
 * array indexed by error code. Both are registered by the constructor of one shared object. To
 * describe a failed card, the viewer can look up the name by code and put it into the matching
 * format text.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The viewer R2616_Monitor: its window, its log line and what it shows of the engine status. The
// viewer is a program of its own; the section is not one of the instrument's language file.
#define MONITOR_TEXTS(TEXT) \
    TEXT(Caption, L"R2616 Server Monitor") \
    TEXT(Stop, L"Stop") \
    TEXT(Start, L"Start") \
    TEXT(RunKestrelUnit, L"Run\nKestrel Unit") \
    TEXT(Exit, L"Exit") \
    TEXT(Debug, L"Debug") \
    TEXT(MeasuringBoards, L"Measuring boards") \
    TEXT(Multiplexer, L"Multiplexer") \
    TEXT(LoopsAndRelays, L"Loops and Relays") \
    TEXT(ColumnId, L"Id") \
    TEXT(ColumnLoop, L"Loop") \
    TEXT(ColumnRelay, L"Relay") \
    TEXT(ColumnBin, L"Bin") \
    TEXT(ColumnRst, L"Rst") \
    TEXT(MonitorStart, L"Monitor Start") \
    TEXT(StartMeasuring, L"Start measuring") \
    TEXT(StopMeasuring, L"Stop measuring") \
    TEXT(StatusUpdated, L"Status updated") \
    TEXT(ServerNotRunning, L"Server not running") \
    TEXT(WaitingForResponse, L"Waiting for response") \
    TEXT(ErrVersion, L"Err version - %d") \
    TEXT(Engine, L"R2616") \
    TEXT(Card, L"Card %c ") \
    TEXT(CardNotUsed, L"Card %c - not used") \
    TEXT(CardError, L"Card %c - Err: %d") \
    TEXT(CardErrorNamed, L"Card %c - Err: %d - %s") \
    TEXT(Icp, L"(icp:") \
    TEXT(AcOverload, L"(ac_ovr:") \
    TEXT(DcOverload, L"(dc_ovr:") \
    TEXT(NonRealTime, L"(NonRT)") \
    TEXT(WaitingTrigger, L"(WaitingTrig)") \
    TEXT(MultiplexerNotPresent, L"Multiplexer not present") \
    TEXT(MultiplexerNotUsed, L"Multiplexer : not used") \
    TEXT(MultiplexerCommunicating, L"Multiplexer : communicating (actual multiplex = %d)") \
    TEXT(MultiplexerConnectionError, L"Multiplexer : connection error!!!") \
    TEXT(MultiplexerUnexpected, L"Multiplexer : unexpected answer (%d)") \
    TEXT(NotInUse, L"---") \
    TEXT(ConnectionError, L"con err") \
    TEXT(AnswerError, L"ans err(%d)") \
    TEXT(Current, L"%2.2f mA") \
    TEXT(Undefined, L"undef") \
    TEXT(Energized, L"energized") \
    TEXT(Deenergized, L"deenergized") \
    TEXT(ResetWord, L"0x%04X")

// The names of the card error codes by position; 18 has none.
#define MONITOR_CARD_ERROR_TEXTS(TEXT) \
    TEXT(CardError0, L"NO ERROR") \
    TEXT(CardError1, L"ERR UNINITIALIZED") \
    TEXT(CardError2, L"ERR CANNOT_OPEN") \
    TEXT(CardError3, L"ERR HANDLE") \
    TEXT(CardError4, L"ERR SETUP NOT COMPATIBLE") \
    TEXT(CardError5, L"ERR SETUP NOT SENT") \
    TEXT(CardError6, L"ERR SETUP NOT RECEIVED") \
    TEXT(CardError7, L"ERR SETUP CHSUM") \
    TEXT(CardError8, L"ERR SETUP ANSWER") \
    TEXT(CardError9, L"ERR STOP NOT SENT") \
    TEXT(CardError10, L"ERR START NOT OPENED") \
    TEXT(CardError11, L"ERR START NOT SENT") \
    TEXT(CardError12, L"ERR START THREAD") \
    TEXT(CardError13, L"ERR FT GETQUEUESIZE") \
    TEXT(CardError14, L"ERR FT READ") \
    TEXT(CardError15, L"ERR DATA TIMEOUT") \
    TEXT(CardError16, L"ERR INPUT BUFFER FULL") \
    TEXT(CardError17, L"ERR HEAD") \
    TEXT(CardError18, L"") \
    TEXT(CardError19, L"ERR MEMORY") \
    TEXT(CardError20, L"ERR UNKNOWN")

class MonitorSection : public LanguageSection {
public:
    // The list has 21 entries, so the codes 0 to 20 have a place. A code from outside must be
    // compared with this count first, because indexing a std::array with [] does no range check.
    static constexpr size_t CardErrorCount = ORV_TEXT_COUNT(MONITOR_CARD_ERROR_TEXTS);

    MonitorSection()
        : LanguageSection(L"Monitor")
    {
        // Several status texts are formats. CardErrorNamed takes a character, a number and a
        // string: 'A', 15 and the name at 15 give "Card A - Err: 15 - ERR DATA TIMEOUT". ResetWord
        // pads to four hexadecimal digits, so 26 becomes 0x001A. Icp, AcOverload and DcOverload
        // leave their bracket open for what is appended.
        ORV_REGISTER_TEXTS(MONITOR_TEXTS);
        // The list order is the code, so the entry at 18 has to keep its place. Without it, code
        // 19 would show "ERR UNKNOWN" instead of "ERR MEMORY", and 20 would lie past the end.
        ORV_REGISTER_TEXT_ARRAY(cardErrors, MONITOR_CARD_ERROR_TEXTS);
    }

    ORV_DECLARE_TEXTS(MONITOR_TEXTS)
    std::array<LocalizedText, CardErrorCount> cardErrors;
};

extern MonitorSection MonitorTexts;
