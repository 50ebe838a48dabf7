/*
 * Maps a lubrication state to its picture set and a value to bars, using plain arithmetic without
 * any state.
 */
#include "graph/model/OilMeter.h"

#include <algorithm>

OilPictureSet oilPicturesForState(int state)
{
    switch (state) {
    case 2:
        return OilPictureSet::Green;
    case 3:
        return OilPictureSet::Yellow;
    case 4:
        return OilPictureSet::Red;
    default:
        return OilPictureSet::None;
    }
}

int litOilBars(double value)
{
    // Written as a negation so that NaN also lights no bar.
    if (!(value > 0.0))
        return 0;
    // 13 gives 3.1, so 3 bars; 1 gives 0.7 and is raised to 1.
    return std::clamp(static_cast<int>(value / 5.0 + 0.5), 1, oilMeterBars);
}

PixelRect oilBar(const PixelRect& meter, int i)
{
    const int width = meter.width() / oilMeterBars;
    const int wider = meter.width() % oilMeterBars;
    // At width 47 the columns are 2 wide and the first 7 get 3, so bar 7 starts at 7 * 2 + 7 = 21.
    const int left = meter.left + i * width + std::min(i, wider);
    const int right = left + width + (i < wider ? 1 : 0);
    const int step = std::max(meter.height() / oilMeterBars, 1);
    return { left, meter.bottom - (i + 1) * step, right, meter.bottom };
}
