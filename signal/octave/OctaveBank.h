#pragma once

#include "signal/filter/AntiAliasFir.h"
#include "signal/octave/BandPassGroup.h"

#include <cstdint>
#include <vector>

struct OctaveBankParams {
    int32_t octaveCount = 0; // halvings below the top octave
    int32_t bandsPerOctave = 1; // 1, 3, 12 or 24
    int32_t inputRate = 65536;
};

// RMS levels in fractional-octave bands over several octaves, in the time domain: the band filters
// of the top octave run at the input rate, then the signal is halved once per lower octave and the
// same filters run again, so each band position has one design for every octave.
class OctaveBank {
public:
    // False (and nothing held) for a band count without tables or an input length that does not
    // divide the bank's block.
    bool init(const double* input, uint32_t inputLength, const OctaveBankParams& params);
    // Takes one input block; computes the levels when a whole bank block has gathered.
    void feed();
    bool matches(const double* input, uint32_t inputLength, const OctaveBankParams& params) const;
    // Every input block is one bank block and halves evenly down to the lowest octave, so the lower
    // octaves can come from halving stages that run on the same input block by block.
    bool canShareHalvings() const;
    // One array per octave below the top, each the one above halved by the anti-alias filter and
    // filled before every feed; they replace the bank's own halvings.
    void shareHalvings(std::vector<const double*> halvings);
    // Copies the band levels (index 0 the lowest band) when count equals the number of bands.
    void copyResults(double* destination, int32_t count) const;
    uint32_t lowestOctaveLength() const;
    // Samples of one computation, and how many of them have gathered (0 right after computing).
    uint32_t blockLength() const { return blockLength_; }
    uint32_t fillLevel() const { return fill_; }
    float settlingTime() const;
    int32_t bandCount() const { return static_cast<int32_t>(results_.size()); }

private:
    void release();
    void compute(const double* top);
    void computeFromHalvings(const double* top);
    void measureOctave(const double* signal, uint32_t length, int32_t octave);
    BandPassGroup& groupOf(int32_t octave, int32_t g);
    // The levels of a group from the sums of its squared outputs over length samples.
    void storeLevels(int32_t octave, int32_t g, const double* sums, uint32_t length);

    const double* input_ = nullptr;
    uint32_t inputLength_ = 0;
    uint32_t fill_ = 0;
    OctaveBankParams params_;
    uint32_t blockLength_ = 0;
    std::vector<double> block_;
    std::vector<AntiAliasFir> octaveFilters_;
    // The band filters, octave by octave from the top, each octave's bands in groups of four.
    std::vector<BandPassGroup> bandGroups_;
    int32_t groupsPerOctave_ = 0;
    std::vector<double> halved_;
    std::vector<double> halvedAgain_;
    std::vector<const double*> sharedHalvings_;
    std::vector<double> results_;
};
