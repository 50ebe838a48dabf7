#include "signal/filter/BiquadCascade.h"

#include <algorithm>

bool BiquadCascade::setTaps(const double* taps, int sectionCount)
{
    count_ = 0;
    state_.fill(0.0);
    if (sectionCount < 0 || sectionCount > maxSections) {
        return false;
    }
    std::array<Section, maxSections> kept {};
    int keptCount = 0;
    for (int s = 0; s < sectionCount; ++s) {
        const double* t = taps + 6 * s;
        const double a0 = t[3];
        if (a0 == 0.0) {
            return false;
        }
        const Section section { t[0] / a0, t[1] / a0, t[2] / a0, t[4] / a0, t[5] / a0 };
        const bool passes = section.b0 == 1.0 && section.b1 == 0.0 && section.b2 == 0.0 && section.a1 == 0.0
            && section.a2 == 0.0;
        if (!passes) {
            kept[keptCount++] = section;
        }
    }
    sections_ = kept;
    count_ = keptCount;
    return true;
}

void BiquadCascade::clearState()
{
    state_.fill(0.0);
}

namespace {

using Coefficients = BiquadCascade::Section;

// Transposed direct form II. The sample loop runs outermost with every section's state in
// registers; the sections of one sample depend on each other, but section k of sample i and
// section k + 1 of sample i - 1 do not, so the processor overlaps them.
template <int N>
[[gnu::always_inline]] inline void run(const Coefficients* sections, double* state, const double* in, double* out,
    uint32_t n, double inputGain, double outputGain)
{
    double s1[N > 0 ? N : 1];
    double s2[N > 0 ? N : 1];
    Coefficients c[N > 0 ? N : 1];
    for (int k = 0; k < N; ++k) {
        s1[k] = state[2 * k];
        s2[k] = state[2 * k + 1];
        c[k] = sections[k];
    }
    for (uint32_t i = 0; i < n; ++i) {
        double x = in[i] * inputGain;
        for (int k = 0; k < N; ++k) {
            const double y = c[k].b0 * x + s1[k];
            s1[k] = c[k].b1 * x - c[k].a1 * y + s2[k];
            s2[k] = c[k].b2 * x - c[k].a2 * y;
            x = y;
        }
        out[i] = x * outputGain;
    }
    for (int k = 0; k < N; ++k) {
        state[2 * k] = s1[k];
        state[2 * k + 1] = s2[k];
    }
}

// Built also for processors with fused multiply-add, chosen at run time.
[[gnu::target_clones("arch=x86-64-v3", "default")]] void runCascade(const Coefficients* sections, int count,
    double* state, const double* in, double* out, uint32_t n, double inputGain, double outputGain)
{
    switch (count) {
    case 0:
        run<0>(sections, state, in, out, n, inputGain, outputGain);
        break;
    case 1:
        run<1>(sections, state, in, out, n, inputGain, outputGain);
        break;
    case 2:
        run<2>(sections, state, in, out, n, inputGain, outputGain);
        break;
    case 3:
        run<3>(sections, state, in, out, n, inputGain, outputGain);
        break;
    case 4:
        run<4>(sections, state, in, out, n, inputGain, outputGain);
        break;
    default:
        run<5>(sections, state, in, out, n, inputGain, outputGain);
        break;
    }
}

} // namespace

void BiquadCascade::process(const double* in, double* out, uint32_t n, double inputGain, double outputGain)
{
    runCascade(sections_.data(), count_, state_.data(), in, out, n, inputGain, outputGain);
}
