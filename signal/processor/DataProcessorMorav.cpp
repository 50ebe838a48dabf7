/*
 * Runs up to four inner measurements and condenses them into one fault record. initKind creates
 * the inner processors on the parts of the expert's buffer, and processBlock drives them until the
 * overall values and the spectrum are complete. computeResult then reads the parts one after
 * another, splits the spectrum's energy into faults, stores the record and rearms the inner
 * processors for the next round. The 1x vector keeps running beside this and is not waited for.
 */
#include "signal/processor/DataProcessorMorav.h"

#include "core/buffer/DataBufferMorav.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/result/ResultStatus.h"
#include "signal/detect/BandEnergy.h"
#include "signal/filter/FilterBank.h"
#include "signal/morav/MoravRules.h"
#include "signal/processor/DataProcessorAps.h"
#include "signal/processor/DataProcessorSpec.h"
#include "signal/processor/DataProcessorWideband.h"
#include "signal/processor/OnlineCellProvider.h"

#include <algorithm>
#include <cmath>
#include <mutex>

bool DataProcessorMorav::initKind(
    k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors, std::vector<std::wstring>& warnings)
{
    inners_.clear();
    // These pointers refer to objects owned by inners_, so they are reset together with it.
    velocity_ = acceleration_ = spectrum_ = oneTimes_ = nullptr;
    morav_ = dynamic_cast<k6200::DataBufferMorav*>(target);
    if (morav_ == nullptr) {
        return false;
    }
    morav_->prepareRun();
    using Part = k6200::DataBufferMorav::Part;
    // Hands ownership to inners_ and returns a plain pointer. The pointer stays valid while the
    // vector grows, because the vector moves only the unique_ptrs and not the processors.
    auto add = [this](std::unique_ptr<DataProcessor> inner) {
        inners_.push_back(std::move(inner));
        return inners_.back().get();
    };
    {
        // Without an acceleration sensor the expert goes on without the acceleration value; its
        // refusal is not the user's concern.
        auto inner = std::make_unique<DataProcessorWideband>();
        int32_t ignoredStatus = 0;
        std::vector<std::wstring> ignoredErrors;
        std::vector<std::wstring> ignoredWarnings;
        // Only on success does acceleration_ become non-null, and processBlock and computeResult
        // use that as the sign that the value exists.
        if (inner->Init(&morav_->parts.buffer(Part::HighBand), runInputs, ignoredStatus, ignoredErrors, ignoredWarnings)) {
            acceleration_ = add(std::move(inner));
        }
    }
    auto velocity = std::make_unique<DataProcessorWideband>();
    if (!velocity->Init(&morav_->parts.buffer(Part::LowBand), runInputs, status, errors, warnings)) {
        return false;
    }
    velocity_ = add(std::move(velocity));
    auto spectrum = std::make_unique<DataProcessorSpec>();
    if (!spectrum->Init(&morav_->parts.buffer(Part::Spectrum), runInputs, status, errors, warnings)) {
        return false;
    }
    spectrum_ = add(std::move(spectrum));
    auto oneTimes = std::make_unique<DataProcessorAps>();
    if (!oneTimes->Init(&morav_->parts.buffer(Part::OneTimes), runInputs, status, errors, warnings)) {
        return false;
    }
    oneTimes_ = add(std::move(oneTimes));

    const k6200::MeasParams& spectrumParams = morav_->parts.buffer(Part::Spectrum).nodeParams();
    // These three describe the spectrum's line grid; computeResult needs them to turn a speed into
    // bands of lines.
    bandwidthFactor_ = spectrumParams.getWindowBandwidthFactor();
    zoomStart_ = spectrumParams.getZoomStart();
    resolution_ = spectrumParams.getResolution();
    // The result lasts as long as the spectrum takes.
    setupCountdown(*morav_, spectrumParams.getSignalRate());
    return true;
}

bool DataProcessorMorav::setup(int argument)
{
    // A new run starts with an empty record, so nothing from the previous run shows before the
    // first result.
    record_ = MoravRecord {};
    if (velocity_ == nullptr || !startInners(argument)) {
        return false;
    }
    trigger.setup(filterBank->freeRun(), 0, 0);
    done = true;
    return true;
}

uint32_t DataProcessorMorav::sampleCount() const
{
    // Progress is reported from the spectrum alone, the same part that sets the countdown.
    return spectrum_ != nullptr ? spectrum_->sampleCount() : 0;
}

