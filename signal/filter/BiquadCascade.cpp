/*
 * Filters blocks of samples through cascades of second-order sections: one cascade alone, up to
 * four independent ones in vector lanes, or two tiers of four where the second may read what the
 * first writes. Setting the taps normalises the sections, moves their leading coefficients into
 * one gain and clears the states. The lane passes gather coefficients and states of the cascades
 * into one block, run it, and scatter the states back. The states thus live in the cascades
 * between calls, consecutive blocks continue one signal, and the three ways of processing can
 * follow each other on the same cascade.
 */
#include "signal/filter/BiquadCascade.h"

#include <algorithm>
#include <cstring>

#include "platform/TargetClones.h"
#include "platform/VectorPermute.h"

// Takes six values a section, in the order b0, b1, b2, a0, a1, a2. The object is reset before
// anything is checked, so a false return leaves an empty cascade with gain 1 and cleared states,
// which passes its input on.
bool BiquadCascade::setTaps(const double* taps, int sectionCount)
{
    count_ = 0;
    gain_ = 1.0;
    unitLead_ = true;
    state_.fill(0.0);
    if (sectionCount < 0 || sectionCount > maxSections) {
        return false;
    }
    // Sections are collected in locals and stored at the end, so a zero a0 in a later section
    // can't leave half a cascade behind.
    std::array<Section, maxSections> kept {};
    int keptCount = 0;
    double gain = 1.0;
    bool unitLead = true;
    for (int s = 0; s < sectionCount; ++s) {
        const double* t = taps + 6 * s;
        const double a0 = t[3];
        if (a0 == 0.0) {
            return false;
        }
        // With b0 taken out into the gain, the filters take one multiplication less a section.
        const double b0 = t[0];
        // The numerator is divided by b0 and the denominator by a0. For example, 2, 1, 0, 4, 2, 0
        // becomes b0 = 1, b1 = 0.5, a1 = 0.5 and puts 2 / 4 = 0.5 into the gain. A zero b0 can't
        // be divided out, so such a section keeps its lead of 0, is scaled by a0 alone and leaves
        // the gain as it is.
        const Section section = b0 != 0.0 ? Section { 1.0, t[1] / b0, t[2] / b0, t[4] / a0, t[5] / a0 }
                                          : Section { 0.0, t[1] / a0, t[2] / a0, t[4] / a0, t[5] / a0 };
        if (b0 != 0.0) {
            gain *= b0 / a0;
        }
        // A section that is a pure factor is dropped once its factor is in the gain: 3, 0, 0, 1,
        // 0, 0 leaves a gain of 3 and no section to run. The comparisons are exact, so a section
        // that merely comes close to passing the signal is kept.
        const bool passes
            = section.b0 == 1.0 && section.b1 == 0.0 && section.b2 == 0.0 && section.a1 == 0.0 && section.a2 == 0.0;
        if (!passes) {
            kept[keptCount++] = section;
            unitLead = unitLead && section.b0 == 1.0;
        }
    }
    sections_ = kept;
    count_ = keptCount;
    gain_ = gain;
    unitLead_ = unitLead;
    return true;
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
    // The sizes fall back to 1 because standard C++ has no arrays of length zero. Working on local
    // copies frees the loop from reloading states and coefficients after each write to out, which
    // might alias them.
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
            // s1 takes the old s2, so it must be updated before s2. With b0 = 1, b1 = 0.5, a1 =
            // -0.5 and the rest 0, the input 1, 0, 0 gives 1, 1, 0.5: the first sample leaves s1 =
            // 0.5 + 0.5 = 1, the second leaves 0.5.
            s1[k] = s2[k] + c[k].b1 * x - c[k].a1 * y;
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
    // Turns the count into a template argument so that the section loops have a fixed length. The
    // default case runs five sections, so a cascade must not hold more; raising maxSections needs
    // further cases here and in the two switches below.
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
constexpr int tierLanes = 2 * lanes;

// Section coefficients b0, b1, b2, a1, a2 and states s1, s2, each as one value per lane.
template <int Width>
struct LaneBlock {
    // Ordered by section, then coefficient, then lane. gatherLanes and scatterStates address these
    // arrays through flat pointers, so a change of the order or of the five coefficients has to be
    // made there too.
    alignas(64) double c[BiquadCascade::maxSections][5][Width];
    alignas(64) double s[BiquadCascade::maxSections][2][Width];
};

template <int Width>
struct Vector {
    typedef double Type __attribute__((vector_size(Width * sizeof(double))));
};
using Lanes = Vector<lanes>::Type;
using TierLanes = Vector<tierLanes>::Type;
typedef int64_t LaneIndices __attribute__((vector_size(lanes * sizeof(int64_t))));
typedef int64_t TierIndices __attribute__((vector_size(tierLanes * sizeof(int64_t))));
static_assert(lanes == 4, "the transposes and tiers below turn four lanes");

// Rows a, b, c, d become the columns: r[j] = { a[j], b[j], c[j], d[j] }.
[[gnu::always_inline]] inline void transpose(const Lanes* rows, Lanes* columns)
{
    // The first four shuffles interleave pairs of rows, giving { a0, b0, a2, b2 } and { a1, b1,
    // a3, b3 } and the same for c and d. The last four join matching halves, so that column 2 is {
    // a2, b2, c2, d2 }. Indices from 4 on pick from the second operand. Applying the transpose
    // twice restores the rows, which is why reading and writing share it.
    const Lanes ab02 = permute(rows[0], rows[1], LaneIndices { 0, 4, 2, 6 });
    const Lanes ab13 = permute(rows[0], rows[1], LaneIndices { 1, 5, 3, 7 });
    const Lanes cd02 = permute(rows[2], rows[3], LaneIndices { 0, 4, 2, 6 });
    const Lanes cd13 = permute(rows[2], rows[3], LaneIndices { 1, 5, 3, 7 });
    columns[0] = permute(ab02, cd02, LaneIndices { 0, 1, 4, 5 });
    columns[1] = permute(ab13, cd13, LaneIndices { 0, 1, 4, 5 });
    columns[2] = permute(ab02, cd02, LaneIndices { 2, 3, 6, 7 });
    columns[3] = permute(ab13, cd13, LaneIndices { 2, 3, 6, 7 });
}

// Local working copy of a LaneBlock for N sections, with one vector for each coefficient and
// state. It is loaded before the sample loop and stored after it; changes made by step reach the
// block through store alone.
template <int Width, int N>
struct LaneState {
    using V = typename Vector<Width>::Type;
    V c[N > 0 ? N : 1][5];
    V s1[N > 0 ? N : 1];
    V s2[N > 0 ? N : 1];

    [[gnu::always_inline]] void load(const LaneBlock<Width>& block)
    {
        for (int k = 0; k < N; ++k) {
            for (int t = 0; t < 5; ++t) {
                std::memcpy(&c[k][t], block.c[k][t], sizeof(V));
            }
            std::memcpy(&s1[k], block.s[k][0], sizeof(V));
            std::memcpy(&s2[k], block.s[k][1], sizeof(V));
        }
    }

    // The coefficients don't change while running, so the states are all that goes back.
    [[gnu::always_inline]] void store(LaneBlock<Width>& block) const
    {
        for (int k = 0; k < N; ++k) {
            std::memcpy(block.s[k][0], &s1[k], sizeof(V));
            std::memcpy(block.s[k][1], &s2[k], sizeof(V));
        }
    }

    // One sample of every lane through the sections, in place; with UnitLead every b0 is 1.
    template <bool UnitLead = false> [[gnu::always_inline]] void step(V& x)
    {
        for (int k = 0; k < N; ++k) {
            // Leaving out b0 is valid only if it is 1 in all lanes of the vector, padding and
            // unused lanes included; a lane with a lead of 0 would otherwise let its input
            // straight through. As in the scalar loop, s1 is updated from the old s2.
            const V y = UnitLead ? x + s1[k] : c[k][0] * x + s1[k];
            s1[k] = s2[k] + c[k][1] * x - c[k][3] * y;
            s2[k] = c[k][2] * x - c[k][4] * y;
            x = y;
        }
    }
};

// Where the lanes of one group read and write, with their gains. Unused lanes repeat the first
// lane's input and write nowhere.
struct LaneIo {
    const double* in[lanes];
    double* out[lanes];
    Lanes inputGain;
    Lanes outputGain;
    int count;

    // Needs at least one lane, since the unused ones copy lane 0 to have readable input.
    LaneIo(const BiquadCascade::Lane* lane, int laneCount)
        : count(laneCount)
    {
        for (int l = 0; l < lanes; ++l) {
            const BiquadCascade::Lane& from = lane[l < count ? l : 0];
            in[l] = from.in;
            out[l] = from.out;
            inputGain[l] = from.inputGain;
            // The gain taken out of the sections by setTaps comes back here, once per output
            // sample instead of once per section.
            outputGain[l] = from.outputGain * from.cascade->gain();
        }
    }

    // Four samples from i on of each lane are read and written as one vector and turned between
    // the lane-per-vector and sample-per-vector orders by shuffles, off the arithmetic's ports.
    [[gnu::always_inline]] void read(uint32_t i, Lanes* samples) const
    {
        // Before the transpose rows[l] holds samples i to i + 3 of lane l; afterwards samples[j]
        // holds sample i + j of all four lanes, the form that step takes. The caller must make
        // sure that i + 3 is still inside the block.
        Lanes rows[lanes];
        for (int l = 0; l < lanes; ++l) {
            std::memcpy(&rows[l], in[l] + i, sizeof(Lanes));
        }
        transpose(rows, samples);
        for (int j = 0; j < lanes; ++j) {
            samples[j] *= inputGain;
        }
    }

    [[gnu::always_inline]] void write(uint32_t i, Lanes* samples) const
    {
        // Scales the caller's vectors in place, so they no longer hold the unscaled outputs
        // afterwards. The rows of unused lanes are computed but not stored.
        for (int j = 0; j < lanes; ++j) {
            samples[j] *= outputGain;
        }
        Lanes rows[lanes];
        transpose(samples, rows);
        for (int l = 0; l < count; ++l) {
            std::memcpy(out[l] + i, &rows[l], sizeof(Lanes));
        }
    }

    [[gnu::always_inline]] void readOne(uint32_t i, Lanes& x) const
    {
        x = Lanes { in[0][i], in[1][i], in[2][i], in[3][i] } * inputGain;
    }

    [[gnu::always_inline]] void writeOne(uint32_t i, const Lanes& x) const
    {
        const Lanes y = x * outputGain;
        for (int l = 0; l < count; ++l) {
            out[l][i] = y[l];
        }
    }
};

template <int N>
[[gnu::always_inline]] inline void runLanes(
    LaneBlock<lanes>& block, const BiquadCascade::Lane* lane, int count, uint32_t n)
{
    LaneState<lanes, N> state {};
    state.load(block);
    const LaneIo io(lane, count);
    uint32_t i = 0;
    // Each sample depends on the states left by the one before, so the four vectors are stepped in
    // order; reading them together merely saves on loads. With n = 10, two passes cover samples 0
    // to 7 and the loop below takes 8 and 9 singly.
    for (; i + lanes <= n; i += lanes) {
        Lanes samples[lanes];
        io.read(i, samples);
        for (int j = 0; j < lanes; ++j) {
            state.step(samples[j]);
        }
        io.write(i, samples);
    }
    for (; i < n; ++i) {
        Lanes x;
        io.readOne(i, x);
        state.step(x);
        io.writeOne(i, x);
    }
    state.store(block);
}

// Vectors go by reference: passed by value they would change the calling convention between the
// instruction sets the kernels are built for.
[[gnu::always_inline]] inline void join(const Lanes& first, const Lanes& second, TierLanes& both)
{
    both = __builtin_shufflevector(first, second, 0, 1, 2, 3, 4, 5, 6, 7);
}

[[gnu::always_inline]] inline void split(const TierLanes& both, Lanes& first, Lanes& second)
{
    first = __builtin_shufflevector(both, both, 0, 1, 2, 3);
    second = __builtin_shufflevector(both, both, 4, 5, 6, 7);
}

// Samples [from, to) of one tier, one at a time; the other tier's lanes are fed zeros and get their
// states back afterwards.
template <int N, bool UnitLead>
[[gnu::always_inline]] inline void runTierAlone(
    LaneState<tierLanes, N>& state, const LaneIo& io, bool second, uint32_t from, uint32_t to)
{
    // Feeding zeros still moves the states of the idle tier, because its sections go on ringing.
    // They are saved here and put back after the loop. If from is not below to, no sample runs and
    // both tiers keep their states.
    const LaneState<tierLanes, N> kept = state;
    const Lanes zero {};
    for (uint32_t i = from; i < to; ++i) {
        Lanes x;
        io.readOne(i, x);
        TierLanes both;
        join(second ? zero : x, second ? x : zero, both);
        state.template step<UnitLead>(both);
        Lanes low;
        Lanes high;
        split(both, low, high);
        io.writeOne(i, second ? high : low);
    }
    // Indices 0 to 7 pick from the states after the loop, 8 to 15 from the saved ones. firstNew
    // thus takes lanes 0 to 3 as run and 4 to 7 as saved, and secondNew the reverse.
    const TierIndices firstNew { 0, 1, 2, 3, 12, 13, 14, 15 };
    const TierIndices secondNew { 8, 9, 10, 11, 4, 5, 6, 7 };
    for (int k = 0; k < N; ++k) {
        state.s1[k] = permute(state.s1[k], kept.s1[k], second ? secondNew : firstNew);
        state.s2[k] = permute(state.s2[k], kept.s2[k], second ? secondNew : firstNew);
    }
}

// The first tier in the lower half of the vector, the second in the upper half four samples
// behind, so that the second reads what the first wrote in the step before.
template <int N, bool UnitLead>
[[gnu::always_inline]] inline void runTiers(LaneBlock<tierLanes>& block, const BiquadCascade::Lane* first,
    int firstCount, const BiquadCascade::Lane* second, int secondCount, uint32_t n)
{
    LaneState<tierLanes, N> state {};
    state.load(block);
    const LaneIo firstIo(first, firstCount);
    const LaneIo secondIo(second, secondCount);
    const uint32_t vectors = n / lanes;
    // Lead-in: the first tier filters samples 0 to 3 alone, so that its output is there when the
    // loop has the second tier read them. With n = 10 the loop then runs once, the first tier on 4
    // to 7 and the second on 0 to 3.
    if (vectors > 0) {
        runTierAlone<N, UnitLead>(state, firstIo, false, 0, lanes);
    }
    for (uint32_t v = 1; v < vectors; ++v) {
        const uint32_t i = v * lanes;
        Lanes a[lanes];
        Lanes b[lanes];
        firstIo.read(i, a);
        secondIo.read(i - lanes, b);
        for (int j = 0; j < lanes; ++j) {
            TierLanes x;
            join(a[j], b[j], x);
            state.template step<UnitLead>(x);
            split(x, a[j], b[j]);
        }
        firstIo.write(i, a);
        secondIo.write(i - lanes, b);
    }
    // The first tier must finish before the second does, as the second may read these last
    // outputs. For n = 10 the first runs 8 and 9, then the second catches up from 4 to 9. For n =
    // 3 there is no whole vector, and each tier runs 0 to 2 here, one after the other.
    runTierAlone<N, UnitLead>(state, firstIo, false, vectors * lanes, n);
    runTierAlone<N, UnitLead>(state, secondIo, true, vectors > 0 ? (vectors - 1) * lanes : 0, n);
    state.store(block);
}

ORV_TARGET_CLONES("arch=x86-64-v4", "arch=x86-64-v3", "default") void runSideBySide(
    LaneBlock<lanes>& block, int sections, const BiquadCascade::Lane* lane, int count, uint32_t n)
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

template <bool UnitLead>
[[gnu::always_inline]] inline void runTiersOf(LaneBlock<tierLanes>& block, int sections, const BiquadCascade::Lane* first,
    int firstCount, const BiquadCascade::Lane* second, int secondCount, uint32_t n)
{
    // The count is the largest of both tiers, as all eight lanes step through the same number of
    // sections.
    switch (sections) {
    case 0:
        runTiers<0, UnitLead>(block, first, firstCount, second, secondCount, n);
        break;
    case 1:
        runTiers<1, UnitLead>(block, first, firstCount, second, secondCount, n);
        break;
    case 2:
        runTiers<2, UnitLead>(block, first, firstCount, second, secondCount, n);
        break;
    case 3:
        runTiers<3, UnitLead>(block, first, firstCount, second, secondCount, n);
        break;
    case 4:
        runTiers<4, UnitLead>(block, first, firstCount, second, secondCount, n);
        break;
    default:
        runTiers<5, UnitLead>(block, first, firstCount, second, secondCount, n);
        break;
    }
}

// The tiers are the hot pass of a channel's filters: with every b0 1 the cascade runs without its
// multiplications.
ORV_TARGET_CLONES("arch=x86-64-v4", "arch=x86-64-v3", "default") void runInTiers(LaneBlock<tierLanes>& block,
    int sections, bool unitLead, const BiquadCascade::Lane* first, int firstCount, const BiquadCascade::Lane* second,
    int secondCount, uint32_t n)
{
    // Chosen once per block, so the sample loop has no branch on it.
    if (unitLead) {
        runTiersOf<true>(block, sections, first, firstCount, second, secondCount, n);
    } else {
        runTiersOf<false>(block, sections, first, firstCount, second, secondCount, n);
    }
}

} // namespace

