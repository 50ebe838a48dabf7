#pragma once

// One channel's preview trace: the minimum and maximum per display point. The reader thread fills
// the working arrays; publishing copies the finished points into the arrays the displays draw.

#include <array>
#include <cstdint>
#include <limits>

namespace k6200 {

constexpr int32_t previewPointCount = 1000;

enum ChannelTraceKind : int32_t {
    TraceAC = 0,
    TraceDC = 1,
    TraceTacho = 2,
};

struct ChannelTrace {
    using Points = std::array<double, previewPointCount>;

    ChannelTrace(int32_t kind, int32_t channel);

    // Working extremes back to values any candidate replaces.
    void resetWorking();
    void addCandidate(int64_t point, double minimum, double maximum)
    {
        if (minimum < workingMinima[point]) {
            workingMinima[point] = minimum;
        }
        if (maximum > workingMaxima[point]) {
            workingMaxima[point] = maximum;
        }
    }
    void publish(int64_t count);

    int32_t kind;
    int32_t channel; // 0..3; 0 for the tacho
    Points workingMinima;
    Points workingMaxima;
    Points publishedMinima {};
    Points publishedMaxima {};
};

// Which display points hold a tacho pulse; a nonzero byte marks one.
struct PulseMarks {
    std::array<uint8_t, previewPointCount> working {};
    std::array<uint8_t, previewPointCount> published {};
};

} // namespace k6200
