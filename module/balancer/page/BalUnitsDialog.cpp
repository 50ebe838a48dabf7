/*
 * Offers the job's display units and its amplitude detector as choice lists and stores the pick in
 * a copy of the settings, read back through settings(). units() is the one source of the unit
 * lists: fillChoices shows a list, and applyChoice looks the picked index up in a list built anew.
 * Both read the live units type, so that type must not change while a list is open. The detector
 * row has no units and is handled apart.
 */
#include "module/balancer/page/BalUnitsDialog.h"

#include "core/settings/GlobalSettings.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/UnitText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MeasDlgTexts.h"

namespace {

// The detector setting runs from 0 to 2 and is at once the choice index.
constexpr uint32_t detectorCount = 3;

bool imperial()
{
    return GlobalSettings::live().unitsType == 1;
}

} // namespace

BalUnitsDialog::BalUnitsDialog(const k6200::BalancerSettings& settings)
    : settings_(settings)
{
}

// Index 2 of the amplitude row is mm/s in the metric list but mil in the imperial one, so a change
// of order changes what a pick stores.
std::vector<k6200::Unit> BalUnitsDialog::units(int32_t rowId)
{
    using k6200::Unit;
    switch (rowId) {
    case AmplitudeRow:
        if (imperial()) {
            return { Unit(k6200::UnitG), Unit(k6200::UnitInchPerSecond), Unit(k6200::UnitMil) };
        }
        return { Unit(k6200::UnitG), Unit(k6200::UnitMetrePerSecond2), Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli),
            Unit(k6200::UnitMetre, k6200::PrefixMicro) };
    case SpeedRow:
        return { Unit(k6200::UnitRpm), Unit(k6200::UnitHertz), Unit(k6200::UnitCpm), Unit(k6200::UnitCps) };
    case MassRow:
        if (imperial()) {
            return { Unit(k6200::UnitOunce) };
        }
        return { Unit(k6200::UnitGram), Unit(k6200::UnitGram, k6200::PrefixKilo) };
    default:
        // An empty list makes applyChoice turn down any index for such a row.
        return {};
    }
}

void BalUnitsDialog::fillRows(std::vector<ParamRow>& rows)
{
    rows.push_back({ AmplitudeRow, CommonTexts.Amplitude, unitText(&settings_.vibrationUnit) });
    std::wstring detector;
    writeDetectionText(detector, &settings_.detector);
    rows.push_back({ DetectorRow, MeasDlgTexts.Detect, detector });
    rows.push_back({ SpeedRow, CommonTexts.Speed, unitText(&settings_.speedUnit) });
    rows.push_back({ MassRow, CommonTexts.Mass, unitText(&settings_.massUnit) });
}

void BalUnitsDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    if (rowId == DetectorRow) {
        for (uint32_t detector = 0; detector < detectorCount; ++detector) {
            std::wstring text;
            writeDetectionText(text, &detector);
            choices.push_back({ 0, text, detector == settings_.detector });
        }
        return;
    }
    const k6200::Unit& current = rowId == AmplitudeRow ? settings_.vibrationUnit
        : rowId == SpeedRow                            ? settings_.speedUnit
                                                       : settings_.massUnit;
    for (const k6200::Unit& unit : units(rowId)) {
        // No entry is marked when the stored unit is not in the list, such as mm/s under the
        // imperial type.
        choices.push_back({ 0, unitText(&unit), unit == current });
    }
}

void BalUnitsDialog::applyChoice(int32_t rowId, int choiceIndex)
{
    if (choiceIndex < 0) {
        return;
    }
    if (rowId == DetectorRow) {
        if (choiceIndex < static_cast<int>(detectorCount)) {
            settings_.detector = static_cast<uint32_t>(choiceIndex);
        }
        return;
    }
    const std::vector<k6200::Unit> offered = units(rowId);
    if (choiceIndex >= static_cast<int>(offered.size())) {
        return;
    }
    const k6200::Unit& unit = offered[static_cast<size_t>(choiceIndex)];
    if (rowId == AmplitudeRow) {
        settings_.vibrationUnit = unit;
    } else if (rowId == SpeedRow) {
        settings_.speedUnit = unit;
    } else if (rowId == MassRow) {
        settings_.massUnit = unit;
    }
}
