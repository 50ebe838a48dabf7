#include "signal/octave/BandPassGroup.h"

#include <cstring>

#include "platform/TargetClones.h"

namespace {

constexpr int sections = 5;
constexpr int lanes = BandPassGroup::lanes;

// Built also for processors with 256-bit vectors and fused multiply-add, chosen at run time.
ORV_TARGET_CLONES("arch=x86-64-v3", "default") void runBands(
    const double* coefficients, double* state, const double* x, uint32_t n, double* sums)
{
    typedef double Lanes __attribute__((vector_size(lanes * sizeof(double))));
    Lanes a1[sections], a2[sections], s1[sections], s2[sections];
    for (int k = 0; k < sections; ++k) {
        std::memcpy(&a1[k], coefficients + (2 * k + 0) * lanes, sizeof(Lanes));
        std::memcpy(&a2[k], coefficients + (2 * k + 1) * lanes, sizeof(Lanes));
        std::memcpy(&s1[k], state + (2 * k + 0) * lanes, sizeof(Lanes));
        std::memcpy(&s2[k], state + (2 * k + 1) * lanes, sizeof(Lanes));
    }
    Lanes sum = {};
    for (uint32_t i = 0; i < n; ++i) {
        Lanes v = Lanes {} + x[i];
        for (int k = 0; k < sections; ++k) {
            // Transposed direct form II with b = (1, 0, -1): two multiplications a section.
            const Lanes y = v + s1[k];
            s1[k] = s2[k] - a1[k] * y;
            s2[k] = -v - a2[k] * y;
            v = y;
        }
        sum += v * v;
    }
    for (int k = 0; k < sections; ++k) {
        std::memcpy(state + (2 * k + 0) * lanes, &s1[k], sizeof(Lanes));
        std::memcpy(state + (2 * k + 1) * lanes, &s2[k], sizeof(Lanes));
    }
    std::memcpy(sums, &sum, sizeof(Lanes));
}

} // namespace

void BandPassGroup::setBands(const OctaveBandTables::Record* const* records, int count)
{
    count_ = count < lanes ? count : lanes;
    std::memset(coefficients_, 0, sizeof(coefficients_));
    std::memset(state_, 0, sizeof(state_));
    for (int lane = 0; lane < lanes; ++lane) {
        gain_[lane] = 1.0;
    }
    for (int lane = 0; lane < count_; ++lane) {
        for (int k = 0; k < sections; ++k) {
            const double* taps = records[lane]->data() + 1 + 6 * k;
            gain_[lane] *= taps[0] / taps[3];
            coefficients_[(2 * k + 0) * lanes + lane] = taps[4] / taps[3];
            coefficients_[(2 * k + 1) * lanes + lane] = taps[5] / taps[3];
        }
    }
}

void BandPassGroup::measure(const double* x, uint32_t n, double* meanSquares)
{
    double sums[lanes];
    runBands(coefficients_, state_, x, n, sums);
    for (int lane = 0; lane < count_; ++lane) {
        meanSquares[lane] = n > 0 ? gain_[lane] * gain_[lane] * sums[lane] / n : 0.0;
    }
}
