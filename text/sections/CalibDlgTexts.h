/*
 * Supplies the row labels, choices and messages of the calibration settings. One list feeds both
 * the member declarations and the registration in the constructor, and other code reaches the
 * texts through a single global object.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Rows of the calibration settings dialog.
#define CALIB_DLG_TEXTS(TEXT) \
    TEXT(Channel, L"Channel") \
    TEXT(Fs, L"Sampling Frequency[%s]", L"%s: frequency unit") \
    TEXT(NumberOfMeasurements, L"Number of Measurements") \
    TEXT(PeriodsDisplayed, L"Periods displayed") \
    TEXT(ExportToCsv, L"Export to csv") \
    TEXT(CsvPath, L"Csv path") \
    TEXT(Trigger, L"Trigger") \
    TEXT(TriggerAuto, L"auto") \
    TEXT(TriggerUser, L"user") \
    TEXT(TriggerValue, L"Trigger Value") \
    TEXT(WaitForSettling, L"Wait for Settling") \
    TEXT(Tolerance, L"Tolerance") \
    TEXT(SettlingNS, L"Settling NS") \
    TEXT(MeasNS, L"Meas NS") \
    TEXT(UseDcCanceler, L"Use Dc Canceller") \
    TEXT(UseFIR, L"Use FIR") \
    TEXT(DeleteOldDataQuestion, L"Delete old data?") \
    TEXT(DataCouldNotBeDeleted, L"Data could not be deleted") \
    TEXT(Highpass, L"Highpass[Hz]") \
    TEXT(Lowpass, L"Lowpass[Hz]") \
    TEXT(Integrations, L"Integrations") \
    TEXT(Envelope, L"Envelope")

class CalibDlgSection : public LanguageSection {
public:
    CalibDlgSection()
        : LanguageSection(L"CalibDlg")
    {
        ORV_REGISTER_TEXTS(CALIB_DLG_TEXTS);
    }

    // Fs is a format, not a finished label: with the unit "Hz" it becomes "Sampling
    // Frequency[Hz]". Highpass and Lowpass have their unit written in and take no argument.
    ORV_DECLARE_TEXTS(CALIB_DLG_TEXTS)
};

extern CalibDlgSection CalibDlgTexts;
