#pragma once

// The window in which a page shows the graphs of its measurements: one graph per result buffer,
// stacked in page order around the selected one (or the selected one alone, maximised), with the
// edit modes of the arrow keys acting on the selected graph. It shows either the newest results
// (the live view) or the stored results at one common time that the user steps (the trend view),
// writes the page counter and the trend position into the page's status rows, and sets the soft
// keys of the edit modes. A page hands it its keys with onKey.

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graph/CGraph.h"
#include "graph/LayerWndRecPreview.h"
#include "graph/model/GraphEditState.h"
#include "graph/model/TrendWindow.h"
#include "ui/windows/PostedMessage.h"

class CMyStatusBar;

namespace k6200 {
class GraphSetModel;
class TreeNode;
struct MeasurementRecord;
} // namespace k6200

class CGraphWnd : public QWidget, public MessageReceiver {
public:
    explicit CGraphWnd(QWidget* parent, CMyStatusBar* statusBar = nullptr, k6200::GraphSetModel* sets = nullptr);
    ~CGraphWnd() override;

    // The heights of the five graph height classes, from the page's fonts.
    void setClassHeights(const std::array<int, 5>& heights) { classHeights_ = heights; }
    // The graph of the buffer's measurement type, not yet attached; null for a type without one.
    static std::unique_ptr<CGraph> CreateGraph(k6200::DataBuffer* buffer, bool views);

    // ---- building the graph lists
    // The live view of the open set, selecting the node's graph.
    void buildLive(uint32_t selectNode, bool maximised);
    // The trend view of the trend set at its latest stored result.
    void buildTrend(uint32_t selectNode, bool maximised);
    // The trend view again, keeping the selected graph and the maximised view.
    void rebuildTrend();
    void clear();
    // Adds a graph for the buffer and selects it (pages without sets); false when its
    // type has no graph.
    bool addBufferGraph(k6200::DataBuffer* buffer);
    // The open set and the graphs changed together. A measurement is added behind the selected
    // one and selected; false when the set took none.
    bool addMeasurement(const k6200::MeasurementRecord& record, std::wstring_view name, const k6200::GraphViewSettings* view);
    void replaceMeasurement(uint32_t node, const k6200::MeasurementRecord& record, bool rename);
    // The selected measurement leaves the set with its graph; its neighbour below (else above)
    // is selected.
    void deleteSelected();
    void syncWithSet(uint32_t selectNode);
    // The signal source changed: the record preview strip comes or goes.
    void onSignalSourceChanged();
    void rebuildPage();
    void layout();

    // ---- selection and queries
    bool select(int index);
    bool selectNode(uint32_t node);
    int selectedIndex() const { return hasSelection() ? selected_ : -1; }
    bool hasSelection() const;
    CGraph* selectedGraph() const;
    k6200::DataBuffer* selectedDataBuffer() const;
    uint32_t selectedNodeId() const;
    k6200::TreeNode* selectedNode() const;
    // Appends, in set order, every graph whose measurement is marked to be measured and exported:
    // in the route. Those taken out of the route stay in the tree only for their stored results.
    void collectMarkedGraphs(std::vector<CGraph*>& list) const;
    // A graph is selected and the record preview strip does not have the keys.
    bool graphHasFocus() const;
    int pageGraphCount() const { return static_cast<int>(page_.size()); }
    CGraph* graphAt(int index) const { return page_[static_cast<size_t>(index)]; }
    int firstShown() const { return firstShown_; }
    int lastShown() const { return lastShown_; }
    bool isMaximised() const { return maximised_; }
    LayerWndRecPreview* previewLayer() const { return preview_.get(); }
    // The container has the page's focus: the selected graph is highlighted and the soft keys are its.
    void setActive(bool active);
    bool isActive() const { return active_; }

    // ---- keys; each returns whether it did anything
    // Left, Right, Up, Down (with the key repeat count), Tab, F10, F2 and F3; false for any other.
    bool onKey(uint32_t virtualKey, int repeats);
    // Left, Right, Up and Down alone; the soft keys stay as they are.
    bool onArrowKey(uint32_t virtualKey, int repeats);
    bool onModeKey();
    bool onSubModeKey();
    bool toggleMaximised();
    bool showProperties();
    bool canShowProperties() const;
    void updateMode();
    // Writes the edit mode's soft keys and key captions on page 0 of the pages' binding set.
    void updateSoftKeys();

    // ---- display
    // The global spectrum display settings go into every graph's node.
    void applySpecSettings();
    // New live trends for the shown graphs' buffers, spanning the "online trend minutes".
    void restartTrends();
    void refresh();
    void reloadAll(bool clearNotes = false);
    void showPageStatus();
    void showTrendStatus();
    // ---- trend view
    void applyTrendPosition(bool force);
    bool trendForward(int repeats);
    bool trendBack(int repeats);
    // Removes the last stored result of every graph and steps the position back before it.
    void clearLastResult();

    const GraphEditState& editState() const { return edit_; }
    EditKeys softKeys() const { return edit_.keys(context()); }
    std::wstring pageStatus() const;

protected:
    bool event(QEvent* event) override;
    void onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    EditContext context() const;
    bool focusRule() const;
    bool cursorLeft(int repeats);
    bool cursorRight(int repeats);
    bool onArrow(VerticalArrow arrow, int repeats);
    CGraph* addGraph(bool selectIt, k6200::DataBuffer* buffer, bool views, uint32_t afterNode);
    void deleteGraph(uint32_t node);
    void linkGraphs();
    void rebuildPreviewLayer();
    int previewHeight() const { return preview_ ? preview_->height() : 0; }
    void moveSelectedTo(int index);
    void setModified();
    bool trendCanBack() const;
    bool trendCanForward() const;

    CMyStatusBar* statusBar_;
    k6200::GraphSetModel* sets_;
    std::vector<std::unique_ptr<CGraph>> all_;
    std::vector<CGraph*> page_;
    std::unique_ptr<LayerWndRecPreview> preview_;
    std::array<int, 5> classHeights_ { 60, 120, 180, 240, 300 };
    GraphEditState edit_;
    int selected_ = 0;
    int firstShown_ = -1;
    int lastShown_ = -1;
    bool maximised_ = false;
    bool active_ = true;
    bool reloadPending_ = false;
};
