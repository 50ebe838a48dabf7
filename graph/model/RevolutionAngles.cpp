/*
 * Gives each sample an angle by stepping down from the top of the circle, with the step set anew
 * from the spacing of each pair of tacho pulses. Only samples equal to 1 count as pulses.
 */
#include "graph/model/RevolutionAngles.h"

#include <algorithm>
#include <numbers>

namespace {

int nextPulse(const uint8_t* tacho, int from, int count)
{
    int i = from;
    while (i < count && tacho[i] != 1)
        ++i;
    return i;
}

} // namespace

void revolutionAngles(std::vector<double>& angles, const uint8_t* tacho, int count, double speed, double samplePeriod)
{
    constexpr double turn = 2.0 * std::numbers::pi;
    angles.assign(static_cast<size_t>(std::max(count, 0)), 0.0);
    if (count <= 0)
        return;
    double step = speed > 0.0 ? turn * speed * samplePeriod : turn / count;
    int pulse = tacho ? nextPulse(tacho, 0, count) : count;
    if (pulse < count) {
        const int following = nextPulse(tacho, pulse + 1, count);
        // Pulses at 10 and 50 make the step a turn / 40, used for samples 0 to 9 as well.
        if (following < count)
            step = turn / (following - pulse);
    }
    double angle = std::numbers::pi / 2;
    int i = 0;
    while (i < count) {
        // The angle runs on over a pulse without a restart. Without pulses, pulse equals count and
        // this loop fills the whole record.
        for (; i < pulse; ++i) {
            angles[static_cast<size_t>(i)] = angle;
            angle -= step;
        }
        if (pulse >= count)
            break;
        const int following = nextPulse(tacho, pulse + 1, count);
        // After the last pulse there is no next one to measure to, so the step stays as it was.
        if (following < count)
            step = turn / (following - pulse);
        pulse = following;
    }
}
