#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class AnalyserRun;
class AnalyserSetView;
class LocalizedText;
class ScreenModul;

namespace k6200 {
struct AnalyserMenu1State;
class AnalyzerController;
class TreeNode;
struct AnalyserMode;
struct MeasurementRecord;
} // namespace k6200

// The analyser page's list of the open project's tree level (machines, points or sets, or the
// measurements of a set): moving between the levels, opening the chosen set as graphs (and on a
// route measuring it, point after point), and what its "Project" menu does with the items: new,
// copy, rename, delete, clear the data or the checks, notes, and the sets handed over to the
// run-up module.
class AnalyserTreeList {
public:
    // defineMeasurement: the definition dialog of a new or copied measurement; false after Cancel.
    AnalyserTreeList(ScreenModul& page, int listId, k6200::AnalyzerController& controller,
        const k6200::AnalyserMode& mode, const std::wstring& projectFolder, AnalyserSetView& set, AnalyserRun& run,
        std::function<bool(k6200::MeasurementRecord&)> defineMeasurement);

    // Made by the PC database program, not on the instrument.
    static bool isQtxItem(const k6200::TreeNode& node);

    // Opens the page's list with the current level's children; nothing at a measurement.
    void fill();
    // The list filled again with the row of the index (clamped to the last) selected.
    void fillAt(int index);
    void select(uint32_t id);
    bool isOpen() const;
    bool hasItems() const;
    // The list shows the measurements of a set.
    bool atPlaces() const;
    // The node kind of the current level.
    int currentLevel() const;
    // The checked items' ids, or the selected one's; firstIndex: the row of the first, -1 for none.
    std::vector<uint32_t> checkedIds(int* firstIndex = nullptr) const;
    bool checkedHaveData() const;
    // The name dialog until the name is not taken among the level's children (inSet: the set's
    // measurements).
    bool askItemName(const LocalizedText* prompt, std::wstring& name, bool inSet);
    // A row chosen: Enter opens the child level or the set (which a route then measures), Right
    // the set's graphs, Esc and Left go a level up; while measuring Enter triggers and Esc stops.
    // False when Esc or Left on the project's top level leave the project, which the page closes.
    bool onChoice(int action, int32_t id);
    // What the list's "Project" menu offers depends on: the level, whether the checked items hold
    // results and whether the selected one holds stored results.
    void describeForMenu(k6200::AnalyserMenu1State& menu) const;
    // A choice of the list's "Project" menu about its items.
    void onMenuChoice(int32_t id);
    // The stored results of the selected set (else of the shown one) in the history view.
    void viewHistory();
    // From the set's graphs back to its level, the set (or the shown measurement) selected.
    void returnFromSet();
    // Route: the next measurement or point after the shown one, opened and measured; after the
    // last, back to the level above.
    void measureNext();
    // After a run started from the list: the list filled again at the run's row (the next one
    // after a step).
    void afterRun(bool step);
    // After an edit of the tree: the write error when the disc did not take the tree.
    void tellUnwrittenTree() const;

private:
    void enterChild(uint32_t id);
    // One level up, the former level selected.
    void goUp();
    // The selected set (level 1), or its set with only the selected measurement (level 2), opened
    // with the lists closed; false when the list shows no items.
    bool openSelectedSet();
    // Enter on a point: outside routes its graphs; on a route it is measured.
    void startFromList();
    // The actual graphs of the selected set.
    void viewActual();
    void selectClamped(int index);
    void newItem();
    void copyItem();
    void renameItem();
    void deleteItems();
    void clearData();
    void clearChecks();
    void editNotices();
    // The marked places (or the selected one), each a set in the run-up folder.
    void exportSetsToRunup();

    ScreenModul& page_;
    int listId_ = 0;
    k6200::AnalyzerController& controller_;
    const k6200::AnalyserMode& mode_;
    const std::wstring& projectFolder_;
    AnalyserSetView& set_;
    AnalyserRun& run_;
    std::function<bool(k6200::MeasurementRecord&)> defineMeasurement_;
};
