/*
 * Feeds synthetic signals through the real processors and opens each finished result in the graph
 * the factory picks for it. Every test follows one path: set up the instrument and the
 * measurement, start the processors on a rig, run blocks until they are complete, then open the
 * graph and try its cursor or zoom. The instrument state is shared by the process, so the fixture
 * resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <numbers>

#include "core/buffer/DataBufferOctave.h"
#include "graph/CGraphCepstrum.h"
#include "graph/CGraphFresp.h"
#include "graph/CGraphOctave.h"
#include "graph/CGraphOrbit.h"
#include "graph/CGraphStaticFOrbit.h"
#include "graph/CGraphStaticOrda.h"
#include "graph/GraphFactory.h"
#include "graph/tests/GraphTestApplication.h"
#include "signal/processor/DataProcessorCeps.h"
#include "signal/processor/DataProcessorFOrbit.h"
#include "signal/processor/DataProcessorFresp.h"
#include "signal/processor/DataProcessorOctave.h"
#include "signal/processor/DataProcessorOrbit.h"
#include "signal/processor/DataProcessorOrda.h"
#include "signal/processor/tests/ProcessorFixture.h"

// Results measured by the real processors from synthetic unit blocks open in their graphs.

using namespace processor_testing;

namespace {

constexpr double pi = std::numbers::pi;
// The rig's tacho runs on whole samples: 2621 samples a revolution.
constexpr int64_t period = 2621;
// Revolutions per second. With a whole number of samples in a revolution, the phase of the orders
// does not drift against the trigger marks.
constexpr double shaft = double { kUnitRate } / period;

Signal orders(double amplitude, double phase)
{
    return [=](int64_t n) {
        return amplitude * std::cos(2.0 * pi * static_cast<double>(n) / period + phase)
            + 0.3 * amplitude * std::cos(4.0 * pi * static_cast<double>(n) / period);
    };
}

// Puts a trigger mark at the end of each of 400 revolutions, at samples 2621, 5242 and so on, in
// step with the tacho speed.
void tachoTrigger(Rig& rig)
{
    rig.setTacho(shaft);
    std::vector<int64_t> marks;
    for (int64_t k = 1; k <= 400; ++k)
        marks.push_back(k * period);
    rig.setTriggers(marks);
}

struct ProcessedResultsTest : ::testing::Test {
    QWidget* page;

    ProcessedResultsTest()
    {
        graphTestApplication();
        resetInstrument();
        page = new QWidget;
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(600, 400);
        page->show();
    }
    // The graphs are locals of the test body, so they are gone by the time their page is deleted.
    ~ProcessedResultsTest() override
    {
        delete page;
        resetInstrument();
    }

    // The factory's graph for the measurement, shown with its result.
    std::unique_ptr<CGraph> open(Measurement& m)
    {
        GraphFactory factory;
        registerGraphKinds(factory);
        std::unique_ptr<CGraph> graph = factory.create(m.params().dataType(), false);
        // ASSERT needs a function that returns void, so a missing graph is reported here and
        // handed back as null.
        EXPECT_TRUE(graph);
        if (!graph)
            return graph;
        graph->Attach(page, m.buffer.get());
        graph->showAt(QRect(0, 0, 600, 400), 0);
        graph->refresh();
        return graph;
    }

    // The sensors measure in mm/s: a measurement in it takes the samples as they are.
    static void measureVelocity(Measurement& m)
    {
        const k6200::Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
        m.params().setUnit(&velocity);
        // The buffer was bound to the old parameters, so it has to be bound again after the unit
        // changes.
        m.rebind();
    }

    // Turns the two probes 90 degrees apart, at 45 and 135, as the two axes of an orbit. Each
    // sensor is copied, changed and written back through the state's setter.
    static void setProbeAngles()
    {
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        for (int c = 0; c < 2; ++c) {
            k6200::SensorAC sensor = *unit().acSensor(c);
            sensor.angle = c == 0 ? 45.0f : 135.0f;
            state.setAcSensor(c, sensor);
        }
    }
};

} // namespace

TEST_F(ProcessedResultsTest, Orbit)
{
    setProbeAngles();
    Measurement m(k6200::DataTypeOrbit);
    measureVelocity(m);
    Rig rig;
    // Equal frequencies a quarter period apart with amplitudes 3 and 2 trace an ellipse, so the
    // orbit has a real extent in both directions.
    rig.setSignal(0, sine(25.0, 3.0));
    rig.setSignal(1, sine(25.0, 2.0, pi / 2));
    rig.start(0);
    DataProcessorOrbit processor;
    ASSERT_TRUE(initAndStart(processor, m, rig));
    rig.settle(2);
    ASSERT_TRUE(rig.runUntilComplete(processor, 8));
    auto graph = open(m);
    // A cast to a reference throws if the factory chose another class, which fails the test.
    auto& orbit = dynamic_cast<CGraphOrbit&>(*graph);
    EXPECT_TRUE(orbit.canZoomInX());
    EXPECT_TRUE(orbit.cursorRightKey(1));
}

TEST_F(ProcessedResultsTest, OrdersAndFilteredOrbit)
{
    unit().workingTrigger.triggerSource = 4;
    setProbeAngles();
    Measurement orders1(k6200::DataTypeOrda);
    Measurement filtered(k6200::DataTypeFilteredOrbit);
    Rig rig;
    rig.setSignal(0, orders(2.0, 0.5));
    rig.setSignal(1, orders(1.0, -1.0));
    tachoTrigger(rig);
    rig.start(4);
    DataProcessorOrda orda;
    DataProcessorFOrbit forbit;
    ASSERT_TRUE(initAndStart(orda, orders1, rig));
    ASSERT_TRUE(initAndStart(forbit, filtered, rig));
    rig.settle(1);
    // Both processors get the same blocks, as in a shared run. The limit of 32 turns a processor
    // that never completes into a failed ASSERT.
    for (int i = 0; i < 32 && !(orda.isComplete() && forbit.isComplete()); ++i)
        rig.runBlock({ &orda, &forbit });
    ASSERT_TRUE(orda.isComplete() && forbit.isComplete());

    auto ordersGraph = open(orders1);
    EXPECT_TRUE(dynamic_cast<CGraphStaticOrda*>(ordersGraph.get()));
    EXPECT_TRUE(ordersGraph->canMoveCursor());
    auto orbitGraph = open(filtered);
    auto& orbit = dynamic_cast<CGraphStaticFOrbit&>(*orbitGraph);
    EXPECT_EQ(orbit.orbitPointCount(), 1025) << "the result's speed turns the orders into an orbit";
}

// Three processors share one rig and its two channels. Channel 0 carries 1000 Hz at 1.0 and 50 Hz
// at 0.5; channel 1 carries only 50 Hz at 2.0, delayed by 32 samples. At 50 Hz the second channel
// is thus 2.0 / 0.5 = 4 times the first, which gives the frequency response a definite gain and
// phase there.
TEST_F(ProcessedResultsTest, OctaveAndCepstrumAndFrequencyResponse)
{
    Measurement octave(k6200::DataTypeOctaveSpectrum);
    // Written before measureVelocity, whose rebind then takes in both the resolution and the unit.
    octave.params().params<k6200::OctaveParams>()->resolution = 1;
    measureVelocity(octave);
    Measurement ceps(k6200::DataTypeCepstrum);
    Measurement fresp(k6200::DataTypeFresp);
    Rig rig;
    rig.setSignal(0, [](int64_t n) {
        return std::sin(2.0 * pi * 1000.0 * n / kUnitRate) + 0.5 * std::sin(2.0 * pi * 50.0 * n / kUnitRate);
    });
    rig.setSignal(1, [](int64_t n) { return 2.0 * std::sin(2.0 * pi * 50.0 * (n - 32) / kUnitRate); });
    rig.start(0);
    DataProcessorOctave octaveProcessor;
    DataProcessorCeps cepsProcessor;
    DataProcessorFresp frespProcessor;
    ASSERT_TRUE(initAndStart(octaveProcessor, octave, rig));
    ASSERT_TRUE(initAndStart(cepsProcessor, ceps, rig));
    ASSERT_TRUE(initAndStart(frespProcessor, fresp, rig));
    rig.settle(3);
    for (int i = 0;
         i < 32 && !(octaveProcessor.isComplete() && cepsProcessor.isComplete() && frespProcessor.isComplete()); ++i)
        rig.runBlock({ &octaveProcessor, &cepsProcessor, &frespProcessor });
    ASSERT_TRUE(octaveProcessor.isComplete() && cepsProcessor.isComplete() && frespProcessor.isComplete());

    auto octaveGraph = open(octave);
    auto& bands = dynamic_cast<CGraphOctave&>(*octaveGraph);
    // The last index equals the number of bands and not one less, so the cursor has one position
    // more than the result has bands.
    EXPECT_EQ(bands.lastCursorIndex(), static_cast<int>(octave.buffer->header.dataLength));
    EXPECT_TRUE(bands.cursorRightKey(1));
    auto cepsGraph = open(ceps);
    EXPECT_TRUE(dynamic_cast<CGraphCepstrum&>(*cepsGraph).canZoomY());
    auto frespGraph = open(fresp);
    EXPECT_TRUE(dynamic_cast<CGraphFresp&>(*frespGraph).canMoveCursor());
}
