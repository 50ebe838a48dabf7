/*
 * Runs cascades of five biquads over a block of samples, one band in each vector lane, and adds up
 * the squared outputs. setBands normalises the tables into coefficients and one gain per lane and
 * clears the filter state. sumSquares then advances the state and the caller's sums, and
 * meanSquaresOf applies the gain left out of the loop. The side-by-side variant merges two groups
 * into one wider vector and has to leave the same state behind as two separate calls.
 */
#include "signal/octave/BandPassGroup.h"

#include <cstring>

#include "platform/TargetClones.h"

namespace {

constexpr int sections = 5;
constexpr int lanes = BandPassGroup::lanes;

// Transposed direct form II with b = (1, 0, -1): two multiplications a section. The sums of the
// squared outputs go on from what they hold.
template <typename V>
[[gnu::always_inline]] inline void runSections(
    const double* coefficients, double* state, const double* x, const double* x2, uint32_t n, double* sums)
{
    constexpr int width = sizeof(V) / sizeof(double);
    V a1[sections], a2[sections], s1[sections], s2[sections];
    for (int k = 0; k < sections; ++k) {
        // memcpy loads a vector without requiring the pointer to be aligned to the vector's size.
        std::memcpy(&a1[k], coefficients + (2 * k + 0) * width, sizeof(V));
        std::memcpy(&a2[k], coefficients + (2 * k + 1) * width, sizeof(V));
        std::memcpy(&s1[k], state + (2 * k + 0) * width, sizeof(V));
        std::memcpy(&s2[k], state + (2 * k + 1) * width, sizeof(V));
    }
    V sum;
    std::memcpy(&sum, sums, sizeof(V));
    for (uint32_t i = 0; i < n; ++i) {
        V w;
        for (int lane = 0; lane < width; ++lane) {
            // The lanes of the first group take x, those above them x2. In the narrow version
            // width equals lanes, so x2 is never read there.
            w[lane] = lane < lanes ? x[i] : x2[i];
        }
        V v = V {} + w;
        for (int k = 0; k < sections; ++k) {
            const V y = v + s1[k];
            // With b1 = 0 the first state has no input term, and b2 = -1 turns the input term of
            // the second into -v. v must still be the section's input here; only afterwards does y
            // become the input of the next section.
            s1[k] = s2[k] - a1[k] * y;
            s2[k] = -v - a2[k] * y;
            v = y;
        }
        sum += v * v;
    }
    // The state is worked on in local vectors and has to be written back, or the next block would
    // start from old values.
    for (int k = 0; k < sections; ++k) {
        std::memcpy(state + (2 * k + 0) * width, &s1[k], sizeof(V));
        std::memcpy(state + (2 * k + 1) * width, &s2[k], sizeof(V));
    }
    std::memcpy(sums, &sum, sizeof(V));
}

typedef double Lanes __attribute__((vector_size(lanes * sizeof(double))));
typedef double TwoGroups __attribute__((vector_size(2 * lanes * sizeof(double))));

// Built also for processors with 256-bit vectors and fused multiply-add, chosen at run time.
ORV_TARGET_CLONES("arch=x86-64-v3", "default") void runBands(
    const double* coefficients, double* state, const double* x, uint32_t n, double* sums)
{
    runSections<Lanes>(coefficients, state, x, x, n, sums);
}

// Two groups in the halves of one vector: the recursions of one group leave the multipliers idle
// half the time, which the other group fills. With 16 registers the states would not fit.
ORV_TARGET_CLONES("arch=x86-64-v4", "default") void runTwoGroups(
    const double* coefficients, double* state, const double* x, const double* x2, uint32_t n, double* sums)
{
    runSections<TwoGroups>(coefficients, state, x, x2, n, sums);
}

} // namespace

void BandPassGroup::setBands(const OctaveBandTables::Record* const* records, int count)
{
    count_ = count < lanes ? count : lanes;
    // A lane beyond count_ keeps zero coefficients. It still runs and adds to its sum, but
    // meanSquaresOf leaves it out.
    std::memset(coefficients_, 0, sizeof(coefficients_));
    std::memset(state_, 0, sizeof(state_));
    for (int lane = 0; lane < lanes; ++lane) {
        gain_[lane] = 1.0;
    }
    for (int lane = 0; lane < count_; ++lane) {
        for (int k = 0; k < sections; ++k) {
            // A record has one leading element, then six per section: b0, b1, b2, a0, a1, a2.
            // Dividing by a0 normalises the section, and b0 / a0 goes into the lane's gain.
            const double* taps = records[lane]->data() + 1 + 6 * k;
            gain_[lane] *= taps[0] / taps[3];
            coefficients_[(2 * k + 0) * lanes + lane] = taps[4] / taps[3];
            coefficients_[(2 * k + 1) * lanes + lane] = taps[5] / taps[3];
        }
    }
}

void BandPassGroup::sumSquares(const double* x, uint32_t n, double* sums)
{
    runBands(coefficients_, state_, x, n, sums);
}

void BandPassGroup::meanSquaresOf(const double* sums, uint32_t n, double* meanSquares) const
{
    for (int lane = 0; lane < count_; ++lane) {
        // The sums hold squares, so the gain counts twice: gain 0.5, sum 8 and n = 4 give 0.25 * 8
        // / 4 = 0.5. n is the number of samples behind the sums, not the length of the last block.
        meanSquares[lane] = n > 0 ? gain_[lane] * gain_[lane] * sums[lane] / n : 0.0;
    }
}

void BandPassGroup::sumSquaresSideBySide(
    BandPassGroup& first, const double* x, BandPassGroup& second, const double* x2, uint32_t n, double* sums)
{
    // Without these vectors the groups run one after the other, with the same layout of the sums.
    if (!__builtin_cpu_supports("avx512f")) {
        first.sumSquares(x, n, sums);
        second.sumSquares(x2, n, sums + lanes);
        return;
    }
    constexpr int values = 2 * sections * lanes;
    alignas(64) double coefficients[2 * values];
    alignas(64) double state[2 * values];
    // Per section and value the four lanes of the first group, then those of the second.
    for (int row = 0; row < 2 * sections; ++row) {
        for (int lane = 0; lane < lanes; ++lane) {
            coefficients[row * 2 * lanes + lane] = first.coefficients_[row * lanes + lane];
            coefficients[row * 2 * lanes + lanes + lane] = second.coefficients_[row * lanes + lane];
            state[row * 2 * lanes + lane] = first.state_[row * lanes + lane];
            state[row * 2 * lanes + lanes + lane] = second.state_[row * lanes + lane];
        }
    }
    runTwoGroups(coefficients, state, x, x2, n, sums);
    // Only the state changed, so only it is split up again. The two groups must be different
    // objects, as each gets its own half back.
    for (int row = 0; row < 2 * sections; ++row) {
        for (int lane = 0; lane < lanes; ++lane) {
            first.state_[row * lanes + lane] = state[row * 2 * lanes + lane];
            second.state_[row * lanes + lane] = state[row * 2 * lanes + lanes + lane];
        }
    }
}
