#pragma once

// The base of every measurement graph: a child window bound to the result buffer of one
// measurement. It keeps its zoom and cursor in the buffer's view state (so a graph made again shows
// the same view), draws its frame and header line, and runs the key operations of the edit modes
// under the buffer's lock, letting linked graphs of the same kind follow. The measuring threads
// fill the buffer under the same lock, so every read of the buffer here holds it.

#include <string>
#include <vector>

#include "graph/QtGraphCanvas.h"
#include "graph/model/EditableGraph.h"
#include "graph/model/ResolutionLabel.h"
#include "graph/model/ViewWindow.h"
#include "ui/windows/WindowBases.h"

class GraphAxis;
class SignalWindowDynamic;

namespace k6200 {
class DataBuffer;
struct GraphViewSettings;
} // namespace k6200

class CGraph : public CWndDoubleBuffer, public EditableGraph {
public:
    // Posted to the container: lParam is the graph's page index.
    static constexpr int graphActivatedEvent = 0x8001;
    static constexpr int graphDoubleClickEvent = 0x8003;

    CGraph();
    ~CGraph() override;

    // Binds the buffer, takes its view, sets up from the measurement and creates the window.
    void Attach(QWidget* parent, k6200::DataBuffer* buffer);
    k6200::DataBuffer* dataBuffer() const { return buffer_; }
    int nodeNumber() const;
    ViewWindow& view() { return view_; }
    const ViewWindow& view() const { return view_; }

    void showAt(const QRect& rect, int index);
    void hide(int index);
    void SetActive(bool active, bool focused);
    bool isShown() const { return shown_; }
    bool isActive() const { return active_; }
    bool isFocused() const { return focused_; }
    int index() const { return index_; }
    // Set up again from the buffer and drawn.
    void Reload();
    // New data: recompute and draw; else the running count in the header.
    void refresh();
    // Trend view: the buffer presents its stored result stamped with the time (none when no result
    // has that time) and the graph is set up again; a record graph is left out of the trend view.
    // True when that left-out flag changed.
    bool showHistoryResult(int64_t time);
    bool isExcluded() const { return excluded_; }
    // The trend plot over the stored results, once drawn; none by default.
    virtual const SignalWindowDynamic* staticPlot() const { return nullptr; }
    // With a static plot, the time of the first stored result at least `pixels` right (left) of
    // the current one on that plot; false without a plot, without stored results or when none is.
    bool stepForwardByPlot(int64_t& time, int pixels) const;
    bool stepBackByPlot(int64_t& time, int pixels) const;
    // Stepping the trend position by the graph's stored results: by `pixels` on the static plot;
    // without one, or when it finds nothing, time comes in as the end (the start) of the trend and
    // is lowered (raised) to the first stored result after (the last one before) the target when
    // there is one nearer.
    void nextResultTime(int64_t& time, int64_t target, int pixels) const;
    void previousResultTime(int64_t& time, int64_t target, int pixels) const;
    // Runs the properties dialog; true when the user saved (the height class may have changed).
    bool ShowProperties();
    // Forgets view state beyond the buffer's view window after a stored result was removed.
    virtual void resetViews() { }
    // The buffer starts a new live trend of that many rows, kept down to `keep` when full; a
    // graph that windows the live trend starts its window over.
    virtual void restartLiveTrend(uint32_t keep, uint32_t capacity);

    int heightClass() const { return heightClass_; }

    // Graphs of the same measurement type that follow this one's cursor and X window.
    virtual bool canLinkWith(const CGraph& other) const;
    void linkGraph(CGraph* other);
    void clearLinks() { linked_.clear(); }
    const std::vector<CGraph*>& linkedGraphs() const { return linked_; }
    // Lets the linked graphs follow when the setting "align graphs" is on.
    void syncLinked();

    void setFixedLabel(const std::wstring& text);
    void setSubtitle(const std::wstring& text) { subtitle_ = text; }
    const std::wstring& subtitle() const { return subtitle_; }
    const std::wstring& headerText() const;
    // Averages done of the total and the speed, joined by ";".
    const std::wstring& headerRightText() const;
    const std::wstring& statusText() const { return statusText_; }

    virtual bool canShowStatistics() const { return false; }

