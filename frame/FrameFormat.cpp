/*
 * Derives from a format's channel switches, input map and calibration what sizes and scales a
 * frame.
 */
#include "frame/FrameFormat.h"

#include <algorithm>

#include "frame/Sample24.h"

int32_t FrameFormat::acChannelCount() const
{
    return static_cast<int32_t>(std::count(acOn.begin(), acOn.end(), true));
}

double FrameFormat::scale(int channel) const
{
    return calibration[channel] * MillivoltsPerCount / sensitivity[channel];
}

std::vector<int> FrameFormat::slotChannels() const
{
    std::vector<int> slots;
    for (int32_t channel : inputMap) {
        // The range test must precede the acOn lookup. Map {2, 2, 5, 0} with 0 and 2 on gives {2,
        // 0}.
        if (channel >= 0 && channel < 4 && acOn[channel]
            && std::find(slots.begin(), slots.end(), channel) == slots.end()) {
            slots.push_back(channel);
        }
    }
    return slots;
}
