#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class AnalyserSetView;
class Screen;

namespace k6200 {
class AnalyzerController;
struct AnalyserMode;
} // namespace k6200

// The analyser page's list of the open set's stored results (its trend entries): an entry opened
// into the history view, the marked entries deleted or exported to the data disc.
class AnalyserTrendList {
public:
    // set: the open set's graphs, the history of an opened entry or the actual view in place of
    // an entry about to be deleted.
    AnalyserTrendList(Screen& page, int listId, k6200::AnalyzerController& controller, const k6200::AnalyserMode& mode,
        AnalyserSetView& set);

    // Opens the page's sub-list with the entries, the open one (else the newest) selected.
    void open();
    bool isOpen() const;
    // The list built again with the same row selected, after the settings changed.
    void refresh();
    // A row chosen (Enter or a click) or the list left.
    void onChoice(int action, int32_t id);
    // A choice of the page's menu while the list is open.
    void onMenuChoice(int32_t id);

private:
    void openEntry(size_t index);
    // The marked entries, or the selected one.
    std::vector<int32_t> chosenIds() const;
    void deleteEntries();
    void exportEntries();

    Screen& page_;
    int listId_ = 0;
    k6200::AnalyzerController& controller_;
    const k6200::AnalyserMode& mode_;
    AnalyserSetView& set_;
};
