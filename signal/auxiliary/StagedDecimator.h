#pragma once

#include <cstdint>
#include <vector>

#include "signal/filter/AntiAliasFir.h"

// Halves a source buffer's rate n times, each stage reading the one before; the stages keep their
// filter state and phase from call to call.
class StagedDecimator {
public:
    // The source (not owned) holds length samples for every process().
    void init(const double* source, int32_t length, int32_t stages);
    void process();
    void release();

    // The last stage's output; the source itself without stages.
    const double* output() const { return output_; }
    int32_t outputLength() const { return outputLength_; }

private:
    struct Stage {
        AntiAliasFir fir;
        int32_t phase = 0;
        const double* source = nullptr;
        std::vector<double> output;
        int32_t length = 0;
        int32_t outputLength = 0;
    };
    std::vector<Stage> stages_;
    const double* output_ = nullptr;
    int32_t outputLength_ = 0;
};
