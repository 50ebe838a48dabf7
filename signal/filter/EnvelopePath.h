#pragma once

#include "signal/filter/FilterEnvironment.h"
#include "signal/filter/FilterStage.h"
#include "signal/filter/SectionGroups.h"
#include "signal/filter/SectionLists.h"
#include "signal/filter/StageChain.h"

// The envelope of a band-filtered signal: a peak follower with a 4.7 ms time constant (it follows
// the positive peaks of the signal itself, it does not rectify), then its own halvings, high-pass
// and low-pass sections. From here on the envelope fields of the filter request describe the signal.
class EnvelopePath : public FilterStage {
public:
    bool init(const FilterStage& upstream, const IntegrationFactors& factors);
    void process() override;
    void release() override;

    // The path's signal at the request's envelope rate, high-pass and low-pass.
    // Null when a section's coefficient file is missing or damaged.
    const FilterStage* request(const FilterSpec& spec, const FilterEnvironment& environment);
    float settlingTime() const { return sections_.settlingTime(); }
    double decay() const { return decay_; }

private:
    double peak_ = 0.0;
    double decay_ = 0.0;
    IntegrationFactors factors_;
    DecimationChain decimation_;
    SectionLists sections_;
    SectionGroups sectionGroups_;
};
