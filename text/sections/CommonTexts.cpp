/*
 * Gives the words shared across the user interface their English wording when the global object is
 * constructed. A key repeats its member's name, while the wording may differ in case or be a
 * template with a placeholder.
 */
#include "text/sections/CommonTexts.h"

CommonSection CommonTexts;

CommonSection::CommonSection()
    : LanguageSection(L"Common")
{
    addText(Amplitude, L"Amplitude", L"Amplitude");
    addText(Speed, L"Speed", L"Speed");
    addText(Mass, L"Mass", L"Mass");
    addText(Default, L"Default", L"default");
    addText(On, L"On", L"on");
    addText(Off, L"Off", L"off");
    addText(Yes, L"Yes", L"yes");
    addText(No, L"No", L"no");
    addText(Empty, L"Empty", L"Empty");
    addText(Invalid, L"Invalid", L"INVALID");
    addText(Over, L"Over", L"over", L"as in a value over a limit");
    // A format with one string argument: with "Pump" it asks "Delete Pump?".
    addText(DeleteQuestion, L"DeleteQuestion", L"Delete %s?", L"%s: name of the item to delete");
    addText(Exists, L"Exists", L"%s exists", L"%s: name of the project or item");
    addText(HourShortcut, L"HourShortcut", L"h", L"one letter for hour");
    addText(MinuteShortcut, L"MinuteShortcut", L"m", L"one letter for minute");
    addText(SecondShortcut, L"SecondShortcut", L"s", L"one letter for second");
    addText(UnitChanged, L"UnitChanged", L"unit changed");
    addText(IcpChanged, L"IcpChanged", L"icp changed");
    // The member and its key share this spelling, and code that uses the text must write the name
    // the same way.
    addText(SenssitivityChaged, L"SenssitivityChaged", L"sensitivity changed");
    addText(ManualEntry, L"ManualEntry", L"manual entry");
    addText(UsedSensor, L"UsedSensor", L"Used Sensor");
    addText(UsedSensors, L"UsedSensors", L"Used Sensors");
    // Separate from On although both read "on": this one is the preposition, the other is the
    // opposite of off, and many languages use different words for them.
    addText(PrepositionOn_OnChannel, L"PrepositionOn_OnChannel", L"on");
    addText(OFFLINE, L"OFFLINE", L"OFFLINE", L"shown when the application runs without measuring hardware");
}
