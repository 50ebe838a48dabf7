#pragma once

#include <QWidget>

#include <cstdint>

namespace k6200 {
class RecordPlayer;
}

// The preview of an open record: the minimum and maximum of every recorded channel over the whole
// record, one strip per channel, redrawn while the player's reader still loads. Its selection,
// which a saved selection copies, is the whole record.
class RecordPreviewView : public QWidget {
public:
    RecordPreviewView(k6200::RecordPlayer& player, QWidget* parent, const QRect& area);

    // The selected blocks; false when the record holds none.
    bool selection(int64_t& first, int64_t& last) const;
    // The record changed its sensors or the page its settings: draw again.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    k6200::RecordPlayer& player_;
    int32_t points_ = 0;
    int loadTimer_ = 0;
};
