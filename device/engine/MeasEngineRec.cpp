/*
 * Feeds one unit's decoded blocks to a record processor and ends the loop when that processor
 * reports it is done. The prepare step binds unit, recorder and buffers and settles the signal
 * settings; start then runs the loop, whose hooks start, feed and finish the processor. Failed
 * writes reach the page through WriteErrorFlag in the unit's status.
 */
#include "device/engine/MeasEngineRec.h"

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/measure/RecordTrigger.h"
#include "core/records/ProjectRecorder.h"
#include "core/settings/GlobalSettings.h"
#include "core/stream/InterfaceError.h"
#include "core/util/FrequencyRange.h"
#include "device/engine/RunIndicators.h"
#include "signal/processor/DataProcessor.h"
#include "text/sections/BufferErrorTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/RecordDlgTexts.h"

MeasEngineRec::MeasEngineRec() = default;

MeasEngineRec::MeasEngineRec(FtdiDriver& driver, const UsbUnitTable& units)
    : OrvDevice(driver, units)
{
}

MeasEngineRec::~MeasEngineRec()
{
    // The loop and the notice both use this object, so both must have ended before its members are
    // destroyed.
    StopMeasLoop();
    notice_.join();
}

bool MeasEngineRec::prepare(const RunInputs& inputs, k6200::ProjectRecorder& recorder, int32_t unitIndex,
    k6200::RecordBufferSet* buffers, std::vector<std::wstring>& errors)
{
    // Buffers of an earlier recording are let go first, so a prepare that fails further down does
    // not keep them.
    processor_.releaseBuffers();
    icpCheck_ = true;
    sensorSupplySwitch_ = true;
    setRunInputs(inputs);
    k6200::InstrumentState& instrument = *inputs.instrument;
    k6200::MeasuringUnit* unit = unitIndex < instrument.unitCount() ? instrument.unit(unitIndex) : nullptr;
    if (unit == nullptr) {
        errors.push_back(RecordDlgTexts.Group);
        return false;
    }
    if (!attachUnit(unit)) {
        errors.push_back(L"init");
        return false;
    }
    if (!processor_.attach(&recorder, buffers, &errors)) {
        return false;
    }
    triggerSettings_ = {};
    const k6200::RecorderHeader& header = recorder.getHeader();
    SignalSettings settings = SignalSettings::from(header.settings);
    // With two AC inputs per unit, for example, inputs 2 and 3 are switched off whatever the
    // record's settings ask for.
    for (int c = 0; c < 4; ++c) {
        if (c >= instrument.acChannelsPerUnit()) {
            settings.setAcChannel(c, false);
        }
        if (c >= instrument.dcChannelsPerUnit()) {
            settings.setDcChannel(c, false);
        }
    }
    const GlobalSettings& globals = inputs.settings;
    settings.setCodecHighPassOff(globals.turnOffCodecHipass);
    // The amplitude trigger needs its channel's samples, so that channel is switched on even if
    // the record left it off. This comes after the loop above and before the count below, so the
    // channel also counts towards the limit.
    if (header.trigger.mode == k6200::TriggerAmplitude) {
        if (header.trigger.channel >= instrument.acChannelsPerUnit()) {
            Log::instance().print(0, L"%s: invalid treshold channel", status()->name());
            errors.push_back(MessagesTexts.InvalidThChannel);
            return false;
        }
        settings.setAcChannel(header.trigger.channel, true);
    }
    int acOn = 0;
    for (int c = 0; c < 4; ++c) {
        acOn += settings.acChannel(c) ? 1 : 0;
    }
    // At the ultrasonic rate only one AC channel may be on unless the global setting allows more.
    // One recorded channel plus a trigger on another makes acOn 2 and is refused.
    if (settings.sampleRate() == k6200::ultrasonicRate && !globals.fastMultipleChannels && acOn >= 2) {
        Log::instance().print(0, L"%s: improper freq ranges", status()->name());
        errors.push_back(BufferErrorTexts.texts[ProcessorChannelsOrRanges]);
        return false;
    }
    if (!source()->setSignalSettings(settings)) {
        errors.push_back(BufferErrorTexts.texts[ProcessorChannelsOrRanges]);
        Log::instance().print(0, L"%s: improper signal settings", status()->name());
        return false;
    }
    // Kept only once the source has accepted them.
    signalSettings_ = settings;
    return true;
}

bool MeasEngineRec::start(platform::MessageTarget* target, uint32_t message)
{
    // Reset before the loop starts, because from then on its blocks work on the same processor.
    processor_.resetCounters();
    if (!StartMeasLoop()) {
        return false;
    }
    notice_.start(*this, target, message, std::chrono::milliseconds(0));
    return true;
}

void MeasEngineRec::release()
{
    processor_.releaseBuffers();
}

void MeasEngineRec::onSetup()
{
    settlingBlocks_ = 0;
    // With the codec's high-pass off, the settling lasts as many blocks as fill 7 seconds;
    // otherwise there is none.
    if (source()->pendingSettings().codecHighPassOff()) {
        settlingBlocks_ = static_cast<uint32_t>(blocksForSeconds(7.0));
    }
    processor_.setRealTime(!source()->isSimulated());
    processor_.start(source()->format(), decoded(), sampleStream().block() + sampleStream().decoder().headOffset());
}

void MeasEngineRec::onBlock()
{
    processor_.processBlock();
    // A write error is looked at only once the processor is done, and the flag is set before the
    // loop is told to end.
    if (processor_.isDone()) {
        // The page tells the user when the run has ended, as it tells a disc without room.
        if (processor_.getWriteError() != InterfaceError::NoError) {
            status()->setFurtherFlag(WriteErrorFlag, true);
        }
        terminate(false);
    }
}

void MeasEngineRec::onLoopEnd()
{
    if (!processor_.finish()) {
        Log::instance().print(0, L"%s: record tail not written", status()->name());
        status()->setFurtherFlag(WriteErrorFlag, true);
    }
}
