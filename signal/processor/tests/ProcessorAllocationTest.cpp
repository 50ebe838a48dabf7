/*
 * Checks that processors do not touch the heap while they measure, once they have been started and
 * have run a few blocks. Both tests build a list of processors, give each its own measurement,
 * start them on one shared rig and run warm-up blocks. An allocation counter is then created, and
 * more blocks run under it. The count must be zero and the measurements must hold results, since a
 * processor that did nothing would also allocate nothing. The first test covers free-running
 * kinds, the second those that need a tacho or a second channel.
 */
#include "signal/processor/DataProcessorAps.h"
#include "signal/processor/DataProcessorCeps.h"
#include "signal/processor/DataProcessorDc.h"
#include "signal/processor/DataProcessorFOrbit.h"
#include "signal/processor/DataProcessorFresp.h"
#include "signal/processor/DataProcessorMorav.h"
#include "signal/processor/DataProcessorOctave.h"
#include "signal/processor/DataProcessorOrbit.h"
#include "signal/processor/DataProcessorOrda.h"
#include "signal/processor/DataProcessorPhaseShift.h"
#include "signal/processor/DataProcessorSpec.h"
#include "signal/processor/DataProcessorSpeed.h"
#include "signal/processor/DataProcessorTime.h"
#include "signal/processor/DataProcessorWideband.h"
#include "signal/processor/DataProcessorZelt.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace processor_testing;

// Every kind of the set-up allocates at its Start; a measured block then allocates nothing, also
// when results are computed, averaged and stored.
TEST(ProcessorAllocation, MeasuredBlocksAllocateNothing)
{
    resetInstrument();
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // The sensors are copied, changed and written back, because the kinds below need different
    // quantities: sound pressure for the octave and level kinds on input 1, acceleration for Zelt
    // on input 2. Input 0 keeps its default. This has to happen before the processors are
    // initialised.
    k6200::SensorAC microphone = *unit().acSensor(1);
    microphone.unit = k6200::Unit(k6200::UnitPascal);
    state.setAcSensor(1, microphone);
    k6200::SensorAC accelerometer = *unit().acSensor(2);
    accelerometer.unit = k6200::Unit(k6200::UnitG);
    state.setAcSensor(2, accelerometer);
    // Displacement probes on DC inputs 2 and 3 for the centre line.
    for (int channel = 2; channel < 4; ++channel) {
        k6200::SensorDC probe = *unit().dcSensor(channel);
        probe.unit = k6200::Unit(k6200::UnitMetre, k6200::PrefixMicro);
        // The two probes stand 90 degrees apart, so together they give both coordinates of the
        // shaft position.
        probe.angle = channel == 2 ? 45.0f : 135.0f;
        state.setDcSensor(channel, probe);
    }

    // Owns the processor. The channel is the input to measure, and zoom tells apart the two
    // entries that share the data type Spec.
    struct Entry {
        k6200::DataType type;
        uint8_t channel;
        std::unique_ptr<DataProcessor> processor;
        bool zoom = false;
    };
    std::vector<Entry> entries;
    entries.push_back({ k6200::DataTypeSpec, 0, std::make_unique<DataProcessorSpec>() });
    entries.push_back({ k6200::DataTypeSpec, 0, std::make_unique<DataProcessorSpecZoom>(), true });
    entries.push_back({ k6200::DataTypeTime, 0, std::make_unique<DataProcessorTime>() });
    entries.push_back({ k6200::DataTypeWideband, 0, std::make_unique<DataProcessorWideband>() });
    entries.push_back({ k6200::DataTypeSpeed, 0, std::make_unique<DataProcessorSpeed>() });
    entries.push_back({ k6200::DataTypeDc, 0, std::make_unique<DataProcessorDc>() });
    entries.push_back({ k6200::DataTypeCenterLine, 2, std::make_unique<DataProcessorGaps>() });
    entries.push_back({ k6200::DataTypeOctaveSpectrum, 1, std::make_unique<DataProcessorOctave>() });
    entries.push_back({ k6200::DataTypeSoundLevel, 1, std::make_unique<DataProcessorLevel>() });
    entries.push_back({ k6200::DataTypeEqSoundLevel, 1, std::make_unique<DataProcessorEqLevel>() });
    entries.push_back({ k6200::DataTypeZelt, 2, std::make_unique<DataProcessorZelt>() });

    Rig rig;
    rig.setSignal(0, sine(400.0, 1.0));
    rig.setSignal(1, sine(1000.0, 1.0));
    rig.setSignal(2, sine(5000.0, 1.0));
    rig.setSpeed(25.0);
    rig.start(0);
    // Held by pointer so that a measurement keeps its address when the vector grows, since its
    // processor has already been initialised with it.
    std::vector<std::unique_ptr<Measurement>> measurements;
    std::vector<DataProcessor*> processors;
    uint32_t id = 1;
    for (Entry& entry : entries) {
        SCOPED_TRACE(entry.type);
        auto measurement = std::make_unique<Measurement>(entry.type, id++);
        if (entry.zoom) {
            const uint8_t zoom = 1;
            const uint32_t lines = 400;
            const float span = 400.0f;
            // 400 lines over 400 Hz are 1 Hz apart, and such a resolution needs one second of
            // signal, or four blocks. Results therefore fit into the eight blocks run here.
            measurement->params().setZoomFlag(&zoom);
            measurement->params().setLineCount(&lines);
            measurement->params().setBandFmax(&span);
        } else if (entry.type == k6200::DataTypeSpec) {
            const uint8_t averages = 4;
            const uint8_t overlap = 50;
            measurement->params().setAverageCount(&averages);
            measurement->params().setOverlap(&overlap);
        }
        if (entry.type == k6200::DataTypeWideband) {
            const uint8_t averages = 3;
            // One rig block of 16384 unit samples gives 1024 samples at 4096/s, so a value ends
            // with each block. The third one, which completes the average, falls after the two
            // warm-up blocks and thus under the counter.
            const uint32_t samples = 1024;
            measurement->params().setAverageCount(&averages);
            measurement->params().setSampleCount(&samples);
        }
        if (entry.type == k6200::DataTypeZelt) {
            const uint32_t intervals = 256; // of 64 samples: one block
            measurement->params().setSampleCount(&intervals);
        }
        measurement->params().setChannel1(&entry.channel);
        // The centre line needs a second probe, and its unit has to be a displacement like that of
        // the two DC inputs.
        if (entry.type == k6200::DataTypeCenterLine) {
            const uint8_t second = 3;
            const k6200::Unit micrometre(k6200::UnitMetre, k6200::PrefixMicro);
            measurement->params().setChannel2(&second);
            measurement->params().setUnit(&micrometre);
        }
        measurement->rebind();
        ASSERT_TRUE(initAndStart(*entry.processor, *measurement, rig));
        processors.push_back(entry.processor.get());
        measurements.push_back(std::move(measurement));
    }
    rig.runBlocks(processors, 2);

    // Created only now, so the allocations of set-up and warm-up are not counted.
    testing_support::AllocationCounter allocations;
    rig.runBlocks(processors, 6);
    EXPECT_EQ(allocations.count(), 0);
    for (const auto& measurement : measurements) {
        // Shows that the zero above was reached with results computed, not by idle processors.
        EXPECT_TRUE(measurement->buffer->hasResult) << measurement->params().dataType();
    }
    resetInstrument();
}

