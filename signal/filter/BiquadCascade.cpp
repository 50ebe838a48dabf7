#include "signal/filter/BiquadCascade.h"

#include <algorithm>
#include <cstring>

#include "platform/TargetClones.h"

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
        const bool passes
            = section.b0 == 1.0 && section.b1 == 0.0 && section.b2 == 0.0 && section.a1 == 0.0 && section.a2 == 0.0;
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
ORV_TARGET_CLONES("arch=x86-64-v3", "default") void runCascade(const Coefficients* sections, int count,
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

constexpr int lanes = BiquadCascade::maxLanes;

// Section coefficients b0, b1, b2, a1, a2 and states s1, s2, each as one value per lane.
struct LaneBlock {
    alignas(32) double c[BiquadCascade::maxSections][5][lanes];
    alignas(32) double s[BiquadCascade::maxSections][2][lanes];
};

static_assert(lanes == 4, "the transposes below turn four lanes");
typedef double Lanes __attribute__((vector_size(lanes * sizeof(double))));
typedef int64_t LaneIndices __attribute__((vector_size(lanes * sizeof(int64_t))));

// Rows a, b, c, d become the columns: r[j] = { a[j], b[j], c[j], d[j] }.
[[gnu::always_inline]] inline void transpose(const Lanes* rows, Lanes* columns)
{
    const Lanes ab02 = __builtin_shuffle(rows[0], rows[1], LaneIndices { 0, 4, 2, 6 });
    const Lanes ab13 = __builtin_shuffle(rows[0], rows[1], LaneIndices { 1, 5, 3, 7 });
    const Lanes cd02 = __builtin_shuffle(rows[2], rows[3], LaneIndices { 0, 4, 2, 6 });
    const Lanes cd13 = __builtin_shuffle(rows[2], rows[3], LaneIndices { 1, 5, 3, 7 });
    columns[0] = __builtin_shuffle(ab02, cd02, LaneIndices { 0, 1, 4, 5 });
    columns[1] = __builtin_shuffle(ab13, cd13, LaneIndices { 0, 1, 4, 5 });
    columns[2] = __builtin_shuffle(ab02, cd02, LaneIndices { 2, 3, 6, 7 });
    columns[3] = __builtin_shuffle(ab13, cd13, LaneIndices { 2, 3, 6, 7 });
}

template <int N>
struct LaneState {
    Lanes c[N > 0 ? N : 1][5];
    Lanes s1[N > 0 ? N : 1];
    Lanes s2[N > 0 ? N : 1];

    // One sample of every lane through the sections, in place.
    [[gnu::always_inline]] void step(Lanes& x)
    {
        for (int k = 0; k < N; ++k) {
            const Lanes y = c[k][0] * x + s1[k];
            s1[k] = c[k][1] * x - c[k][3] * y + s2[k];
            s2[k] = c[k][2] * x - c[k][4] * y;
            x = y;
        }
    }
};

template <int N>
[[gnu::always_inline]] inline void runLanes(LaneBlock& block, const BiquadCascade::Lane* lane, int count, uint32_t n)
{
    LaneState<N> state;
    for (int k = 0; k < N; ++k) {
        for (int t = 0; t < 5; ++t) {
            std::memcpy(&state.c[k][t], block.c[k][t], sizeof(Lanes));
        }
        std::memcpy(&state.s1[k], block.s[k][0], sizeof(Lanes));
        std::memcpy(&state.s2[k], block.s[k][1], sizeof(Lanes));
    }
    // Unused lanes repeat the first lane's input and write nowhere.
    const double* in[lanes];
    double* out[lanes];
    Lanes inputGain;
    Lanes outputGain;
    for (int l = 0; l < lanes; ++l) {
        const BiquadCascade::Lane& from = lane[l < count ? l : 0];
        in[l] = from.in;
        out[l] = from.out;
        inputGain[l] = from.inputGain;
        outputGain[l] = from.outputGain;
    }
    // Four samples of each lane are read and written as one vector and turned between the
    // sample-per-vector and lane-per-vector orders by shuffles, off the arithmetic's ports.
    uint32_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        Lanes rows[lanes];
        for (int l = 0; l < lanes; ++l) {
            std::memcpy(&rows[l], in[l] + i, sizeof(Lanes));
        }
        Lanes samples[lanes];
        transpose(rows, samples);
        for (int j = 0; j < lanes; ++j) {
            samples[j] *= inputGain;
            state.step(samples[j]);
            samples[j] *= outputGain;
        }
        transpose(samples, rows);
        for (int l = 0; l < count; ++l) {
            std::memcpy(out[l] + i, &rows[l], sizeof(Lanes));
        }
    }
    for (; i < n; ++i) {
        Lanes x = Lanes { in[0][i], in[1][i], in[2][i], in[3][i] } * inputGain;
        state.step(x);
        x *= outputGain;
        for (int l = 0; l < count; ++l) {
            out[l][i] = x[l];
        }
    }
    for (int k = 0; k < N; ++k) {
        std::memcpy(block.s[k][0], &state.s1[k], sizeof(Lanes));
        std::memcpy(block.s[k][1], &state.s2[k], sizeof(Lanes));
    }
}

ORV_TARGET_CLONES("arch=x86-64-v4", "arch=x86-64-v3", "default") void runSideBySide(
    LaneBlock& block, int sections, const BiquadCascade::Lane* lane, int count, uint32_t n)
{
    switch (sections) {
    case 0:
        runLanes<0>(block, lane, count, n);
        break;
    case 1:
        runLanes<1>(block, lane, count, n);
        break;
    case 2:
        runLanes<2>(block, lane, count, n);
        break;
    case 3:
        runLanes<3>(block, lane, count, n);
        break;
    case 4:
        runLanes<4>(block, lane, count, n);
        break;
    default:
        runLanes<5>(block, lane, count, n);
        break;
    }
}

} // namespace

void BiquadCascade::processSideBySide(const Lane* lanes, int count, uint32_t n)
{
    count = std::clamp(count, 0, maxLanes);
    if (count == 0) {
        return;
    }
    // Cascades with fewer sections are padded with sections that pass the signal.
    int sections = 0;
    for (int l = 0; l < count; ++l) {
        sections = std::max(sections, lanes[l].cascade->count_);
    }
    LaneBlock block {};
    for (int l = 0; l < maxLanes; ++l) {
        const BiquadCascade& cascade = *lanes[l < count ? l : 0].cascade;
        for (int k = 0; k < sections; ++k) {
            const bool active = k < cascade.count_;
            const Section section = active ? cascade.sections_[k] : Section { 1.0, 0.0, 0.0, 0.0, 0.0 };
            block.c[k][0][l] = section.b0;
            block.c[k][1][l] = section.b1;
            block.c[k][2][l] = section.b2;
            block.c[k][3][l] = section.a1;
            block.c[k][4][l] = section.a2;
            block.s[k][0][l] = active ? cascade.state_[2 * k] : 0.0;
            block.s[k][1][l] = active ? cascade.state_[2 * k + 1] : 0.0;
        }
    }
    runSideBySide(block, sections, lanes, count, n);
    for (int l = 0; l < count; ++l) {
        BiquadCascade& cascade = *lanes[l].cascade;
        for (int k = 0; k < cascade.count_; ++k) {
            cascade.state_[2 * k] = block.s[k][0][l];
            cascade.state_[2 * k + 1] = block.s[k][1][l];
        }
    }
}

void BiquadCascade::process(const double* in, double* out, uint32_t n, double inputGain, double outputGain)
{
    runCascade(sections_.data(), count_, state_.data(), in, out, n, inputGain, outputGain);
}
