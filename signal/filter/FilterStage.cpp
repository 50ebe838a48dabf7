/*
 * Keeps the header and output buffer that the concrete stages build on. The output pointer can
 * refer to the stage's own buffer or to samples held elsewhere, and readers see no difference.
 */
#include "signal/filter/FilterStage.h"

void FilterStage::release()
{
    ownedOutput_ = {};
    output_ = nullptr;
    ready_ = false;
}

void FilterStage::setHeader(const FilterStage* upstream, const FilterSpec& spec, int32_t decimationCount,
    int32_t interpolationCount, const double* output, uint32_t outputLength)
{
    upstream_ = upstream;
    spec_ = spec;
    spec_.resample = 0;
    decimationCount_ = decimationCount;
    interpolationCount_ = interpolationCount;
    output_ = output;
    outputLength_ = outputLength;
    ready_ = true;
}

// Leaves the output pointer and the ready flag alone, so the derived stage must set both itself.
void FilterStage::copyHeaderFrom(const FilterStage& upstream)
{
    upstream_ = &upstream;
    spec_ = upstream.spec_;
    spec_.resample = 0;
    decimationCount_ = upstream.decimationCount_;
    interpolationCount_ = upstream.interpolationCount_;
    outputLength_ = upstream.outputLength_;
}

double* FilterStage::allocateOutput(uint32_t length)
{
    ownedOutput_.assign(length, 0.0);
    output_ = ownedOutput_.data();
    outputLength_ = length;
    return ownedOutput_.data();
}
