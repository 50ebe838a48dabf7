#pragma once

// The preview of one channel of a record that is replayed, or can be replayed, as the signal
// source: the minimum and maximum per preview point in layer 0, the play position as a cursor and
// the position and duration in layer 1. The arrows step the play position (only while the record
// is not being replayed) and switch the channel. While the player's streams still read the
// preview, the trace is drawn again every 500 ms.

#include <string>

#include "graph/LayerWnd.h"
#include "graph/model/EditableGraph.h"
#include "graph/model/SignalWindowDynamic.h"

namespace k6200 {
class RecordPlayer;
}

class LayerWndRecPreview : public LayerWnd, public PreviewKeys {
public:
    LayerWndRecPreview();
    ~LayerWndRecPreview() override;

    // Builds the player's preview streams when it has none, keeps the player and shows the layer.
    void create(k6200::RecordPlayer* player, QWidget* parent, const QRect& rect);
    bool isActive() const { return active_; }
    // Active and focused: the frame is highlighted and the layer sets the soft keys.
    void setActive(bool active, bool focused);
    void refresh();
    void refreshAll();
    void updateSoftKeys();

    bool canStepBack() const override;
    bool canStepForward() const override;
    void stepBack(int repeats) override;
    void stepForward(int repeats) override;
    bool hasPreviousChannel() const override;
    bool hasNextChannel() const override;
    void previousChannel() override;
    void nextChannel() override;

    const std::wstring& title() const { return title_; }
    const std::wstring& info() const { return info_; }

protected:
    void onResize() override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The record is being replayed: its position belongs to the measurement.
    bool replaying() const;
    void step(int repeats, bool forward);
    void drawPreview();
    void drawInfo();

    k6200::RecordPlayer* player_ = nullptr;
    SignalWindowDynamic plot_;
    PixelRect infoRect_;
    int64_t lastBlock_ = 0;
    bool active_ = false;
    bool focused_ = false;
    int timer_ = 0;
    std::wstring title_;
    std::wstring info_;
};
