/*
 * Writes a result as one line of text and hands out the stamps that tell results apart, from one
 * counter shared by all callers.
 */
#include "device/calibration/KpResult.h"

#include <atomic>

#include "core/util/Printf.h"
#include "device/usb/SystemTick.h"

std::string KpResult::toText() const
{
    // One value 1.5 at 100 Hz gives "1 1.5 1 100 ", and an empty result gives "0 0 ".
    std::string text;
    const auto append = [&](const std::vector<double>& series) {
        text += printfText("%d ", series.size());
        for (const double value : series) {
            text += printfText("%g ", value);
        }
    };
    append(values);
    append(frequencies);
    return text;
}

uint32_t nextStamp()
{
    static std::atomic<uint32_t> last { 0 };
    uint32_t previous = last.load();
    uint32_t stamp = 0;
    // When another thread stores a stamp first, the exchange fails and reloads previous, so the
    // stamp is worked out again from the newer one.
    do {
        const uint32_t tick = systemTickCount();
        // Signed distance, so the comparison holds across the wrap of the tick count.
        stamp = static_cast<int32_t>(tick - previous) > 0 ? tick : previous + 1;
    } while (!last.compare_exchange_weak(previous, stamp));
    return stamp;
}