    // The analysis windows (transient or exponential) of the measurement, edited on the time plot
    // that shows them: which 0 the first channel's, 1 the output window, 2 both (a test then holds
    // when it holds for either, and both windows must exist). Never over stored results.
    bool canMoveWindowShiftUp(int which) const override;
    bool canMoveWindowShiftDown(int which) const override;
    bool canLengthenWindow(int which) const override;
    bool canShortenWindow(int which) const override;
    // Read-outs, cursor marks and level lines; pages that embed a graph may turn them off.
    bool showReadouts = true;
    // The header's count of averages done; off where that count would mislead (the deflection
    // shape's reference direction holds the mean of all the references stored with it).
    bool showAverages = true;
    bool canShowProperties() const override { return true; }

    // Key operations of the edit modes: the test, then the action under the lock and a redraw;
    // false when the test failed and nothing happened.
    bool cursorLeftKey(int repeats) override;
    bool cursorRightKey(int repeats) override;
    bool secondCursorLeftKey(int repeats) override;
    bool secondCursorRightKey(int repeats) override;
    bool zoomInXKey() override;
    bool zoomOutXKey() override;
    bool zoomInYKey() override;
    bool zoomOutYKey() override;
    bool shiftLeftKey(int repeats) override;
    bool shiftRightKey(int repeats) override;
    bool shiftUpKey(int repeats) override;
    bool shiftDownKey(int repeats) override;
    bool zoomInViewRangeKey() override;
    bool zoomOutViewRangeKey() override;
    bool shiftViewRangeBackKey() override;
    bool shiftViewRangeForwardKey() override;
    bool windowShiftUpKey(int repeats, int which) override;
    bool windowShiftDownKey(int repeats, int which) override;
    bool windowShortenKey(int repeats, int which) override;
    bool windowLengthenKey(int repeats, int which) override;

protected:
    // ---- what the kinds supply or change; called with the buffer locked
    virtual void setup();
    virtual void initAxes() { }
    virtual void recompute() { }
    // Places the plots in the area inside the frame and below the header line.
    virtual void layout(int left, int right, int top, int bottom, int titleHeight) = 0;
    virtual void draw(Canvas& canvas) = 0;
    // The plot whose width turns key repeats into indexes; 0 without one.
    virtual int mainPlotWidth() const { return 0; }
    virtual int firstUsableIndex() const { return first_; }
    virtual int lastUsableIndex() const { return last_; }
    virtual void cursorLeft(int repeats);
    virtual void cursorRight(int repeats);
    virtual void moveSecondCursorLeft(int) { }
    virtual void moveSecondCursorRight(int) { }
    virtual void zoomInX();
    virtual void zoomOutX();
    virtual void zoomInY() { }
    virtual void zoomOutY() { }
    virtual void shiftLeft(int repeats);
    virtual void shiftRight(int repeats);
    virtual void shiftUp(int) { }
    virtual void shiftDown(int) { }
    virtual void zoomInViewRange() { }
    virtual void zoomOutViewRange() { }
    virtual void shiftViewRangeBack() { }
    virtual void shiftViewRangeForward() { }
    virtual void moveWindowShiftUp(int repeats, int which);
    virtual void moveWindowShiftDown(int repeats, int which);
    virtual void lengthenWindow(int repeats, int which);
    virtual void shortenWindow(int repeats, int which);
    // The time plot with the analysis windows: whether it is shown, its view and its width.
    virtual bool showsWindowMarkers() const { return false; }
    virtual const ViewWindow* windowView() const { return nullptr; }
    virtual int windowPlotWidth() const { return 0; }
    virtual void setXAxisFromWindow() { }
    // What the properties dialog shows of the kind: the main plot's X axis with its unit, and a
    // second view whose cursor it edits too (none by default).
    virtual const GraphAxis* propertiesAxis() const { return nullptr; }
    virtual std::wstring xUnitText() const { return {}; }
    virtual ViewWindow* secondView() { return nullptr; }
    virtual const GraphAxis* secondViewAxis() const { return nullptr; }
    virtual std::wstring secondViewUnitText() const { return {}; }
    // The second view's cursor was set: its window follows it.
    virtual void applySecondViewCursor() { }