// The number of sections the whole group has to run; shorter cascades are padded up to it by
// gatherLanes.
int BiquadCascade::mostSections(const Lane* lanes, int count)
{
    int sections = 0;
    for (int l = 0; l < count; ++l) {
        sections = std::max(sections, lanes[l].cascade->count_);
    }
    return sections;
}

// Writes one group of four lanes into a block of the given width, starting at lane offset: 0 for
// the first tier, 4 for the second. In a block eight wide, section 1, coefficient 2, lane 3 of the
// second tier lands at (5 * 1 + 2) * 8 + 4 + 3 = 63. Unused lanes repeat the first cascade,
// matching the inputs that LaneIo gives them.
void BiquadCascade::gatherLanes(
    const Lane* lanes, int count, int sections, double* coefficients, double* states, int width, int offset)
{
    // Cascades with fewer sections are padded with sections that pass the signal.
    for (int l = 0; l < maxLanes; ++l) {
        const BiquadCascade& cascade = *lanes[l < count ? l : 0].cascade;
        for (int k = 0; k < sections; ++k) {
            const bool active = k < cascade.count_;
            // The padding has b0 = 1 and zero states, so its output equals its input and it agrees
            // with the variant that leaves out b0.
            const Section section = active ? cascade.sections_[k] : Section { 1.0, 0.0, 0.0, 0.0, 0.0 };
            const double values[5] = { section.b0, section.b1, section.b2, section.a1, section.a2 };
            for (int t = 0; t < 5; ++t) {
                coefficients[(5 * k + t) * width + offset + l] = values[t];
            }
            states[(2 * k) * width + offset + l] = active ? cascade.state_[2 * k] : 0.0;
            states[(2 * k + 1) * width + offset + l] = active ? cascade.state_[2 * k + 1] : 0.0;
        }
    }
}

