/*
 * Designs one filter section from a coefficient record and runs it on each block. Both designs
 * first reset the section to pass its input on, then look up a record by scaled cutoff, and only a
 * complete record gives the section its own output buffer and makes it ready. Readers can
 * therefore use the output whether or not the design succeeded.
 */
#include "signal/filter/IirSection.h"

#include "core/log/Log.h"
#include "core/util/Printf.h"
#include "platform/WideText.h"

#include <algorithm>

namespace {

constexpr float designRate = 65536.0f;

Log& logOf(const FilterEnvironment& environment)
{
    return environment.log != nullptr ? *environment.log : Log::instance();
}

// Designs are detail entries of the log (level 1).
void logDesign(const FilterEnvironment& environment, const std::string& head,
    const std::optional<CoefficientRecord>& record, bool ready)
{
    if (!Log::isLevelEnabled(1)) {
        return;
    }
    // The record is dereferenced only when ready, which build sets only after it has been given a
    // record.
    logOf(environment)
        .print(1, L"%s", platform::fromUtf8(head + (ready ? CoefficientFile::dump(*record) : std::string("not used"))));
}

} // namespace

std::optional<CoefficientRecord> IirSection::lookUp(const FilterEnvironment& environment, const char* file, float fc)
{
    const auto path = environment.coefficientFolder / file;
    auto record = CoefficientFile::lookup(path, fc, true);
    // The taps go into the cascade here already; build adds only the gains, the cutoff and the
    // buffer.
    if (!record || !cascade_.setTaps(record->taps.data(), 5)) {
        lacksCoefficients_ = true;
        logOf(environment).print(0, L"coefficient file %s missing or damaged", platform::fromUtf8(path.string()));
        return std::nullopt;
    }
    return record;
}

bool IirSection::build(const std::optional<CoefficientRecord>& record)
{
    if (!record) {
        return false;
    }
    inputGain_ = record->inputGain;
    outputGain_ = record->outputGain;
    usedCutoff_ = record->cutoff;
    allocateOutput(upstream_->outputLength());
    ready_ = true;
    return true;
}

void IirSection::startDesign(const FilterStage& upstream)
{
    // Release clears the output pointer, so it must run before the input is handed on below.
    release();
    copyHeaderFrom(upstream);
    // Until a design succeeds the section hands on its input, so whoever reads it gets the signal.
    output_ = upstream.output();
}

bool IirSection::designLowPass(const FilterStage& upstream, float f2, const FilterEnvironment& environment)
{
    startDesign(upstream);
    spec_.activeLowPass() = f2;
    const float fsc = static_cast<float>(spec_.activeRate());
    // The file is indexed at the design rate: 1000 Hz at a rate of 16384 is looked up as 4000 Hz.
    const float fc = f2 * (designRate / fsc);
    std::optional<CoefficientRecord> record;
    // A cutoff of zero or one too close to the rate means no filter is wanted, so
    // lacksCoefficients_ stays false.
    if (f2 > 0.0f && fsc / f2 > 2.5f) {
        record = lookUp(environment, CoefficientFile::lowPassFile, fc);
        build(record);
    }
    logDesign(environment,
        printfText("\n\nLOPASS FILTER: f2=%g;fsc=%g;fc=f2*(65536/fsc)=%g;fc_used=%g\n", f2, fsc, fc,
            ready_ ? usedCutoff_ : 0.0f),
        record, ready_);
    return ready_;
}

bool IirSection::designHighPass(const FilterStage& upstream, float f1, int32_t order, const IntegrationFactors& factors,
    const FilterEnvironment& environment)
{
    startDesign(upstream);
    // A zero cutoff ends the design only for the plain high-pass; with integration the lookup
    // still takes place.
    if (f1 == 0.0f && order == 0) {
        return false;
    }
    spec_.activeHighPass() = f1;
    spec_.activeIntegration() = order;
    const float fsc = static_cast<float>(spec_.activeRate());
    const char* file = CoefficientFile::highPassFile(order);
    if (file == nullptr) {
        return false;
    }
    const float fc = f1 * (designRate / fsc);
    const auto record = lookUp(environment, file, fc);
    build(record);
    logDesign(environment,
        printfText("\n\nHIPASS FILTER (I=%d): f1=%g;fsc=%g;fc=f1*(65536/fsc)=%g;fc_used=%g\n", order, f1, fsc, fc,
            ready_ ? usedCutoff_ : 0.0f),
        record, ready_);
    // At a rate of 16384 the ratio is 4, so single integration scales the gain by 4 and double by
    // 16, besides the stream's factor.
    const double rateRatio = designRate / fsc;
    if (ready_ && order == 1) {
        outputGain_ *= factors.single * rateRatio;
    } else if (ready_ && order == 2) {
        outputGain_ *= factors.doubled * rateRatio * rateRatio;
    }
    return ready_;
}

void IirSection::process()
{
    if (ready_) {
        cascade_.process(upstream_->output(), ownOutput(), outputLength_, inputGain_, outputGain_);
    }
}

// The lane points at this section's own cascade and buffers, so a new design or a release makes it
// stale.
BiquadCascade::Lane IirSection::lane()
{
    return { &cascade_, upstream_->output(), ownOutput(), inputGain_, outputGain_ };
}

void IirSection::release()
{
    FilterStage::release();
    cascade_ = BiquadCascade();
    inputGain_ = 1.0;
    outputGain_ = 1.0;
    usedCutoff_ = 0.0f;
    lacksCoefficients_ = false;
}
