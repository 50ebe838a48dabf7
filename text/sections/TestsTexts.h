/*
 * Holds the texts of the Tests section, registered and declared from one macro table like the
 * translated sections. Its object is not in the list behind applicationTextSections(), so code
 * that walks that list does not meet it.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The self-test module of the handheld: its page counter, the test pages, the calibration
// questions and the unit's configuration block. A service tool, not one of the language file's
// sections: it shows its English texts.
#define TESTS_TEXTS(TEXT) \
    TEXT(PageCounter, L"Test %d / %d") \
    TEXT(Previous, L"PREV") \
    TEXT(Next, L"NEXT") \
    TEXT(IcpSeparation, L"ICP Separation") \
    TEXT(CalibrationAc, L"Calibration AC") \
    TEXT(CalibrationDc, L"Calibration DC") \
    TEXT(TemperatureBattery, L"Temperature / Battery") \
    TEXT(Strobo, L"Strobo") \
    TEXT(InsideTemperature, L"Tin: ") \
    TEXT(OutsideTemperature, L"Tout: ") \
    TEXT(BatteryVoltage, L"Vbat: ") \
    TEXT(Rpm, L"RPM") \
    TEXT(Hz, L"Hz") \
    TEXT(Tacho, L"TACHO") \
    TEXT(User, L"USER") \
    TEXT(CalibrationBattery, L"Calibration Battery") \
    TEXT(BatteryNotDefault, L"Battery calibration constants is not default!!!\nWrite default?") \
    TEXT(WriteBatteryConstant, L"Write battery calibration constant?") \
    TEXT(Channel, L"%s %d", L"%s: AC or DC; %d: channel number") \
    TEXT(All, L"ALL") \
    TEXT(Calibrate, L"Cals") \
    TEXT(Measure, L"Meas") \
    TEXT(Offsets, L"Offs") \
    TEXT(SelectedMark, L"\u25CF ") \
    TEXT(UnselectedMark, L"\u25CB ") \
    TEXT(SetReference, L"SET %g %s !!!", L"%g: reference value; %s: its unit") \
    TEXT(ShortDcChannels, L"SHORT ALL DC CHANNELS !!!") \
    TEXT(AcNotDefault, L"AC calibration constants are not default!!!\nWrite defaults?") \
    TEXT(DcNotDefault, L"DC calibration constants are not default!!!\nWrite defaults?") \
    TEXT(WriteAcConstants, L"Write ac calibration constants?") \
    TEXT(WriteDcOffsets, L"Write dc offsets?") \
    TEXT(WriteDcConstants, L"Write dc calibration constants?") \
    TEXT(Incomplete, L"Measurement incomplete: nothing written") \
    TEXT(ReadError, L"Error while reading flash!") \
    TEXT(WriteError, L"Error while writing flash!") \
    TEXT(VerifyError, L"Error while verification!") \
    TEXT(Writing, L"Writing") \
    TEXT(WritingSuccessful, L"Writing successful")

class TestsSection : public LanguageSection {
public:
    TestsSection()
        : LanguageSection(L"Tests")
    {
        // Several rows are formats whose arguments must match in order and type. PageCounter takes
        // two integers, so 2 and 7 give "Test 2 / 7"; Channel takes a string and an integer,
        // giving "AC 3"; SetReference takes a floating-point value and a string, giving "SET 2.5 V
        // !!!".
        ORV_REGISTER_TEXTS(TESTS_TEXTS);
    }

    // The trailing spaces in "Tin: ", "Tout: ", "Vbat: " and the two circle marks are part of the
    // text and separate it from what is appended.
    ORV_DECLARE_TEXTS(TESTS_TEXTS)
};

extern TestsSection TestsTexts;