// The inverse of gatherLanes for the states, with the same width and offset. It stops at each
// cascade's own section count and at the lanes in use, so padding and repeated lanes are
// discarded. A cascade may appear in one lane per call: in two, both would start from the same
// state and the later lane would overwrite the result of the earlier.
void BiquadCascade::scatterStates(const Lane* lanes, int count, const double* states, int width, int offset)
{
    for (int l = 0; l < count; ++l) {
        BiquadCascade& cascade = *lanes[l].cascade;
        for (int k = 0; k < cascade.count_; ++k) {
            cascade.state_[2 * k] = states[(2 * k) * width + offset + l];
            cascade.state_[2 * k + 1] = states[(2 * k + 1) * width + offset + l];
        }
    }
}

// The lanes must be independent. Four samples of all lanes are read before any is written, so a
// lane can't take its input from the output of another; processInTiers is for that. Counts above
// maxLanes are cut, so larger groups have to be split by the caller.
void BiquadCascade::processSideBySide(const Lane* lanes, int count, uint32_t n)
{
    count = std::clamp(count, 0, maxLanes);
    if (count == 0) {
        return;
    }
    const int sections = mostSections(lanes, count);
    LaneBlock<maxLanes> block {};
    gatherLanes(lanes, count, sections, &block.c[0][0][0], &block.s[0][0][0], maxLanes, 0);
    runSideBySide(block, sections, lanes, count, n);
    scatterStates(lanes, count, &block.s[0][0][0], maxLanes, 0);
}

