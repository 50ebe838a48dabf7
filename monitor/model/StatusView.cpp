/*
 * Turns the bytes of a status reply into the rows and texts the window shows. decodeStatus() walks
 * through the version, a skipped number, the card count, the cards, then a flag and a record each
 * for the multiplexer and the board. A reply that ends early yields what was decoded so far. An
 * absent multiplexer line or table leaves the window's last one in place, while an empty one
 * clears it. With 2 cards and both records a reply takes 4 + 8 + 66 + 4 + 16 + 4 + 3728 = 3830
 * bytes.
 */
#include "monitor/model/StatusView.h"

#include <algorithm>

#include "core/stream/LittleEndian.h"
#include "core/util/Printf.h"
#include "text/sections/MonitorTexts.h"

namespace monitor {

namespace {

constexpr size_t cardBytes = 33;
constexpr size_t multiplexerBytes = 16;
// A header of 16 bytes, 128 relays of 12, 128 loops of 16 and 8 modules of 16: 16 + 1536 + 2048 +
// 128 = 3728. The offsets 16, 1552 and 3600 in boardRows() follow from this.
constexpr size_t boardBytes = 3728;

// Reads forward through the reply and says whether it holds what is asked for.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes)
        : bytes_(bytes)
    {
    }
    // Must be asked before each i32() or take(), which do not check for themselves. That keeps at_
    // within the reply, and so the unsigned subtraction from wrapping.
    bool has(size_t n) const { return bytes_.size() - at_ >= n; }
    int32_t i32()
    {
        const auto value = static_cast<int32_t>(k6200::loadU32LE(bytes_.data() + at_));
        at_ += 4;
        return value;
    }
    // The pointer leads into the reply itself and is valid only as long as that vector is alive
    // and unchanged.
    const uint8_t* take(size_t n)
    {
        const uint8_t* at = bytes_.data() + at_;
        at_ += n;
        return at;
    }

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

int32_t i32At(const uint8_t* bytes, size_t offset) { return static_cast<int32_t>(k6200::loadU32LE(bytes + offset)); }

// "1,3" of the channels whose flag byte is set.
std::wstring channelList(const uint8_t* flags)
{
    std::wstring list;
    for (int channel = 0; channel < 4; ++channel) {
        if (flags[channel] != 0) {
            list += (list.empty() ? L"" : L",") + std::to_wstring(channel + 1);
        }
    }
    return list;
}

// Error 0 is a working card, whose conditions are appended to the text; 1 is an unused card; other
// codes are shown with their name if cardErrorName() has one, else by number alone. Card index 2
// becomes letter C.
BoardRow cardRow(int card, const uint8_t* record)
{
    const wchar_t letter = static_cast<wchar_t>(L'A' + card);
    const int32_t error = i32At(record, 12);
    if (error == 0) {
        const std::wstring icp = channelList(record + 16);
        const std::wstring ac = channelList(record + 24);
        const std::wstring dc = channelList(record + 28);
        std::wstring text = printfText(std::wstring_view(MonitorTexts.Card.str()), letter);
        if (!icp.empty()) {
            text += MonitorTexts.Icp.str() + icp + L")";
        }
        if (!ac.empty()) {
            text += MonitorTexts.AcOverload.str() + ac + L")";
        }
        if (!dc.empty()) {
            text += MonitorTexts.DcOverload.str() + dc + L")";
        }
        if (record[32] != 0) {
            text += MonitorTexts.NonRealTime.str();
        }
        if ((record[20] & 1) != 0) {
            text += MonitorTexts.WaitingTrigger.str();
        }
        // Only the three channel lists turn the dot yellow; the non-real-time and trigger notes
        // leave it green.
        const bool flagged = !icp.empty() || !ac.empty() || !dc.empty();
        return { text, flagged ? Dot::Yellow : Dot::Green };
    }
    if (error == 1) {
        return { printfText(std::wstring_view(MonitorTexts.CardNotUsed.str()), letter), Dot::Grey };
    }
    const std::wstring name = cardErrorName(error);
    if (name.empty()) {
        return { printfText(std::wstring_view(MonitorTexts.CardError.str()), letter, error), Dot::Red };
    }
    return { printfText(std::wstring_view(MonitorTexts.CardErrorNamed.str()), letter, error, name), Dot::Red };
}

std::optional<std::wstring> multiplexerLine(const uint8_t* record)
{
    switch (i32At(record, 4)) {
    case 0:
        return MonitorTexts.MultiplexerNotUsed.str();
    case 1:
        return printfText(std::wstring_view(MonitorTexts.MultiplexerCommunicating.str()), i32At(record, 12));
    case 2:
        return MonitorTexts.MultiplexerConnectionError.str();
    case 3:
        return printfText(std::wstring_view(MonitorTexts.MultiplexerUnexpected.str()), i32At(record, 8));
    default:
        // An unknown state gives no line, so the window keeps the previous one.
        return std::nullopt;
    }
}

// The text of a record by its kind; valid records (kind 1) by the caller's text.
std::wstring kindText(const uint8_t* record, const std::wstring& valid)
{
    switch (i32At(record, 0)) {
    case 0:
        return MonitorTexts.NotInUse;
    case 1:
        return valid;
    case 2:
        return MonitorTexts.ConnectionError;
    case 3:
        return printfText(std::wstring_view(MonitorTexts.AnswerError.str()), i32At(record, 4));
    default:
        return L"";
    }
}

std::vector<LoopRelayRow> boardRows(const uint8_t* board)
{
    // Clamped to what the record has room for, so the offsets below stay inside it whatever counts
    // the reply carries.
    const int32_t relays = std::clamp(i32At(board, 4), 0, 128);
    const int32_t loops = std::clamp(i32At(board, 8), 0, 128);
    const int32_t modules = std::clamp(i32At(board, 12), 0, 8);
    // Each module fills 8 rows, one per bit: 10 relays, 4 loops and 2 modules give max(10, 4, 16)
    // = 16 rows. Cells beyond their own count stay empty.
    const int32_t rows = std::max({ relays, loops, 8 * modules });
    std::vector<LoopRelayRow> out;
    for (int32_t i = 0; i < rows; ++i) {
        LoopRelayRow row;
        row.id = std::to_wstring(i + 1);
        if (i < loops) {
            const uint8_t* loop = board + 1552 + 16 * i;
            row.loop = kindText(loop, printfText(std::wstring_view(MonitorTexts.Current.str()), k6200::loadDoubleLE(loop + 8)));
        }
        if (i < relays) {
            const uint8_t* relay = board + 16 + 12 * i;
            const LocalizedText* const states[] = { &MonitorTexts.Undefined, &MonitorTexts.Energized, &MonitorTexts.Deenergized };
            const int32_t state = i32At(relay, 8);
            // The text is built before kindText() looks at the kind, so the state must be
            // range-checked even for a relay that is not valid.
            row.relay = kindText(relay, state >= 0 && state <= 2 ? states[state]->str() : std::wstring());
        }
        if (i < 8 * modules) {
            const uint8_t* module = board + 3600 + 16 * (i / 8);
            // Row index 10 reads bit 10 % 8 = 2 of module 10 / 8 = 1.
            row.bin = kindText(module, (i32At(module, 8) >> (i % 8)) & 1 ? L"1" : L"0");
        }
        // The reset word belongs to a whole module, so it fills one row per module from the top,
        // not one in eight.
        if (i < modules) {
            const uint8_t* module = board + 3600 + 16 * i;
            row.reset = kindText(module, printfText(std::wstring_view(MonitorTexts.ResetWord.str()), i32At(module, 12)));
        }
        out.push_back(row);
    }
    return out;
}

} // namespace

std::wstring cardErrorName(int32_t code)
{
    const auto& names = MonitorTexts.cardErrors;
    // Empty for a code outside the table, which makes cardRow() fall back to the number.
    return code >= 0 && code < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(code)].str() : std::wstring();
}

