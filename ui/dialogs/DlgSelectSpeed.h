#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialogs/DlgSelectValue.h"

namespace k6200 {
class DataBuffer;
}

// A speed in the speed display unit, with the digits and trimming of the speed text.
struct SpeedToStr {
    int digits = 4;
    int trim = 1;
    std::wstring operator()(double speed) const;
};

// Offers the speeds a detection found and a last row for typing one in, beside the spectrum they
// were found in.
class DlgSelectSpeed : public DlgSelectValue<std::vector<double>::const_iterator, SpeedToStr> {
public:
    // The bare spectrum graph of the buffer in the rectangle of the parent. The graphs, which stand
    // above the dialogs, set it at start; without it the list stands alone.
    using SpectrumMaker = std::function<std::unique_ptr<QWidget>(QWidget* parent, k6200::DataBuffer* buffer, const QRect& rect)>;
    static void setSpectrumMaker(SpectrumMaker maker);

    using Speeds = std::vector<double>;
    // Speeds in the base unit; spectrum: the detection's result, shown beside the list.
    DlgSelectSpeed(Speeds::const_iterator first, Speeds::const_iterator end, SpeedToStr converter, std::wstring title,
        k6200::DataBuffer* spectrum = nullptr);
    ~DlgSelectSpeed() override;

    // The spectrum beside the list; null without one.
    QWidget* spectrumView() const { return spectrumView_.get(); }

protected:
    bool onInitDialog() override;

private:
    k6200::DataBuffer* spectrum_;
    std::unique_ptr<QWidget> spectrumView_;
};
