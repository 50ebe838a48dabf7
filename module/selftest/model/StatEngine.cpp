/*
 * Runs a status loop on a thread of its own and exchanges copies with the page under two locks.
 * The page leaves an output request at any time; run() compares it with the one last sent after
 * each reply and passes on a difference.
 */
#include "module/selftest/model/StatEngine.h"

#include "core/instrument/InstrumentState.h"
#include "device/usb/SignalSourceHw.h"

namespace {

bool sameRequest(const StroboOutput& a, const StroboOutput& b)
{
    return a.tacho == b.tacho && a.hertz == b.hertz;
}

} // namespace

StatEngine::StatEngine(FtdiDriver& driver, const UsbUnitTable& units)
    : driver_(driver)
    , units_(units)
{
}

StatEngine::~StatEngine()
{
    // Stops the thread while the members that run() uses still exist.
    stopAndWait();
}

void StatEngine::setOutput(const StroboOutput& output)
{
    std::lock_guard guard(outputLock_);
    output_ = output;
}

StroboOutput StatEngine::output() const
{
    std::lock_guard guard(outputLock_);
    return output_;
}

StatusValues StatEngine::values() const
{
    std::lock_guard guard(valuesLock_);
    return values_;
}

bool StatEngine::startOnFirstUnit()
{
    // Past this check no worker runs, so unit_ can be set without a lock.
    if (isAlive()) {
        return false;
    }
    {
        std::lock_guard guard(valuesLock_);
        values_ = {};
    }
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    unit_ = state.unitCount() > 0 ? state.unit(0) : nullptr;
    return start();
}

void StatEngine::run()
{
    SignalSourceHw source(driver_, units_);
    if (unit_ != nullptr) {
        source.attach(unit_);
    }
    if (!source.connect()) {
        return;
    }
    // Holds what the unit was last told, so that an unchanged request is not sent again after
    // every reply.
    StroboOutput sent = output();
    if (!source.startOutput(sent.tacho, static_cast<float>(sent.hertz))) {
        source.disconnect();
        return;
    }
    int32_t readings = 0;
    while (keepRunning()) {
        StatusValues read;
        if (!source.readOutputValues(
                read.periodCount, read.batteryWord, read.temperatureWord1, read.temperatureWord2)) {
            break;
        }
        read.readings = ++readings;
        {
            std::lock_guard guard(valuesLock_);
            values_ = read;
        }
        const StroboOutput wanted = output();
        if (!sameRequest(wanted, sent)) {
            if (!source.setOutputQuiet(wanted.tacho, static_cast<float>(wanted.hertz))) {
                source.disconnect();
                return;
            }
            sent = wanted;
        }
    }
    // Reached on a stop request and on a failed read alike, so both end the output before the
    // source disconnects.
    source.stopOutput();
    source.disconnect();
}
