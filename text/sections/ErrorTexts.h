/*
 * Holds the messages for failed or doubtful measurements as named members of one section. The list
 * is expanded twice, to declare the members and to register them, so the two can't get out of
 * step.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Error and condition texts of measurements and devices, shown in graphs, lists and status texts.
#define ERROR_TEXTS(TEXT) \
    TEXT(InputBufFull, L"Input Buffer Full") \
    TEXT(NoSpace, L"Not enough space") \
    TEXT(MaxMeas, L"Too many runup measurements (%d).") \
    TEXT(EndOfRec, L"End of Record") \
    TEXT(Head, L"Head error") \
    TEXT(Connection, L"Connection error") \
    TEXT(HwNotFound, L"HW not found") \
    TEXT(Icp, L"ICP error") \
    TEXT(Overload, L"overload") \
    TEXT(NoData, L"No Data") \
    TEXT(HiSpeed, L"High speed") \
    TEXT(LoSpeed, L"Low speed") \
    TEXT(NoSpeed, L"No speed") \
    TEXT(NoTrig, L"No trigger") \
    TEXT(UnstableAmplitude, L"Unstable amplitude") \
    TEXT(UnstablePhase, L"Unstable phase") \
    TEXT(UnstableSpeed, L"Unstable speed") \
    TEXT(Memory, L"Memory Error") \
    TEXT(Unknown, L"Unknown Error")

class ErrorSection : public LanguageSection {
public:
    ErrorSection()
        : LanguageSection(L"Error")
    {
        ORV_REGISTER_TEXTS(ERROR_TEXTS);
    }

    // Callers reach a text by its member name, as in ErrorTexts.NoTrig. MaxMeas needs one int; the
    // others take no argument.
    ORV_DECLARE_TEXTS(ERROR_TEXTS)
};

extern ErrorSection ErrorTexts;
