#pragma once

#include "signal/filter/EnvelopePath.h"
#include "signal/filter/FilterEnvironment.h"
#include "signal/filter/FilterStage.h"
#include "signal/filter/HeterodyneStage.h"
#include "signal/filter/SectionLists.h"
#include "signal/filter/StageChain.h"

#include <memory>
#include <vector>

// The tree of filter stages on one channel's raw block. A requested signal is always
// raw -> halvings -> high-pass -> low-pass -> (peak follower -> halvings -> high-pass -> low-pass),
// or on the resampled path raw -> halvings -> doublings; every stage is built once and shared by
// all requests that pass it.
class FilterChain {
public:
    // The environment must outlive the chain.
    void init(int32_t rate, uint8_t channel, const double* raw, uint32_t blockLength, const IntegrationFactors& factors,
        const FilterEnvironment& environment);

    // The final stage of the requested signal; false when the request is for another channel or a
    // section it needs has a missing or damaged coefficient file.
    bool request(const FilterSpec& spec, const FilterStage*& stage);
    // The outputs of the count halvings below a stage on the chain's row of halvings (the raw
    // block or one of its halvings), made where missing; false for any other stage.
    bool halvingsBelow(const FilterStage& stage, int32_t count, std::vector<const double*>& outputs);
    // The I and Q signals of a zoom band; false for another channel or a spec without heterodyne.
    bool requestZoom(const FilterSpec& spec, const FilterStage*& iStage, const FilterStage*& qStage);
    // One block is filtered in three steps, each after the stages it reads: the halvings and
    // doublings, then the high-pass and low-pass sections (through SectionGroups, which can run
    // those of several chains together), then the envelope paths and zoom bands.
    void processResampling();
    const SectionLists& sections() const { return sections_; }
    void processPaths();
    // The largest 3 / cutoff over the high-pass sections, those of the envelope paths included.
    float settlingTime() const;

    const FilterStage& root() const { return root_; }

private:
    const FilterStage& decimated(int32_t rate);
    const FilterStage& resampled(const FilterSpec& spec);

    FilterStage root_;
    IntegrationFactors factors_;
    const FilterEnvironment* environment_ = nullptr;
    DecimationChain decimation_;
    std::vector<std::unique_ptr<InterpolationChain>> interpolations_;
    SectionLists sections_;
    std::vector<std::unique_ptr<EnvelopePath>> envelopes_;
    std::vector<std::unique_ptr<HeterodyneStage>> heterodynes_;
};