    // ---- for the kinds
    bool hasData() const;
    const QtTextMeasure& textMeasure() const { return measure_; }
    k6200::GraphViewSettings& viewSettings() const;
    IndexAxis indexAxis() const { return { first_, last_, xResolution_, view_.offset() }; }
    // The usable range 0..count-1 from the current result's point count; the window re-based.
    void updateView(int count, double zoomStart);
    void clampWindow();
    void clampCursor();
    int stepsToIndexes(int repeats) const;
    // Recompute when the buffer changed, draw, clear the changed flag; only a shown graph.
    void redrawLocked();
    void updateStatusText();
    // The header's right side: averages done of the total, and the result's speed.
    void updateAveragesText();
    void updateSpeedText();
    // The speed of the shown result in Hz (the last known one where the buffer keeps it); 0 unknown.
    double speed() const;
    // Period marks in a time plot from the cursor index, five of them: every revolution when the
    // node's speed period is on; every 1 / (speed x factor); at the bearing frequency whose period
    // switch is on.
    void drawSpeedPeriods(Canvas& canvas, const SignalWindowDynamic& plot, int cursor) const;
    void drawPeriodMarkers(Canvas& canvas, const SignalWindowDynamic& plot, int cursor, double factor) const;
    void drawBearingPeriods(Canvas& canvas, const SignalWindowDynamic& plot, int cursor) const;
    // The trigger index of the current result: samples before the trigger (negative when the block
    // starts after it); 0 without a trigger.
    int triggerIndex() const;
    // The axis counts samples from the trigger. A new trigger index moves the view's cursor onto it,
    // within min..max; true then.
    bool applyTriggerOffset(GraphAxis& axis, ViewWindow& view, int min, int max);
    // The trigger marker, when the result has a trigger inside the view's window.
    void drawTriggerMarker(Canvas& canvas, const SignalWindowDynamic& plot, const ViewWindow& view) const;

    int heightClass_ = 1;
    int pointCount_ = 0;
    int first_ = 0;
    int last_ = 0;
    int leastWidth_ = 8;
    double xResolution_ = 1.0;
    bool hideWhenEmpty_ = false;
    bool showResolution_ = true;
    bool framed_ = true;
    // The frame of the active, focused graph in the highlight brush.
    bool highlightFrame_ = true;
    bool titleLine_ = true;
    int rightMargin_ = 0;
    int topMargin_ = 0;
    std::wstring title_;
    std::wstring subtitle_;
    std::wstring averagesTotal_; // the definition's average count; empty where averaging does not apply
    std::wstring averagesText_;
    std::wstring speedText_;
    std::wstring statusText_;
    ResolutionLabel resolution_;
    QRect header_;
    QRect plotArea_;

    void onResize(int cx, int cy) override;
    void drawBuffer(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    template <typename Test, typename Action> bool keyOperation(Test test, Action action, bool coupled);
    // The window's shift or length in ms against the index count of the time view and the sample
    // period in ms; false when the window cannot be edited now.
    template <typename Test> bool windowTest(int which, Test test) const;
    // The stored result `pixels` away on the static plot, found by `search` (one of the plot's
    // index searches by pixels).
    template <typename Search> bool stepByPlot(int64_t& time, int pixels, Search search) const;
    // Steps the window's shift (in samples from the trigger) or length (in samples) by the repeats.
    void stepWindow(int repeats, int which, bool shift, int direction);
    void drawFrame(QPainter& painter);
    void drawFrameTexts(QPainter& painter);
    void follow(CGraph& leader);

    k6200::DataBuffer* buffer_ = nullptr;
    k6200::ViewState unbound_;
    ViewWindow view_;
    int index_ = 0;
    bool shown_ = false;
    bool active_ = false;
    bool focused_ = false;
    std::wstring numberLabel_;
    std::wstring fixedLabel_;
    bool hasFixedLabel_ = false;
    bool excluded_ = false;
    mutable std::wstring headerText_;
    mutable std::wstring headerRightText_;
    // A header text as Qt draws it, converted again only when it changed.
    struct HeaderLine {
        std::wstring source;
        QString shown;
        const QString& of(const std::wstring& text);
    };
    HeaderLine headerLeft_;
    HeaderLine headerRight_;
    std::vector<CGraph*> linked_;
    QtTextMeasure measure_;
};
