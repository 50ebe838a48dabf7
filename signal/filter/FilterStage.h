#pragma once

#include "signal/filter/FilterSpec.h"

#include <cstdint>
#include <vector>

// The header every stage of a filter tree carries: where its input comes from, what its output is
// (described by a FilterSpec) and how many halvings and doublings lie between the raw block and it.
// The counts let the filter bank delay the trigger and tacho marks to match the signal.
class FilterStage {
public:
    FilterStage() = default;
    virtual ~FilterStage() = default;
    FilterStage(const FilterStage&) = delete;
    FilterStage& operator=(const FilterStage&) = delete;

    // Filters one block from the upstream output into the own output. A bare header does nothing.
    virtual void process() { }
    // Frees the output buffer and the filter state and clears the ready flag.
    virtual void release();

    // Describes a stage whose output lives elsewhere (a channel's raw block, a zoom signal).
    void setHeader(const FilterStage* upstream, const FilterSpec& spec, int32_t decimationCount,
        int32_t interpolationCount, const double* output, uint32_t outputLength);

    const FilterStage* upstream() const { return upstream_; }
    const FilterSpec& spec() const { return spec_; }
    int32_t decimationCount() const { return decimationCount_; }
    int32_t interpolationCount() const { return interpolationCount_; }
    const double* output() const { return output_; }
    uint32_t outputLength() const { return outputLength_; }
    bool isReady() const { return ready_; }

protected:
    // Takes over the upstream's description and counts; the stage then changes what it alters.
    void copyHeaderFrom(const FilterStage& upstream);
    // Makes the stage's own output buffer of the given length.
    double* allocateOutput(uint32_t length);
    double* ownOutput() { return ownedOutput_.data(); }

    const FilterStage* upstream_ = nullptr;
    FilterSpec spec_;
    int32_t decimationCount_ = 0;
    int32_t interpolationCount_ = 0;
    const double* output_ = nullptr;
    uint32_t outputLength_ = 0;
    bool ready_ = false;

private:
    std::vector<double> ownedOutput_;
};
