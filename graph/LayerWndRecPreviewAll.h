#pragma once

// Every channel of a record one above the other (the recorder page), with a selection between two
// markers, a zoom window with a history to zoom out through, and three arrow modes: 0 moves the
// markers, 1 zooms, 2 moves the zoom window. The trace is layer 0; the markers, times and titles
// layer 1, so moving a marker draws no trace. Positions are frame indexes (one sample of every
// channel). While the streams read, the trace is drawn again every 100 ms.

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "graph/LayerWnd.h"
#include "graph/model/SignalWindowDynamic.h"
#include "graph/model/VerticalArrow.h"

namespace k6200 {
class RecordPlayer;
}

class LayerWndRecPreviewAll : public LayerWnd {
public:
    enum ArrowMode { ModeMarkers = 0, ModeZoom = 1, ModeMove = 2 };

    void create(k6200::RecordPlayer* player, QWidget* parent, const QRect& rect);
    ~LayerWndRecPreviewAll() override;

    void refresh();
    void updateSoftKeys();
    void onLeft(int repeats);
    void onRight(int repeats);
    void onUp(int repeats);
    void onDown(int repeats);
    void nextArrowMode();
    // The blocks of the selection's first and last frame.
    bool selectionBlocks(int64_t& first, int64_t& last) const;

    int arrowMode() const { return mode_; }
    int64_t selectionStart() const { return selStart_; }
    int64_t selectionEnd() const { return selEnd_; }
    int64_t zoomStart() const { return zoomStart_; }
    int64_t zoomEnd() const { return zoomEnd_; }
    int64_t minimumLength() const { return minLength_; }
    size_t zoomHistory() const { return history_.size(); }
    const std::vector<std::wstring>& titles() const { return titles_; }
    // The frame under a point of the window, -1 outside the strips.
    int64_t frameAt(int x, int y) const;

protected:
    void onResize() override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    static void keepInside(int64_t& start, int64_t& end, int64_t lower, int64_t upper);
    void validateRanges();
    bool loading() const;
    bool canMarkersLeft() const { return selStart_ > zoomStart_; }
    bool canMarkersRight() const { return selStart_ + minLength_ < zoomEnd_; }
    bool canShorten() const { return selStart_ + minLength_ < selEnd_; }
    bool canLengthen() const { return selEnd_ < zoomEnd_; }
    bool canZoomIn() const { return zoomStart_ < selStart_ || selEnd_ < zoomEnd_; }
    bool canZoomOut() const { return totalStart_ < zoomStart_ || zoomEnd_ < totalEnd_; }
    // Whether Up or Down can zoom or move any strip's Y axis in the zoom or move mode.
    bool canStepY(int mode, VerticalArrow arrow) const;
    int64_t markerStep(int repeats) const;
    void onVerticalArrow(VerticalArrow arrow, int repeats);
    bool modeUsable(int mode) const;
    void readZoomRange();
    void setMarkerAt(int64_t frame);
    void drawAll();
    void drawInfo();
    void afterMarkers();
    void afterTrace();

    k6200::RecordPlayer* player_ = nullptr;
    int64_t recordStart_ = 0; // file time of the first frame
    std::vector<SignalWindowDynamic> plots_;
    std::vector<std::wstring> titles_;
    std::vector<uint32_t> colours_;
    PixelRect infoRect_;
    bool movingStart_ = false;
    bool loading_ = false;
    int mode_ = ModeMarkers;
    int64_t minLength_ = 1;
    int64_t selStart_ = 0;
    int64_t selEnd_ = 0;
    int64_t zoomStart_ = 0;
    int64_t zoomEnd_ = 0;
    int64_t totalStart_ = 0;
    int64_t totalEnd_ = 0;
    std::deque<std::pair<int64_t, int64_t>> history_;
    std::wstring cursorLine_;
    int timer_ = 0;
};
