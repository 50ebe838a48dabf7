/*
 * Feeds one band-limited sample at a time to an order tracker and averages the speed and complex
 * orders of each complete window. setupTracking must succeed before track, which reads through the
 * binding it obtains. track hands a complete window to the derived class's computeResult, for
 * which the other helpers are meant. averageSpeed sets done and afterTrackedResult acts on it, so
 * they belong in that order.
 */
#include "signal/processor/RevolutionProcessor.h"

#include "core/buffer/DataBuffer.h"
#include "core/instrument/MeasuringUnit.h"
#include "core/log/Log.h"
#include "core/measure/SensorTacho.h"
#include "core/result/ResultStatus.h"
#include "core/units/UnitConversion.h"
#include "signal/filter/FilterBank.h"

void RevolutionProcessor::releaseBuffers()
{
    tracker_.init(0.0, 0.0, 0, 1.0, 0.0, 0.0);
    vectors_.release();
    speedAverager_.init(0, 1, SpectrumAverager::Linear, false);
}

bool RevolutionProcessor::setupTracking(
    int32_t revolutions, double fixedFrequency, uint32_t vectors, uint32_t spectrumAveraging)
{
    const int32_t rate = filterBank->sourceRate();
    FilterSpec request;
    request.channel = channels[0];
    request.rate = rate;
    request.lowPass = eighthOfRange(rate);
    request.highPass = 0.0f;
    // The signal stays unintegrated here; orderAt integrates each averaged order at its own omega.
    request.integration = 0;
    request.resample = 1;
    if (request.lowPass <= 0.0f || !filterBank->request(request, nullptr, binding_)) {
        return false;
    }
    const k6200::SensorTacho* tacho = unit != nullptr ? unit->speedSensor() : nullptr;
    // Without a speed sensor the default record supplies the lowest speed the tracker must cover.
    const double minimumSpeed = (tacho != nullptr ? *tacho : k6200::SensorTacho::defaultRecord()).minimumSpeed;
    if (!tracker_.init(rate, request.lowPass, revolutions, factor[0], fixedFrequency, minimumSpeed)) {
        Log::instance().print(0,
            L"DataProcessor %d: no order tracking of %d revolutions at %d samples/s down to %g Hz (limit %lld MB)",
            header.nodeId, revolutions, rate, minimumSpeed, OrderTracker::maximumBufferBytes >> 20);
        return false;
    }
    // A definition without an average count gives a single, unaveraged result.
    const uint8_t* averages = definition().getAverageCount();
    const int32_t count = averages != nullptr ? *averages : 1;
    // The averaging type is copied: the loop never reads the definition while the user edits it.
    spectrumAveraging_ = spectrumAveraging;
    vectors_.init(vectors, count, runInputs.settings.phaseStabilityCoef, &spectrumAveraging_);
    speedAverager_.init(1, count, SpectrumAverager::Linear, false);
    trigger.setup(firedAtStart(), 0, 0);
    done = true;
    return true;
}

// Samples before the gate opens are dropped.
void RevolutionProcessor::track(bool startMark)
{
    const uint32_t i = binding_->cursor->outputIndex();
    const double sample = binding_->firstOutput[i];
    const bool tacho = binding_->tachoMarks[i] != 0;
    if (!trigger.fired()) {
        // The sample that opens the gate is the first the tracker sees; its answer cannot matter.
        if (trigger.update(binding_->triggerMarks[i])) {
            tracker_.addSample(sample, tacho, startMark);
        }
        return;
    }
    switch (tracker_.addSample(sample, tacho, startMark)) {
    case OrderTracker::NewSpectrum:
        computeResult();
        break;
    case OrderTracker::SpeedTooHigh:
        publishResult(target_, ResultStatus::HighSpeed);
        // Both averages restart together, because done is judged by the speed averager's count
        // alone and has to hold for the vectors too.
        vectors_.restart();
        speedAverager_.restart();
        break;
    case OrderTracker::SpeedTooLow:
        publishResult(target_, ResultStatus::LowSpeed);
        vectors_.restart();
        speedAverager_.restart();
        break;
    case OrderTracker::Nothing:
        break;
    }
}

void RevolutionProcessor::averageSpeed()
{
    header.speed = tracker_.speed();
    speedAverager_.averageLinear(&header.speed);
    header.averages = static_cast<uint8_t>(speedAverager_.count());
    // With 4 averages done stays false until the count reaches 4.
    done = speedAverager_.mode() != SpectrumAverager::Exponential && speedAverager_.count() >= speedAverager_.averages();
}

// Averages the real and imaginary parts first and integrates the resulting amplitude and phase
// afterwards, so the averager only holds unintegrated values.
void RevolutionProcessor::orderAt(uint32_t index, int32_t line, double omega, double& amplitude, double& phase)
{
    vectors_.add(index, tracker_.lineRe(line), tracker_.lineIm(line), amplitude, phase);
    k6200::integrateByOmega(amplitude, phase, omega, integrationSteps[0]);
}

// Call it once per result, after the orderAt calls, because it moves the vector averager on and
// resets the tracker whose lines they read.
void RevolutionProcessor::afterTrackedResult()
{
    vectors_.next();
    tracker_.reset();
    if (done) {
        newResult = true;
    } else if (rearmsTrigger()) {
        trigger.reset();
    }
}
