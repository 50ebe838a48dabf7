/*
 * Lets the user set rotor mass, correction radius and quality grade in a copy of the settings,
 * which the caller reads back through settings(). Mass is kept in kilograms and radius in
 * millimetres; the constructor fixes one conversion for each, to ounces and inches under the
 * imperial units type. shownValue applies the conversion for rows and lists, and parseText
 * reverses it for typed numbers. A stored value of zero or less counts as not set.
 */
#include "module/balancer/page/BalRotorDialog.h"

#include <cmath>

#include "core/settings/GlobalSettings.h"
#include "core/units/UnitConversion.h"
#include "core/util/Printf.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/BalancerRotorDlgTexts.h"
#include "ui/model/EnteredNumber.h"

namespace {

// A grade's place here is its choice index minus one, since "-" takes index 0 in the list.
constexpr double grades[] = { 0.4, 1, 2.5, 6.3, 16, 40, 100, 250, 630, 1600, 4000 };

// A value that is not set (not positive) shows "-".
std::wstring valueText(double value)
{
    return value > 0.0 ? numberText(value, 3, true, false, false) : std::wstring(L"-");
}

} // namespace

BalRotorDialog::BalRotorDialog(const k6200::BalancerSettings& settings)
    : settings_(settings)
{
    const bool imperial = GlobalSettings::live().unitsType == 1;
    mass_ = shownUnit(k6200::Unit(k6200::UnitGram, k6200::PrefixKilo),
        imperial ? k6200::Unit(k6200::UnitOunce) : k6200::Unit(k6200::UnitGram, k6200::PrefixKilo));
    radius_ = shownUnit(k6200::Unit(k6200::UnitMetre, k6200::PrefixMilli),
        imperial ? k6200::Unit(k6200::UnitInch) : k6200::Unit(k6200::UnitMetre, k6200::PrefixMilli));
}

BalRotorDialog::Shown BalRotorDialog::shownUnit(const k6200::Unit& stored, const k6200::Unit& display)
{
    Shown shown;
    if (k6200::unitLinearConversion(&stored, &display, shown.factor, shown.offset)) {
        shown.unit = unitText(&display);
    } else {
        // Without a conversion the stored unit is shown with factor 1 and offset 0, so shownValue
        // and parseText still agree.
        shown = Shown { 1.0, 0.0, unitText(&stored) };
    }
    return shown;
}

double BalRotorDialog::shownValue(int32_t rowId) const
{
    switch (rowId) {
    case MassRow:
        // The test comes before the conversion, so an offset cannot make an unset mass look set.
        return settings_.rotorMass > 0.0 ? mass_.factor * settings_.rotorMass + mass_.offset : 0.0;
    case RadiusRow:
        return settings_.correctionRadius > 0.0 ? radius_.factor * settings_.correctionRadius + radius_.offset : 0.0;
    default:
        return settings_.qualityGrade;
    }
}

void BalRotorDialog::fillRows(std::vector<ParamRow>& rows)
{
    const auto label = [](const LocalizedText& text, const std::wstring& unit) {
        return printfText(std::wstring_view(L"%s[%s]"), text.str(), unit);
    };
    rows.push_back({ MassRow, label(BalancerRotorDlgTexts.Mass, mass_.unit), valueText(shownValue(MassRow)) });
    rows.push_back({ RadiusRow, label(BalancerRotorDlgTexts.Radius, radius_.unit), valueText(shownValue(RadiusRow)) });
    rows.push_back({ QualityRow, BalancerRotorDlgTexts.Quality, valueText(shownValue(QualityRow)) });
}

void BalRotorDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    const double current = shownValue(rowId);
    choices.push_back({ 0, L"-", current <= 0.0 });
    if (rowId == QualityRow) {
        for (const double grade : grades) {
            // The exact comparison finds grades that were picked from this table; a stored 3.0
            // marks no entry.
            choices.push_back({ 0, valueText(grade), grade == current });
        }
        return;
    }
    choices.push_back({ ParamEditCycle::manualEntryId, BalancerRotorDlgTexts.EnterValue.str(), current > 0.0 });
}

void BalRotorDialog::applyChoice(int32_t rowId, int choiceIndex)
{
    if (choiceIndex == 0) {
        (rowId == MassRow ? settings_.rotorMass : rowId == RadiusRow ? settings_.correctionRadius : settings_.qualityGrade) = 0.0;
    } else if (rowId == QualityRow && choiceIndex <= static_cast<int>(std::size(grades))) {
        // Index 3 gives grades[2], which is 2.5.
        settings_.qualityGrade = grades[choiceIndex - 1];
    }
}

bool BalRotorDialog::parseText(int32_t rowId, std::wstring_view text)
{
    // The sign is dropped, so "-5" counts as 5, and text that is no number counts as 0.
    const double typed = std::fabs(parseEnteredNumber(text).value_or(0.0));
    switch (rowId) {
    case MassRow:
        // With about 35.27 ounces to the kilogram, 70.54 typed is stored as 2 kg.
        settings_.rotorMass = (typed - mass_.offset) / mass_.factor;
        return true;
    case RadiusRow:
        settings_.correctionRadius = (typed - radius_.offset) / radius_.factor;
        return true;
    case QualityRow:
        settings_.qualityGrade = typed;
        return true;
    default:
        return false;
    }
}

std::wstring BalRotorDialog::entryText(int32_t rowId, const std::wstring&) const
{
    return numberText(shownValue(rowId), 3, true, false, false);
}
