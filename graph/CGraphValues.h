#pragma once

// A grid of needle dials, one per input channel, for the stethoscope and bump-test pages: each
// dial shows the peak level of its channel, the needle moving at limited rates.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/util/DisplayValue.h"
#include "graph/model/ValueWidgets.h"
#include "ui/pictures/BitmapImage.h"
#include "ui/windows/WindowBases.h"

class CGraphValues : public CWndDoubleBuffer {
public:
    // What the page passes per channel.
    struct Value {
        double value = 0.0;
        double factor = 1.0;
        std::wstring unit;
        bool icpError = false;
        bool overload = false;
    };
    struct Dial {
        DialLevel level;
        Value value;
        GraphPoint position;
        std::wstring label;
        int channel = 0;
    };

    explicit CGraphValues(QWidget* parent = nullptr);

    void setCount(int n);
    void setItemChannel(int index, int channel);
    // A dial for each input, in this order: setCount, then each item's channel.
    void setChannels(const std::vector<int>& channels);
    void setValues(const Value* values, int count);
    // The values a page measured, one per dial in order, with the sensor's error as the dial's
    // ICP error; the needles then take their next step towards them.
    void showValues(std::span<const DisplayValue> values);
    void resetValues();
    const std::vector<Dial>& dials() const { return dials_; }
    // The line under the dial's picture: its value in volts and in its sensor's unit; empty while
    // it has no value.
    std::wstring valueText(int index) const;

    bool title = false;

protected:
    void onResize(int cx, int cy) override;
    void drawBuffer(QPainter& painter) override;

private:
    QSize dialSize() const;
    // The shipped drawing of the dial, where no skin gives a bitmap; nothing when it is missing.
    void renderDrawing(const std::filesystem::path& path);

    std::vector<Dial> dials_;
    BitmapImage picture_;
};
