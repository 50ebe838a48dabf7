#pragma once

#include <array>
#include <cstdint>

// Up to five second-order sections in series, the IIR kernel of the high-pass, low-pass and octave
// band filters. Taps come as b0, b1, b2, a0, a1, a2 per section; a is normalised by a0 and b by b0,
// whose ratio b0 / a0 goes into one gain of the cascade (b by a0 where b0 is 0). Sections that then
// pass the signal unchanged (b = 1, 0, 0 and a = 1, 0, 0) are left out of the loop. The state
// carries from block to block.
class BiquadCascade {
public:
    static constexpr int maxSections = 5;

    // False (and no sections) when a section has a0 = 0 or more than five are given.
    bool setTaps(const double* taps, int sectionCount);
    int activeSections() const { return count_; }
    // The product of the sections' b0 / a0, applied to the output.
    double gain() const { return gain_; }

    // out = outputGain * cascade(inputGain * in); in and out may be the same array.
    void process(const double* in, double* out, uint32_t n, double inputGain = 1.0, double outputGain = 1.0);

    // One of several cascades run side by side over blocks of equal length.
    struct Lane {
        BiquadCascade* cascade;
        const double* in;
        double* out; // not the input of another lane
        double inputGain;
        double outputGain;
    };
    static constexpr int maxLanes = 4;
    // Runs up to four cascades at once in the lanes of one vector: the same work as process() on
    // each, in about the time of one.
    static void processSideBySide(const Lane* lanes, int count, uint32_t n);

    // Two groups of up to four cascades each, the second group's inputs possibly outputs of the
    // first (low-pass sections after high-pass ones): the second runs four samples behind the
    // first in the upper half of an eight-lane vector, so both take about the time of one group.
    // No lane of the second group writes an input of the first.
    static void processInTiers(const Lane* first, int firstCount, const Lane* second, int secondCount, uint32_t n);

    // One section normalised by its b0 and a0.
    struct Section {
        double b0, b1, b2, a1, a2;
    };

private:
    static int mostSections(const Lane* lanes, int count);
    // The sections (padded to the given count) and states of up to four lanes into blocks of
    // width values per coefficient or state, from value offset on.
    static void gatherLanes(
        const Lane* lanes, int count, int sections, double* coefficients, double* states, int width, int offset);
    static void scatterStates(const Lane* lanes, int count, const double* states, int width, int offset);

    std::array<Section, maxSections> sections_ {};
    std::array<double, 2 * maxSections> state_ {};
    int count_ = 0;
    double gain_ = 1.0;
    bool unitLead_ = true; // every section's b0 is 1
};
