/*
 * Resets a trace's working extremes and copies finished points into its published arrays.
 */
#include "core/records/ChannelTrace.h"

#include <algorithm>

namespace k6200 {

ChannelTrace::ChannelTrace(int32_t kind, int32_t channel)
    : kind(kind)
    , channel(channel)
{
    resetWorking();
}

void ChannelTrace::resetWorking()
{
    workingMinima.fill(std::numeric_limits<double>::max());
    // min() is the smallest positive double and would beat negative maxima.
    workingMaxima.fill(-std::numeric_limits<double>::max());
}

void ChannelTrace::publish(int64_t count)
{
    // count may be at most previewPointCount; points past count keep their earlier values.
    std::copy_n(workingMinima.begin(), count, publishedMinima.begin());
    std::copy_n(workingMaxima.begin(), count, publishedMaxima.begin());
}

} // namespace k6200
