#pragma once

// The recorder page's live view while it records: the speed, the DC values and one strip per AC
// channel with its newest block, range and fault marks. It reads the record buffer set under the
// set's lock on every drawing.

#include <vector>

#include "graph/QtGraphCanvas.h"
#include "graph/model/SignalWindow2D.h"
#include "ui/windows/WindowBases.h"

namespace k6200 {
class RecordBufferSet;
}

class CGraphRecActual : public CWndDoubleBuffer {
public:
    // The channel counts are those of one measuring unit (1 to 4 each).
    CGraphRecActual(k6200::RecordBufferSet* record, int acCount, int dcCount, QWidget* parent = nullptr);

    const std::vector<std::wstring>& stripTitles() const { return titles_; }
    const std::wstring& dcOverload() const { return dcOverload_; }

protected:
    void onResize(int cx, int cy) override;
    void drawBuffer(QPainter& painter) override;

private:
    k6200::RecordBufferSet* record_;
    int acCount_;
    int dcCount_;
    SignalWindowStatic headerArea_;
    SignalWindowStatic dcArea_;
    std::vector<SignalWindowProporcional> acPlots_;
    std::vector<std::wstring> titles_;
    std::wstring dcOverload_;
    QtTextMeasure measure_;
};
