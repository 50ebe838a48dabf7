/*
 * Holds the RecordDlg section's texts, registered and declared from one macro table.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Rows and choices of the record settings dialog and of a record's information.
#define RECORD_DLG_TEXTS(TEXT) \
    TEXT(EditRecord, L"Edit Record Settings") \
    TEXT(TrigsLost, L"Trigs lost") \
    TEXT(NoData, L"No Data") \
    TEXT(Length, L"Length") \
    TEXT(Time, L"Time") \
    TEXT(Date, L"Date") \
    TEXT(Fs, L"Sampling Frequency[%s]", L"%s: frequency unit") \
    TEXT(FrequencyRange, L"Frequency Range") \
    TEXT(Group, L"Group") \
    TEXT(Pretrig, L"Pretrig[minutes]") \
    TEXT(RecTrigger, L"Start of Rec") \
    TEXT(RecTriggerFreerun, L"freerun") \
    TEXT(RecTriggerExternal, L"external") \
    TEXT(RecTriggerAmplitude, L"amplitude") \
    TEXT(TrigChannel, L"Trigger Channel") \
    TEXT(RequiredTime, L"Time[minutes]") \
    TEXT(RequiredTimeManuallyStopped, L"manually stopped")

class RecordDlgSection : public LanguageSection {
public:
    RecordDlgSection()
        : LanguageSection(L"RecordDlg")
    {
        // Fs takes its unit when it is formatted, so Hz gives "Sampling Frequency[Hz]". Pretrig
        // and RequiredTime have minutes fixed in the text, unlike the Pretrig of the TrigDlg
        // section, which is in percent; the two are not interchangeable.
        ORV_REGISTER_TEXTS(RECORD_DLG_TEXTS);
    }

    ORV_DECLARE_TEXTS(RECORD_DLG_TEXTS)
};

extern RecordDlgSection RecordDlgTexts;
