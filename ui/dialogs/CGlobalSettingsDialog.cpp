/*
 * Builds a table of labelled rows from a settings record and writes picked or typed values back
 * into the dialog's own copy. buildRows binds a row's choices to one member of the record through
 * a getter and a setter, and fillRows rebuilds that table before listing, so labels and frequency
 * choices follow the unit now set. fillChoices and applyChoice look rows up by id in the same
 * table and therefore depend on fillRows having run. The power frequency stands apart: it is kept
 * as a double in hertz, shown in the chosen unit, and has its own choice list and typed entry.
 */
#include "ui/dialogs/CGlobalSettingsDialog.h"

#include <algorithm>
#include <cmath>

#include "core/units/DisplayUnits.h"
#include "core/util/Printf.h"
#include "platform/WideFormat.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/DateFormatTexts.h"
#include "text/sections/GlobalDlgTexts.h"
#include "text/sections/MeasDlgTexts.h"
#include "ui/model/EnteredNumber.h"

namespace {

// These two rows are named because the methods below treat them apart from the generic rows; the
// other ids appear just once, in buildRows.
constexpr int32_t powerFrequencyRow = 15;
constexpr int32_t languageRow = 10;

// Without trailing zeros of the fraction, nor a decimal point that ends the text.
std::wstring frequencyText(double value)
{
    std::wstring text = printfText(std::wstring_view(L"%.5f"), value);
    // The five decimals ensure a separator, which stops the stripping before it reaches zeros of
    // the whole part: 50 goes from "50.00000" to "50." and then to "50", while "0.83333" stays as
    // it is.
    text.erase(text.find_last_not_of(L'0') + 1);
    if (text.back() == L'.' || text.back() == L',') {
        text.pop_back();
    }
    return text;
}

// The values 1 and 0 are the ones the flag accessors in buildRows exchange with a bool member.
TypedChoices<int32_t> onOff()
{
    TypedChoices<int32_t> choices;
    choices.add(CommonTexts.On, 1);
    choices.add(CommonTexts.Off, 0);
    return choices;
}

// The entries point to the texts instead of copying them; the labels are read when the list is
// built.
TypedChoices<int32_t> named(std::initializer_list<std::pair<const LocalizedText*, int32_t>> entries)
{
    TypedChoices<int32_t> choices;
    for (const auto& [text, value] : entries) {
        choices.add(text->str(), value);
    }
    return choices;
}

TypedChoices<int32_t> frequencyUnits()
{
    TypedChoices<int32_t> choices;
    for (const int32_t type : { k6200::UnitHertz, k6200::UnitRpm, k6200::UnitCps, k6200::UnitCpm }) {
        std::wstring name;
        double factor = 1.0;
        // The lookup fills name and factor together; the factor is dropped here because the row
        // stores the unit's type and not a scale.
        k6200::lookupFrequencyUnit(type, name, factor);
        choices.add(name, type);
    }
    return choices;
}

} // namespace

CGlobalSettingsDialog::CGlobalSettingsDialog(const GlobalSettings& settings, std::vector<std::wstring> languages)
    : edited_(settings)
    , languages_(std::move(languages))
{
}