StatusView serverNotRunning()
{
    StatusView view;
    view.boards.push_back({ MonitorTexts.ServerNotRunning, Dot::Red });
    // Set to empty and not left absent, so that the window clears the old line and table.
    view.multiplexer = L"";
    view.loopsAndRelays = std::vector<LoopRelayRow> {};
    return view;
}

StatusView decodeStatus(const std::vector<uint8_t>& reply)
{
    StatusView view;
    Reader reader(reply);
    if (!reader.has(4)) {
        return serverNotRunning();
    }
    const int32_t version = reader.i32();
    if (version == 0) {
        view.boards.push_back({ MonitorTexts.WaitingForResponse, Dot::Black });
        return view;
    }
    if (version != 1) {
        view.boards.push_back({ printfText(std::wstring_view(MonitorTexts.ErrVersion.str()), version), Dot::Black });
        return view;
    }
    view.boards.push_back({ MonitorTexts.Engine, Dot::Green });
    if (!reader.has(8)) {
        return view;
    }
    // Read only to step over it; the check for 8 bytes covers this number and the count after it.
    reader.i32();
    const int32_t cards = reader.i32();
    // The length of the reply bounds the loop as well as the count, so a count that is too large
    // stops at the last whole record.
    for (int32_t card = 0; card < cards && reader.has(cardBytes); ++card) {
        view.boards.push_back(cardRow(card, reader.take(cardBytes)));
    }
    // The engine's row is included, so 2 decoded cards make 3 rows. Fewer rows mean the reply
    // ended among the cards, and the reader does not stand at the multiplexer's flag.
    if (cards < 0 || static_cast<int64_t>(view.boards.size()) != cards + 1 || !reader.has(4)) {
        return view;
    }
    if (reader.i32() == 0) {
        view.multiplexer = MonitorTexts.MultiplexerNotPresent.str();
    } else if (reader.has(multiplexerBytes)) {
        view.multiplexer = multiplexerLine(reader.take(multiplexerBytes));
    } else {
        return view;
    }
    std::vector<LoopRelayRow> rows;
    // The order of the conditions matters, as each read needs its check first. A board that is
    // absent or cut short leaves the rows empty, which clears the table.
    if (reader.has(4) && reader.i32() != 0 && reader.has(boardBytes)) {
        rows = boardRows(reader.take(boardBytes));
    }
    view.loopsAndRelays = rows;
    return view;
}

} // namespace monitor
