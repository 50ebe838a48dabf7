#pragma once

// The window in which a page shows the graphs of its measurements: one graph per result buffer,
// stacked in page order around the selected one (or the selected one alone, maximised), with the
// edit modes of the arrow keys acting on the selected graph.

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "graph/CGraph.h"
#include "graph/model/GraphEditState.h"

class CGraphWnd : public QWidget {
public:
    explicit CGraphWnd(QWidget* parent);
    ~CGraphWnd() override;

    // The heights of the five graph height classes, from the page's fonts.
    void setClassHeights(const std::array<int, 5>& heights) { classHeights_ = heights; }
    // The graph of the buffer's measurement type, not yet attached; null for a type without one.
    static std::unique_ptr<CGraph> CreateGraph(k6200::DataBuffer* buffer, bool views);
    // Adds a graph for the buffer and selects it; false when its type has no graph.
    bool addBufferGraph(k6200::DataBuffer* buffer);
    void clear();

    bool select(int index);
    int selectedIndex() const { return graphs_.empty() ? -1 : selected_; }
    CGraph* selectedGraph() const;
    int pageGraphCount() const { return static_cast<int>(graphs_.size()); }
    CGraph* graphAt(int index) const { return graphs_[static_cast<size_t>(index)].get(); }
    int firstShown() const { return firstShown_; }
    int lastShown() const { return lastShown_; }

    // Keys; each returns whether it did anything.
    bool cursorLeft(int repeats);
    bool cursorRight(int repeats);
    bool onUp(int repeats);
    bool onDown(int repeats);
    bool onModeKey();
    bool onSubModeKey();
    bool toggleMaximised();
    bool isMaximised() const { return maximised_; }

    void layout();
    void refresh();
    void reloadAll();

    const GraphEditState& editState() const { return edit_; }
    EditKeys softKeys() const { return edit_.keys(context()); }
    std::wstring pageStatus() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    EditContext context() const;
    void linkGraphs();
    void moveSelectedTo(int index);
    void updateMode();

    std::vector<std::unique_ptr<CGraph>> graphs_;
    std::array<int, 5> classHeights_ { 60, 120, 180, 240, 300 };
    GraphEditState edit_;
    int selected_ = 0;
    int firstShown_ = -1;
    int lastShown_ = -1;
    bool maximised_ = false;
    bool active_ = true;
};
