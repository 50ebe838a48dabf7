#pragma once

#include "text/lang/SectionTable.h"

// The choice of the signal source: live measuring hardware, demo file or record.
#define SIGNAL_SOURCE_TEXTS(TEXT) \
    TEXT(SignalSource, L"Signal Source") \
    TEXT(SelectSignalSource, L"Select signal source") \
    TEXT(Live, L"Live") \
    TEXT(Demo, L"Demo") \
    TEXT(Record, L"Record") \
    TEXT(AllRecords, L"All records")

class SignalSourceSection : public LanguageSection {
public:
    SignalSourceSection()
        : LanguageSection(L"SignalSource")
    {
        ORV_REGISTER_TEXTS(SIGNAL_SOURCE_TEXTS);
    }

    ORV_DECLARE_TEXTS(SIGNAL_SOURCE_TEXTS)
};

extern SignalSourceSection SignalSourceTexts;