void CGlobalSettingsDialog::buildRows()
{
    // Must come first: the label and the choices of the power frequency further down are made from
    // this unit name and factor.
    k6200::lookupFrequencyUnit(edited_.frequencyUnit, frequencyUnit_, frequencyFactor_);
    // Gives a getter and setter pair that presents a bool member as 1 or 0, so that flags fit the
    // same whole-number rows as the other settings.
    const auto flag = [](bool GlobalSettings::*member) {
        return std::pair { Getter([member](const GlobalSettings& s) { return s.*member ? 1 : 0; }),
            Setter([member](GlobalSettings& s, int32_t v) { s.*member = v != 0; }) };
    };
    const auto number = [](int32_t GlobalSettings::*member) {
        return std::pair { Getter([member](const GlobalSettings& s) { return s.*member; }),
            Setter([member](GlobalSettings& s, int32_t v) { s.*member = v; }) };
    };
    // Rows are listed in the order of these calls, whatever their ids; access holds the getter
    // first and the setter second.
    const auto add = [this](int32_t id, std::wstring label, TypedChoices<int32_t> choices, auto access) {
        rows_.push_back({ id, std::move(label), std::move(choices), access.first, access.second });
    };
    const GlobalDlgSection& t = GlobalDlgTexts;
    // The table is rebuilt for each listing, so old rows must go, or they would be shown twice and
    // row() would find the stale one.
    rows_.clear();
    add(2, t.DisplaySmallValues, onOff(), flag(&GlobalSettings::smallNumVisible));
    add(3, t.StopIfIcpError, onOff(), flag(&GlobalSettings::stopIfIcpError));
    add(7, t.Units, named({ { &t.UnitsMetric, 0 }, { &t.UnitsImperial, 1 }, { &t.UnitsBoth, 2 } }),
        number(&GlobalSettings::unitsType));
    add(14, t.FreqUnit, frequencyUnits(), number(&GlobalSettings::frequencyUnit));
    add(13, t.SpeedUnit, frequencyUnits(), number(&GlobalSettings::speedUnit));
    // Kept in a double: its own choices below.
    add(powerFrequencyRow, printfText(std::wstring_view(L"%s[%s]"), t.PowerFrequency.str(), frequencyUnit_), {},
        std::pair { Getter(), Setter() });
    TypedChoices<int32_t> phases;
    phases.add(L"-180\u00b0;180\u00b0", 0);
    phases.add(L"0\u00b0;360\u00b0", 1);
    add(16, t.PhaseRange, std::move(phases), number(&GlobalSettings::phaseRange));
    TypedChoices<int32_t> cascades;
    // The count is both the label and the stored value, unlike the lists that store a small code.
    for (const int32_t count : { 32, 64, 128, 512, 1024 }) {
        cascades.add(fmt::format(L"{}", count), count);
    }
    add(8, t.SpectraInCascade, std::move(cascades), number(&GlobalSettings::cascadeSpectra));
    const std::wstring y = DateFormatTexts.YearShortcut;
    const std::wstring m = DateFormatTexts.MonthShortcut;
    const std::wstring d = DateFormatTexts.DayShortcut;
    TypedChoices<int32_t> dates;
    // The stored number selects the order and the separator: 0 is day.month.year, 1 is
    // year/month/day and 2 is month/day/year.
    dates.add(d + L"." + m + L"." + y, 0);
    dates.add(y + L"/" + m + L"/" + d, 1);
    dates.add(m + L"/" + d + L"/" + y, 2);
    add(9, t.DateFormat, std::move(dates), number(&GlobalSettings::dateFormat));
    // With fewer than two languages there is nothing to choose, so the row is left out.
    if (languages_.size() >= 2) {
        TypedChoices<int32_t> names;
        for (size_t i = 0; i < languages_.size(); ++i) {
            names.add(languages_[i], static_cast<int32_t>(i));
        }
        add(languageRow, t.Language, std::move(names),
            std::pair { Getter([this](const GlobalSettings& s) {
                           // The record keeps the language by name while the choices use its
                           // position in languages_. A name that is not in the list gives -1,
                           // which matches none of the positions added above; the setter gets its
                           // positions from those same choices, so they lie within the list.
                           const auto found = std::find(languages_.begin(), languages_.end(), s.language);
                           return found == languages_.end() ? -1 : static_cast<int32_t>(found - languages_.begin());
                       }),
                Setter([this](GlobalSettings& s, int32_t v) { s.language = languages_[static_cast<size_t>(v)]; }) });
    }
    add(17, t.AlignGraphs, onOff(), flag(&GlobalSettings::alignGraphs));
    add(18, t.Grid, onOff(), flag(&GlobalSettings::graphGrid));
    add(21, t.CursorType, named({ { &t.CursorTypeLinear, 0 }, { &t.CursorTypeMaxs, 1 } }), number(&GlobalSettings::cursorType));
    add(22, t.RecPlaySpeed, named({ { &t.RecPlaySpeedFast, 0 }, { &t.RecPlaySpeedRealTime, 1 } }),
        number(&GlobalSettings::recPlaySpeed));
    add(23, t.RecAnalysisStart,
        named({ { &t.RecAnalysisStartContinue, 0 }, { &t.RecAnalysisStartBegin, 1 }, { &t.RecAnalysisStartAgain, 2 },
            { &t.RecAnalysisStartAsk, 3 } }),
        number(&GlobalSettings::recPlayStart));

    // Emptied first because the labels depend on the unit factor and the entries would otherwise
    // pile up with each rebuild.
    powerFrequencies_ = {};
    powerFrequencies_.add(t.PowerFrequencyUndef, 0.0);
    for (const double hz : { 50.0, 60.0 }) {
        // The label is in the chosen unit and the value stays in hertz: with a factor of 60 the
        // first entry reads "3000" and still stores 50.
        powerFrequencies_.add(frequencyText(hz * frequencyFactor_), hz);
    }
    powerFrequencies_.addManualEntry(MeasDlgTexts.USER);
}

