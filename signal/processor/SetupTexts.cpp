/*
 * Turns a measurement type, a unit or a frequency into words for the user. The three functions are
 * independent of one another and keep no state beyond a constant name table. An unknown type or a
 * null unit yields the absent-value text instead of an error.
 */
#include "signal/processor/SetupTexts.h"

#include "core/units/DisplayUnits.h"
#include "core/units/Unit.h"
#include "text/format/AbsentValueText.h"
#include "text/format/CodePageText.h"
#include "text/sections/MeasDlgTexts.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include <array>

std::wstring setupTypeText(uint32_t type)
{
    // The index is the type number, so the order of the entries matters. The null entries at 0, 5,
    // 8 and 26, like numbers from 29 up, end in the absent-value text.
    static const std::array<const LocalizedText*, 29> names = { nullptr, &MeasDlgTexts.DataTypeWideband,
        &MeasDlgTexts.DataTypeTime, &MeasDlgTexts.DataTypeOrbit, &MeasDlgTexts.DataTypeSpec, nullptr,
        &MeasDlgTexts.DataTypeSpeed, &MeasDlgTexts.DataTypeZelt, nullptr, &MeasDlgTexts.DataTypeOrda,
        &MeasDlgTexts.DataTypeAps, &MeasDlgTexts.DataTypeFresp, &MeasDlgTexts.DataTypeDemodWideband,
        &MeasDlgTexts.DataTypeDemodSpec, &MeasDlgTexts.DataTypeDemodTime, &MeasDlgTexts.DataTypeDc,
        &MeasDlgTexts.DataTypeCenterLine, &MeasDlgTexts.DataTypeSmax, &MeasDlgTexts.DataTypeBinaryInput,
        &MeasDlgTexts.DataTypeOctaveSpectrum, &MeasDlgTexts.DataTypeSoundLevel, &MeasDlgTexts.DataTypeEqSoundLevel,
        &MeasDlgTexts.DataTypeCepstrum, &MeasDlgTexts.DataTypeMorav, &MeasDlgTexts.DataTypePhaseShift,
        &MeasDlgTexts.DataTypeRecord, nullptr, &MeasDlgTexts.DataTypeUltrasound, &MeasDlgTexts.DataTypeFilteredOrbit };
    if (type < names.size() && names[type] != nullptr) {
        return names[type]->str();
    }
    return std::wstring(AbsentValueText);
}

std::wstring setupUnitText(const k6200::Unit* unit)
{
    if (unit == nullptr) {
        return std::wstring(AbsentValueText);
    }
    std::wstring text = fromMultiByteText(unit->text(), unit->codePage);
    // A unit that exists but has no text shows as a dash, which keeps it apart from a null unit.
    return text.empty() ? L"-" : text;
}

std::wstring setupFrequencyText(double frequency)
{
    std::wstring text = fmt::sprintf(L"%.1f", frequency * k6200::frequencyUnitFactor());
    while (!text.empty() && (text.back() == L'0' || text.back() == L'.')) {
        const bool point = text.back() == L'.';
        text.pop_back();
        // Stopping at the point protects the integer's own zeros: 100.0 becomes 100 and not 1,
        // while 12.5 stays as it is.
        if (point) {
            break;
        }
    }
    return text + k6200::frequencyUnitName();
}