void DataProcessorMorav::processBlock()
{
    if (setupFailed()) {
        return;
    }
    // The 1x vector runs on its own pace and restarts at once after each result.
    oneTimes_->processBlock();
    oneTimes_->rearm();
    // The check comes after the 1x vector has run, so that one goes on while the expert itself is
    // idle.
    if (done) {
        return;
    }
    // Starting from true lets a missing acceleration value count as complete.
    bool complete = true;
    if (acceleration_ != nullptr) {
        acceleration_->processBlock();
        complete = acceleration_->isComplete();
    }
    velocity_->processBlock();
    // Completeness is only gathered here. Each part is still driven in every block, whether or not
    // another one has finished.
    complete = velocity_->isComplete() && complete;
    spectrum_->processBlock();
    if (complete && spectrum_->isComplete()) {
        computeResult();
    }
}

void DataProcessorMorav::computeResult()
{
    using Part = k6200::DataBufferMorav::Part;
    done = true;
    const double speed = header.speed;
    // The speed is in revolutions per second, so 25 gives 1500 rpm for the limit curves.
    const double rpm = speed * 60.0;
    {
        // Each part is locked in a scope of its own, and the expert's buffer is locked only after
        // the last of them, so this method holds no two of these locks at once.
        auto& velocity = static_cast<k6200::DataBufferStatic&>(morav_->parts.buffer(Part::LowBand));
        std::lock_guard lock(velocity);
        if (velocity.hasResult) {
            record_.value1 = velocity.value;
            velocity.lastSpeed = speed;
            header.isoMachineClass = velocity.header.isoMachineClass;
            header.isoZone = velocity.header.isoZone;
            header.isoZoneLimit = velocity.header.isoZoneLimit;
        } else {
            // With an overall value of zero, faultValue below limits each fault to zero as well.
            record_.value1 = 0.0;
            header.isoZone = 0;
        }
    }
    record_.limit1 = moravLimit(MoravCurve::Velocity, rpm);
    MoravFaults faults;
    {
        auto& spectrum = static_cast<k6200::DataBufferSpec&>(morav_->parts.buffer(Part::Spectrum));
        std::lock_guard lock(spectrum);
        if (spectrum.hasResult) {
            spectrum.lastSpeed = speed;
            // Below one revolution per second, that is 60 rpm, the spectrum is not split into
            // faults and the status says so.
            if (speed >= 1.0) {
                BandEnergy energy;
                energy.init(spectrum.amplitude.data(), static_cast<int>(spectrum.header.dataLength), bandwidthFactor_,
                    zoomStart_, resolution_);
                const BandEnergy::Profile profile = energy.profile(speed);
                faults = moravFaultEnergies(profile.first, profile.second, profile.thirdToSeventh, profile.total);
            } else {
                header.status |= ResultStatus::LowSpeed;
            }
        }
    }
    // Each fault as an RMS value, never above the velocity overall.
    auto faultValue = [this](double energy) { return std::min(std::sqrt(energy), record_.value1); };
    record_.unbalance = faultValue(faults.unbalance);
    record_.misalignment = faultValue(faults.misalignment);
    record_.looseness = faultValue(faults.looseness);
    record_.other = faultValue(faults.other);
    // Zero remains when there is no acceleration processor or it has no result.
    record_.value2 = 0.0;
    if (acceleration_ != nullptr) {
        auto& acceleration = static_cast<k6200::DataBufferStatic&>(morav_->parts.buffer(Part::HighBand));
        std::lock_guard lock(acceleration);
        if (acceleration.hasResult) {
            acceleration.lastSpeed = speed;
            record_.value2 = acceleration.value;
        }
    }
    record_.limit2 = moravLimit(MoravCurve::Acceleration, rpm);
    {
        k6200::DataBuffer& oneTimes = morav_->parts.buffer(Part::OneTimes);
        std::lock_guard lock(oneTimes);
        if (oneTimes.hasResult) {
            oneTimes.lastSpeed = speed;
            // From four trend rows on, the three instability flags are withdrawn. This has to
            // happen before the header is stored below.
            if (oneTimes.liveTrend != nullptr && oneTimes.liveTrend->rowCount() > 3) {
                header.status &= ~(ResultStatus::UnstableAmplitude | ResultStatus::UnstablePhase
                    | ResultStatus::UnstableSpeed);
            }
        }
    }
    record_.computeBars();
    applyChannelFlags();
    header.averages = 1;
    {
        std::lock_guard lock(*morav_);
        record_.write(morav_->block);
        morav_->storeResult(header, true);
        if (onlineCell != nullptr && morav_->processorData.size() >= 6) {
            // The order differs from the record's numbering: acceleration comes first, then
            // velocity, then the four faults, six values in all as valueCount reports.
            const double values[] = { record_.value2, record_.value1, record_.unbalance, record_.misalignment,
                record_.looseness, record_.other };
            std::copy(std::begin(values), std::end(values), morav_->processorData.begin());
        }
    }
    if (onlineCell != nullptr) {
        onlineCell->save();
    }
    trigger.reset();
    // Rearming comes last, after the parts' results have been read and the record has been stored.
    for (const auto& inner : inners_) {
        inner->rearm();
    }
}
