/*
 * Builds the rows of the analyser page's two popup menus from the mode and a snapshot of the
 * page's state. Rows that make no sense in a mode or place are left out, while rows that only lack
 * data or a selection stay visible but disabled. The functions keep no state and append in display
 * order, so the order of the push_back calls is the order on screen. Labels are pointers to the
 * shared texts, which must outlive the returned rows.
 */
#include "module/analyser/model/AnalyserMenus.h"

#include "module/analyser/model/AnalyserMode.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuMeasTexts.h"
#include "text/sections/MenuProjectTexts.h"

namespace k6200 {

namespace {

using Items = std::vector<AnalyserMenuItem>;

// Shared by the tree list and the actual view. Cancelling is offered only when a default speed
// above 0 is set; 0 means there is none.
void speedItems(Items& items, double defaultSpeed)
{
    items.push_back({ 33, &MenuAnalyzerTexts.EnterSpeed, true });
    if (defaultSpeed > 0) {
        items.push_back({ 34, &MenuAnalyzerTexts.CancelSpeed, true });
    }
}

void projectListItems(Items& items, const AnalyserMode& mode, const AnalyserMenu1State& s)
{
    // Copy, rename and notices act on one selected item, so a single check mark disables them.
    // Delete and export stay enabled: with three items checked, Copy is off and Delete is on.
    const bool idle = s.listHasItems && !s.anyChecked;
    if (mode.analyser) {
        items.push_back({ 2, &MenuAnalyzerTexts.NewSet, true });
        items.push_back({ 3, &MenuAnalyzerTexts.NewLevel1, true });
        items.push_back({ 4, &MenuAnalyzerTexts.NewLevel2, true });
    } else {
        items.push_back({ 1, &MenuProjectTexts.New, true });
    }
    items.push_back({ 5, &MenuProjectTexts.Copy, idle });
    items.push_back({ 6, &MenuProjectTexts.Rename, idle });
    items.push_back({ 7, &MenuProjectTexts.Delete, s.listHasItems });
    items.push_back({ 8, &MenuProjectTexts.ClearData, s.checkedHaveData });
    if (mode.route) {
        items.push_back({ 9, &MenuAnalyzerTexts.ClearChecks, s.checkedHaveData });
    }
    items.push_back({ 10, &MenuProjectTexts.Notices, idle });
    items.push_back({ 11, &MenuProjectTexts.Export, s.listHasItems });
    if (mode.analyser) {
        // Id 15 is also the tree list's New row. Ids are unique only within one place, so a chosen
        // id has to be read together with the place the menu was built for.
        items.push_back({ 15, &MenuAnalyzerTexts.ExportToRunup, s.listHasItems });
    }
    if (mode.runup) {
        items.push_back({ 14, &MenuAnalyzerTexts.ExportToAnalyzer, s.listHasItems });
    }
}

// The level is that of the current node, while the rows act on its children. At level 2 the
// children are measurements, which come in a basic and an advanced kind and have Info and Edit
// rows.
void treeListItems(Items& items, const AnalyserMode& mode, const AnalyserMenu1State& s)
{
    const bool idle = s.listHasItems && !s.anyChecked;
    if (s.level == 2) {
        items.push_back({ 16, &MenuMeasTexts.NewBasic, true });
        items.push_back({ 17, &MenuMeasTexts.NewAdvanced, true });
    } else {
        items.push_back({ 15, &MenuProjectTexts.New, true });
    }
    items.push_back({ 20, &MenuProjectTexts.Copy, idle });
    if (s.level == 2) {
        items.push_back({ 18, &MenuMeasTexts.Info, s.listHasItems });
        items.push_back({ 19, &MenuMeasTexts.Edit, s.listHasItems });
    }
    items.push_back({ 21, &MenuProjectTexts.Rename, idle });
    items.push_back({ 22, &MenuProjectTexts.Delete, s.listHasItems });
    items.push_back({ 23, &MenuProjectTexts.ClearData, s.checkedHaveData });
    if (mode.route) {
        items.push_back({ 24, &MenuAnalyzerTexts.ClearChecks, s.checkedHaveData });
    }
    // Notices are offered for the children of levels 0 and 1 only, not for measurements.
    if (s.level == 0 || s.level == 1) {
        items.push_back({ 25, &MenuProjectTexts.Notices, idle });
    }
    speedItems(items, s.defaultSpeed);
    if (s.level > 0) {
        // The trend needs stored results as well as a single selected item; the actual view needs
        // only the item.
        items.push_back({ 27, &ButtonsTexts.ViewTrend, idle && s.selectedHasStoredResults });
        items.push_back({ 28, &ButtonsTexts.ViewActual, idle });
    }
    if (mode.analyser && s.level == 1) {
        items.push_back({ 26, &MenuAnalyzerTexts.ExportToRunup, s.listHasItems });
    }
}

} // namespace

// One place gives one menu, and Nothing gives an empty list. The page's mode then decides on
// single rows within it.
std::vector<AnalyserMenuItem> analyserMenu1(const AnalyserMode& mode, const AnalyserMenu1State& s)
{
    Items items;
    switch (s.where) {
    case AnalyserMenu1State::TrendList:
        items.push_back({ 38, &ButtonsTexts.Delete, s.listHasItems });
        items.push_back({ 39, &MenuProjectTexts.Export, s.listHasItems });
        break;
    case AnalyserMenu1State::ProjectList:
        projectListItems(items, mode, s);
        break;
    case AnalyserMenu1State::TreeList:
        treeListItems(items, mode, s);
        break;
    case AnalyserMenu1State::History:
        items.push_back({ 32, &MenuProjectTexts.Notices, true });
        // With a single measurement set the general clearing row is dropped, here and in the
        // actual view; in the history the row for the last data remains.
        if (!s.singleMeasurementSet) {
            items.push_back({ 30, &MenuProjectTexts.ClearData, s.storedData });
        }
        items.push_back({ 31, &MenuProjectTexts.ClearLastData, s.storedData });
        items.push_back({ 28, &ButtonsTexts.ViewActual, true });
        if (mode.runup) {
            items.push_back({ 27, &ButtonsTexts.ViewTrend, true });
        }
        break;
    case AnalyserMenu1State::Actual:
        // Run-up mode has no row for saving by hand; in the other modes it is enabled only while a
        // save is requested.
        if (!mode.runup) {
            items.push_back({ 29, &MenuAnalyzerTexts.SaveData, s.saveRequest });
        }
        items.push_back({ 32, &MenuProjectTexts.Notices, true });
        if (!s.singleMeasurementSet) {
            items.push_back({ 30, &MenuProjectTexts.ClearData, s.storedData });
        }
        speedItems(items, s.defaultSpeed);
        items.push_back({ 27, &ButtonsTexts.ViewTrend, s.storedData });
        break;
    case AnalyserMenu1State::Nothing:
        break;
    }
    return items;
}

// The history view is tested before the single set, so when both are true only Info is offered
// above the exports.
std::vector<AnalyserMenuItem> analyserMenu3(const AnalyserMode& mode, const AnalyserMenu3State& s)
{
    Items items;
    const bool usable = s.usableSelection;
    if (s.historyView) {
        items.push_back({ 6, &MenuMeasTexts.Info, usable });
    } else if (s.singleMeasurementSet) {
        items.push_back({ 6, &MenuMeasTexts.Info, usable });
        items.push_back({ 4, &MenuMeasTexts.Edit, usable });
    } else {
        if (mode.octave) {
            // Id 1 serves two labels: the only New row in octave mode, and the advanced one
            // elsewhere beside the basic row with id 2.
            items.push_back({ 1, &MenuProjectTexts.New, true });
        } else {
            items.push_back({ 2, &MenuMeasTexts.NewBasic, true });
            items.push_back({ 1, &MenuMeasTexts.NewAdvanced, true });
        }
        items.push_back({ 3, &MenuMeasTexts.Copy, usable });
        items.push_back({ 6, &MenuMeasTexts.Info, usable });
        items.push_back({ 4, &MenuMeasTexts.Edit, usable });
        items.push_back({ 5, &MenuMeasTexts.Delete, usable });
    }
    // The four export rows close the menu in each case. In the history view with a usable
    // selection and only wav set, the result is five rows, with Info and the WAV export enabled.
    items.push_back({ 7, &MenuMeasTexts.ExportToUff, usable && s.uff });
    items.push_back({ 8, &MenuMeasTexts.ExportToWav, usable && s.wav });
    items.push_back({ 9, &MenuMeasTexts.ExportToCsv, usable && s.csv });
    items.push_back({ 10, &MenuMeasTexts.ExportToCsvAll, usable && s.csvMarked });
    return items;
}

} // namespace k6200
