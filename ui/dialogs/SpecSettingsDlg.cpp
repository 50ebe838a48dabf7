/*
 * Edits a copy of the spectrum settings through a table of rows. Each table row ties a row id to
 * its label, its choices and the member of SpecSettings it changes, so filling and applying need
 * no case per setting. The peak list is a bool and does not fit the int32_t members, so it is
 * handled beside the table.
 */
#include "ui/dialogs/SpecSettingsDlg.h"

#include <algorithm>

#include "text/sections/CommonTexts.h"
#include "text/sections/GlobalDlgTexts.h"
#include "text/sections/GraphPropertiesDlgTexts.h"
#include "text/sections/MeasDlgTexts.h"

namespace {

// This id must stay unused in rows_, whose ids are 1, 2, 3 and 5.
constexpr int32_t peakListRow = 4;

// The stored value is the position in the list, so reordering the texts changes what saved numbers
// mean: for the detector RMS is 0, 0P is 1 and PP is 2.
TypedChoices<int32_t> named(std::initializer_list<const LocalizedText*> texts)
{
    TypedChoices<int32_t> choices;
    int32_t value = 0;
    for (const LocalizedText* text : texts) {
        choices.add(text->str(), value++);
    }
    return choices;
}

} // namespace

SpecSettingsDlg::SpecSettingsDlg(const SpecSettings& settings)
    : edited_(settings)
{
    const GraphPropertiesDlgSection& g = GraphPropertiesDlgTexts;
    rows_.push_back({ 1, MeasDlgTexts.Detect,
        named({ &MeasDlgTexts.DetectRMS, &MeasDlgTexts.Detect0P, &MeasDlgTexts.DetectPP }), &SpecSettings::detect });
    rows_.push_back({ 2, g.AxeX, named({ &g.AxeLinear, &g.AxeLogaritmic }), &SpecSettings::metricX });
    rows_.push_back({ 3, g.AxeY, named({ &g.AxeLinear, &g.AxeLogaritmic, &g.AxeDb }), &SpecSettings::metricY });
    rows_.push_back(
        { 5, g.GraphLines, named({ &g.GraphLinesContinuous, &g.GraphLinesDiscrete }), &SpecSettings::graphLines });
    onOff_.add(CommonTexts.On, true);
    onOff_.add(CommonTexts.Off, false);
}

SpecSettingsDlg::Row* SpecSettingsDlg::row(int32_t rowId)
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [rowId](const Row& r) { return r.id == rowId; });
    return found == rows_.end() ? nullptr : &*found;
}

void SpecSettingsDlg::fillRows(std::vector<ParamRow>& rows)
{
    for (const Row& r : rows_) {
        // Puts the peak list just before the graph lines, which gives the order 1, 2, 3, 4, 5.
        if (r.id == 5) {
            rows.push_back({ peakListRow, GlobalDlgTexts.PeakList, onOff_.labelOf(edited_.usePeakList, L"???") });
        }
        rows.push_back({ r.id, r.label, r.choices.labelOf(edited_.*r.member, L"???") });
    }
}

void SpecSettingsDlg::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    if (rowId == peakListRow) {
        onOff_.fill(choices, edited_.usePeakList);
    } else if (Row* r = row(rowId)) {
        r->choices.fill(choices, edited_.*r->member);
    }
}

void SpecSettingsDlg::applyChoice(int32_t rowId, int index)
{
    if (rowId == peakListRow) {
        edited_.usePeakList = *onOff_.value(index);
    } else if (Row* r = row(rowId)) {
        // The index must be one that fillChoices offered for this row, as the value is
        // dereferenced without a test.
        edited_.*r->member = *r->choices.value(index);
    }
}
