#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class LocalizedText;
class Screen;

namespace k6200 {
class AnalyzerController;
class TreeNode;
struct AnalyserMode;
struct MeasurementRecord;
} // namespace k6200

// The analyser page's list of the open project's tree level (machines, points or sets, or the
// measurements of a set) and what its "Project" menu does with the items: new, copy, rename,
// delete, clear the data or the checks, notes, and the sets handed over to the run-up module.
// Moving between levels and opening sets is the page's.
class AnalyserTreeList {
public:
    // What the list asks of its page.
    struct Hooks {
        // Before the list opens: the graphs of the open set close.
        std::function<void()> closeGraphs;
        // The definition dialog of a new or copied measurement; false after Cancel.
        std::function<bool(k6200::MeasurementRecord&)> defineMeasurement;
    };

    AnalyserTreeList(Screen& page, int listId, k6200::AnalyzerController& controller, const k6200::AnalyserMode& mode,
        const std::wstring& projectFolder, Hooks hooks);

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
    // A choice of the list's "Project" menu about its items.
    void onMenuChoice(int32_t id);

private:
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

    Screen& page_;
    int listId_ = 0;
    k6200::AnalyzerController& controller_;
    const k6200::AnalyserMode& mode_;
    const std::wstring& projectFolder_;
    Hooks hooks_;
};