// Any lane of the second tier may read the output of any lane of the first, which stays at least
// four samples ahead or has finished. The first tier must not depend on the second.
void BiquadCascade::processInTiers(const Lane* first, int firstCount, const Lane* second, int secondCount, uint32_t n)
{
    firstCount = std::clamp(firstCount, 0, maxLanes);
    secondCount = std::clamp(secondCount, 0, maxLanes);
    // With one tier empty there is nothing to overlap. The first still runs before the second, and
    // an empty group returns at once.
    if (firstCount == 0 || secondCount == 0) {
        processSideBySide(first, firstCount, n);
        processSideBySide(second, secondCount, n);
        return;
    }
    const int sections = std::max(mostSections(first, firstCount), mostSections(second, secondCount));
    LaneBlock<2 * maxLanes> block {};
    gatherLanes(first, firstCount, sections, &block.c[0][0][0], &block.s[0][0][0], 2 * maxLanes, 0);
    gatherLanes(second, secondCount, sections, &block.c[0][0][0], &block.s[0][0][0], 2 * maxLanes, maxLanes);
    // A single kept section with a zero b0 sends all eight lanes to the multiplying variant.
    // Unused lanes need no check, being copies of a lane that is tested.
    const bool unitLead = std::all_of(first, first + firstCount, [](const Lane& l) { return l.cascade->unitLead_; })
        && std::all_of(second, second + secondCount, [](const Lane& l) { return l.cascade->unitLead_; });
    runInTiers(block, sections, unitLead, first, firstCount, second, secondCount, n);
    scatterStates(first, firstCount, &block.s[0][0][0], 2 * maxLanes, 0);
    scatterStates(second, secondCount, &block.s[0][0][0], 2 * maxLanes, maxLanes);
}

// Carries the states on from the previous block. in and out may be the same array, as each sample
// is read before its place is written. outputGain acts after the sections and leaves the states
// alone, whereas inputGain scales what enters them. With no sections left, the input is just
// multiplied by the gains.
void BiquadCascade::process(const double* in, double* out, uint32_t n, double inputGain, double outputGain)
{
    runCascade(sections_.data(), count_, state_.data(), in, out, n, inputGain, outputGain * gain_);
}
