/*
 * Adapts the common parameter dialog to a deflection-shape project by limiting the data types on
 * offer and adding two rows of its own. setup has to come before the dialog is run, because the
 * rows show the settings copied there. parseText writes accepted input into that copy only, so the
 * project stays untouched until the caller fetches the definition and viewSettings().
 */
#include "module/wex/page/WexDialog.h"

#include <array>
#include <cmath>
#include <optional>

#include "core/measure/MeasurementRules.h"
#include "core/units/DisplayUnits.h"
#include "core/util/Printf.h"
#include "text/format/NumberText.h"
#include "text/sections/WEXTexts.h"
#include "ui/dialogs/CheckedNumber.h"

namespace {

constexpr std::array<uint32_t, 3> wexTypes { k6200::DataTypeAps, k6200::DataTypeOrda, k6200::DataTypeFresp };
constexpr double maxDirection = 999999;
constexpr double maxFrequency = 1e6;

std::wstring frequencyRowLabel()
{
    return printfText(std::wstring_view(L"%s [%s]"), WEXTexts.Freq.str(), k6200::frequencyUnitName());
}

} // namespace

void WexDialog::setup(const WexViewSettings& settings, const k6200::MeasurementRecord& definition)
{
    settings_ = settings;
    setDefinition(definition, false, false);
}

std::span<const uint32_t> WexDialog::offeredTypes() const
{
    return wexTypes;
}

void WexDialog::fillRows(std::vector<ParamRow>& rows)
{
    CGraphDialog::fillRows(rows);
    k6200::MeasurementRecord definition;
    // Asks for the definition as it stands in the dialog, so the rows follow the type being
    // edited.
    getDefinition(definition, nullptr);
    // The reference direction and the animated frequency serve a frequency response alone.
    const uint32_t type = definition.params.dataType();
    if (k6200::measurementRules(type).deflection != k6200::DeflectionSource::FrequencyResponse) {
        return;
    }
    rows.push_back({ ReferenceRow, WEXTexts.Reference.str(), printfText(std::wstring_view(L"%d"), settings_.referenceDirection) });
    rows.push_back({ FrequencyRow, frequencyRowLabel(), frequencyText(settings_.animationFrequency, 3, false) });
}

bool WexDialog::isTextRow(int32_t rowId) const
{
    return rowId == ReferenceRow || rowId == FrequencyRow || CGraphDialog::isTextRow(rowId);
}

bool WexDialog::parseText(int32_t rowId, std::wstring_view text)
{
    if (rowId == ReferenceRow) {
        const std::optional<double> number = checkedNumber(WEXTexts.Reference.str(), text, 1, maxDirection);
        if (!number) {
            return false;
        }
        // A fraction is cut off, so 12.9 gives direction 12; the lower limit of 1 keeps the result
        // from becoming 0.
        settings_.referenceDirection = static_cast<int32_t>(std::trunc(*number));
        return true;
    }
    if (rowId == FrequencyRow) {
        const std::optional<double> number
            = checkedNumber(frequencyRowLabel(), text, 0, maxFrequency, k6200::frequencyUnitName());
        if (!number) {
            return false;
        }
        // Typed and range-checked in the display unit, stored without its factor: with a factor of
        // 60, an entry of 3000 is kept as 50.
        settings_.animationFrequency = *number / k6200::frequencyUnitFactor();
        return true;
    }
    return CGraphDialog::parseText(rowId, text);
}
