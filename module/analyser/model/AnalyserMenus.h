#pragma once

#include <cstdint>
#include <vector>

class LocalizedText;

namespace k6200 {

struct AnalyserMode;

// One row of a popup menu of the analyser page.
struct AnalyserMenuItem {
    int32_t id = 0;
    const LocalizedText* label = nullptr;
    bool enabled = true;
};

// What the project menu (F5) depends on. The list states come first: the trend list over the
// graphs, the project list, the tree list; then the graphs in the history or the actual view.
struct AnalyserMenu1State {
    enum Where { Nothing, TrendList, ProjectList, TreeList, History, Actual };
    Where where = Nothing;
    bool listHasItems = false;
    bool anyChecked = false;
    // A checked item (or the selected one when none is) holds stored data.
    bool checkedHaveData = false;
    // The kind of the tree's current node, whose children the tree list shows.
    int level = 0;
    bool selectedHasStoredResults = false;
    double defaultSpeed = 0.0;
    bool singleMeasurementSet = false;
    // The project has trend entries or the open set holds stored data.
    bool storedData = false;
    bool saveRequest = false;
};

// What the measurement menu (F7) depends on.
struct AnalyserMenu3State {
    bool historyView = false;
    bool singleMeasurementSet = false;
    // A graph is selected and has the focus.
    bool usableSelection = false;
    bool uff = false;
    bool wav = false;
    bool csv = false;
    bool csvMarked = false;
};

// The item ids are those the page's choice handlers take.
std::vector<AnalyserMenuItem> analyserMenu1(const AnalyserMode& mode, const AnalyserMenu1State& state);
std::vector<AnalyserMenuItem> analyserMenu3(const AnalyserMode& mode, const AnalyserMenu3State& state);

} // namespace k6200
