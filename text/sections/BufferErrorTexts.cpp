/*
 * Fills the texts for the results of the measurement set-up check, one array slot per result, when
 * the global object is constructed.
 */
#include "text/sections/BufferErrorTexts.h"

BufferErrorSection BufferErrorTexts;

BufferErrorSection::BufferErrorSection()
    : LanguageSection(L"BufferError")
{
    // Success has a text too, so the messages for actual errors begin at position 1.
    addText(texts[0], L"E1", L"No Error");
    addText(texts[1], L"E2", L"Unknown Data Type");
    addText(texts[2], L"E3", L"Invalid meas setting");
    addText(texts[3], L"E4", L"Invalid channels setting");
    addText(texts[4], L"E5", L"Invalid sensor setting");
    addText(texts[5], L"E6", L"Invalid sensor position");
    addText(texts[6], L"E7", L"Invalid trigger setting");
    addText(texts[7], L"E8", L"Improper frequency ranges");
    addText(texts[8], L"E9", L"More than one channel used or improper frequency ranges");
    addText(texts[9], L"E10", L"Improper signal setting");
    addText(texts[10], L"E11", L"Unknown Error");
}
