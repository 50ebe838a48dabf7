/*
 * Defines the shared Moduls section object and registers the module names that users read.
 */
#include "text/sections/ModulsTexts.h"

ModulsSection ModulsTexts;

ModulsSection::ModulsSection()
    : LanguageSection(L"Moduls")
{
    addText(Analyzer, L"Analyzer", L"Analyzer");
    addText(Route, L"Route", L"Route");
    addText(Runup, L"Runup", L"Runup");
    addText(Balancer, L"Balancer", L"Balancer");
    addText(Recorder, L"Recorder", L"Recorder");
    addText(Stethoscope, L"Stethoscope", L"Stethoscope");
    addText(MORAV, L"MORAV", L"MORAV");
    addText(Lubri, L"Lubri", L"Lubri");
    // Key and text differ here: "Octave" identifies the entry, while "Octave Analysis" is shown.
    // Rewording the title leaves the key as it is.
    addText(Octave, L"Octave", L"Octave Analysis");
    addText(Calibration, L"Calibration", L"Calibration");
    addText(BumpTest, L"BumpTest", L"Bump Test");
    addText(Wex, L"Wex", L"WEX");
    addText(Tests, L"Tests", L"Tests");
    addText(Ultrasound, L"Ultrasound", L"Ultrasound");
}