// Null for an id that has no row, such as the language row when it was left out. The pointer goes
// stale at the next buildRows, so it must not be kept.
CGlobalSettingsDialog::ChoiceRow* CGlobalSettingsDialog::row(int32_t rowId)
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [rowId](const ChoiceRow& r) { return r.id == rowId; });
    return found == rows_.end() ? nullptr : &*found;
}

void CGlobalSettingsDialog::fillRows(std::vector<ParamRow>& rows)
{
    // Rebuilding here makes a newly chosen frequency unit show at once in the power frequency's
    // label, value and choices.
    buildRows();
    for (const ChoiceRow& r : rows_) {
        std::wstring value;
        // This row must be caught before the last branch, because its getter is empty and calling
        // it would throw.
        if (r.id == powerFrequencyRow) {
            value = edited_.utilityFreq <= 0 ? GlobalDlgTexts.PowerFrequencyUndef.str()
                                             : frequencyText(edited_.utilityFreq * frequencyFactor_);
        } else if (r.id == languageRow) {
            value = edited_.language;
        } else {
            value = r.choices.labelOf(r.get(edited_), L"???");
        }
        rows.push_back({ r.id, r.label, value });
    }
}

void CGlobalSettingsDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    // Caught before the generic branch for the same reason as in fillRows: the row exists in the
    // table, but with an empty getter.
    if (rowId == powerFrequencyRow) {
        powerFrequencies_.fill(choices, edited_.utilityFreq);
    } else if (ChoiceRow* r = row(rowId)) {
        r->choices.fill(choices, r->get(edited_));
    }
}

void CGlobalSettingsDialog::applyChoice(int32_t rowId, int index)
{
    if (rowId == powerFrequencyRow) {
        // An index that stands for no value leaves the setting as it was.
        if (const double* hz = powerFrequencies_.value(index)) {
            edited_.utilityFreq = *hz;
        }
    } else if (ChoiceRow* r = row(rowId)) {
        if (const int32_t* value = r->choices.value(index)) {
            r->set(edited_, *value);
        }
    }
    // Route results that are not shown must at least be saved.
    if (rowId != languageRow && !edited_.routeGraphVisibility) {
        // Reached after a choice in any row but the language, even when the index gave no value,
        // so an unrelated choice also brings the two route flags into line.
        edited_.routeSave = true;
    }
}

// The number is typed in the chosen unit and divided by the factor to get hertz, without its sign:
// with a factor of 60, both "3000" and "-3000" store 50. Text that is no number stores 0, which
// fillRows shows as undefined, so this row refuses no entry.
bool CGlobalSettingsDialog::parseText(int32_t rowId, std::wstring_view text)
{
    if (rowId != powerFrequencyRow) {
        return false;
    }
    // Anything that is no number leaves the frequency undefined.
    edited_.utilityFreq = std::abs(parseEnteredNumber(text).value_or(0.0) / frequencyFactor_);
    return true;
}
