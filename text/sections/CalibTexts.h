/*
 * Supplies the captions and status messages of the calibration page as members of one global
 * section.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The calibration page: settings and export, trigger and settling states, connection states and
// command errors.
#define CALIB_TEXTS(TEXT) \
    TEXT(Settings, L"Calibration\nSettings") \
    TEXT(ExportToCsv, L"Export to csv") \
    TEXT(CannotOpenCsvFile, L"Cannot open csv file") \
    TEXT(InitializingTrig, L"Initializing Trigger") \
    TEXT(SettlingSignal, L"Settling Signal") \
    TEXT(Connect, L"Connect") \
    TEXT(Connected, L"Connected") \
    TEXT(ConnectionError, L"Connection Error") \
    TEXT(CorruptedCommand, L"Corrupted command") \
    TEXT(UnknownCommand, L"Unknown command") \
    TEXT(UnknownCommandFormat, L"Unknown command format")

class CalibSection : public LanguageSection {
public:
    CalibSection()
        : LanguageSection(L"Calib")
    {
        ORV_REGISTER_TEXTS(CALIB_TEXTS);
    }

    // The caption of Settings has a line feed and so takes two lines. Connect, Connected and
    // ConnectionError are whole texts of their own, so each can be worded freely instead of being
    // built from a shared word.
    ORV_DECLARE_TEXTS(CALIB_TEXTS)
};

extern CalibSection CalibTexts;
