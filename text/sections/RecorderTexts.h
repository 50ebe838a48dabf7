/*
 * Holds the Recorder section's nine texts, registered and declared from one macro table.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The recorder page and its export of records to WAV files.
#define RECORDER_TEXTS(TEXT) \
    TEXT(RecPreviewLoading, L"Loading preview") \
    TEXT(RecSavingSelection, L"Copying") \
    TEXT(ExportToWav, L"Export to wav") \
    TEXT(ExportToWavSettings, L"Export to wav Settings") \
    TEXT(Range, L"Range") \
    TEXT(RangeAuto, L"auto") \
    TEXT(RangeMax, L"max") \
    TEXT(Mixer, L"Mixer") \
    TEXT(WavOverload, L"Wav overload")

class RecorderSection : public LanguageSection {
public:
    RecorderSection()
        : LanguageSection(L"Recorder")
    {
        ORV_REGISTER_TEXTS(RECORDER_TEXTS);
    }

    // A choice carries its row's name as a prefix: RangeAuto and RangeMax are values of the row
    // Range, not rows of their own.
    ORV_DECLARE_TEXTS(RECORDER_TEXTS)
};

extern RecorderSection RecorderTexts;
