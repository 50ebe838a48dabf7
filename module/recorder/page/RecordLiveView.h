#pragma once

#include <QWidget>

namespace k6200 {
class RecordBufferSet;
}

// The recorder page's view while it records: one strip per recorded AC channel with the newest
// block of samples and its range, and the DC values and the speed in a row beneath.
class RecordLiveView : public QWidget {
public:
    RecordLiveView(k6200::RecordBufferSet& buffers, QWidget* parent, const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    k6200::RecordBufferSet& buffers_;
};