// The same for the kinds that follow the shaft, compare two channels or combine inner processors:
// once the order tracker has found its line count, revolutions, averages and merges allocate
// nothing.
TEST(ProcessorAllocation, OrderCrossChannelAndCompositeBlocksAllocateNothing)
{
    resetInstrument();
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    for (int channel = 0; channel < 2; ++channel) {
        k6200::SensorAC probe = *unit().acSensor(channel);
        // The orbit kinds combine the two inputs as directions at right angles, hence 45 and 135
        // degrees.
        probe.angle = channel == 0 ? 45.0f : 135.0f;
        state.setAcSensor(channel, probe);
    }
    // About 25.004 Hz, chosen so that a revolution is exactly 2621 unit samples and the trigger
    // marks can lie on whole samples without drifting from the tacho.
    const double shaft = double { kUnitRate } / 2621;
    struct Entry {
        k6200::DataType type;
        std::unique_ptr<DataProcessor> processor;
    };
    std::vector<Entry> entries;
    entries.push_back({ k6200::DataTypeOrda, std::make_unique<DataProcessorOrda>() });
    entries.push_back({ k6200::DataTypeAps, std::make_unique<DataProcessorAps>() });
    entries.push_back({ k6200::DataTypeFresp, std::make_unique<DataProcessorFresp>() });
    entries.push_back({ k6200::DataTypeCepstrum, std::make_unique<DataProcessorCeps>() });
    entries.push_back({ k6200::DataTypeOrbit, std::make_unique<DataProcessorOrbit>() });
    entries.push_back({ k6200::DataTypeSmax, std::make_unique<DataProcessorSmax>() });
    entries.push_back({ k6200::DataTypePhaseShift, std::make_unique<DataProcessorPhaseShift>() });
    entries.push_back({ k6200::DataTypeFilteredOrbit, std::make_unique<DataProcessorFOrbit>() });
    entries.push_back({ k6200::DataTypeMorav, std::make_unique<DataProcessorMorav>() });

    Rig rig;
    rig.setSignal(0, sine(shaft, 1.0));
    // Half the amplitude and a shifted phase, so the two channels differ and the comparing kinds
    // have something to find.
    rig.setSignal(1, sine(shaft, 0.5, 1.0));
    rig.setTacho(shaft);
    // The tacho triggers: averaged orbits need it.
    unit().workingTrigger.triggerSource = 4;
    std::vector<int64_t> marks;
    // 99 marks reach sample 259479. The ten blocks run below end at 163840, so the marks do not
    // run out during the count.
    for (int64_t k = 1; k < 100; ++k) {
        marks.push_back(k * 2621);
    }
    rig.setTriggers(marks);
    rig.start(4);
    std::vector<std::unique_ptr<Measurement>> measurements;
    std::vector<DataProcessor*> processors;
    uint32_t id = 1;
    const k6200::Unit millimetrePerSecond(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    for (Entry& entry : entries) {
        SCOPED_TRACE(entry.type);
        auto measurement = std::make_unique<Measurement>(entry.type, id++);
        measurement->params().setUnit(&millimetrePerSecond);
        // With two averages per result, averaging takes part in what is tested and not only single
        // records.
        const uint8_t averages = 2;
        measurement->params().setAverageCount(&averages);
        measurement->rebind();
        ASSERT_TRUE(initAndStart(*entry.processor, *measurement, rig));
        processors.push_back(entry.processor.get());
        measurements.push_back(std::move(measurement));
    }
    // Four blocks are 65536 unit samples, or 25 revolutions, for the order tracker to find its
    // line count. Fewer could move its allocations under the counter.
    rig.runBlocks(processors, 4);

    testing_support::AllocationCounter allocations;
    rig.runBlocks(processors, 6);
    EXPECT_EQ(allocations.count(), 0);
    for (const auto& measurement : measurements) {
        // A kind that never got its triggers or its line count would pass the zero count but fail
        // here.
        EXPECT_TRUE(measurement->buffer->hasResult) << measurement->params().dataType();
    }
    resetInstrument();
}
