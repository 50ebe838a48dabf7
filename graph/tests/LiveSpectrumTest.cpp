/*
 * Runs a whole measurement, from an emulated unit through the engine into a spectrum buffer, while
 * a graph container is refreshed by hand in place of its timer. The buffer is the meeting point:
 * the engine stores averaging steps in it and the graph picks them up, both under its lock. The
 * setup goes in order: open the engine, add the buffer, prepare, start. At the end the devices are
 * stopped and the run is waited for before anything is freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "device/engine/MeasEngine.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/CGraphSpectrum.h"
#include "graph/CGraphWnd.h"
#include "graph/GraphFactory.h"
#include "graph/tests/GraphTestApplication.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/EmulatedUnit.h"
#include "testing/WaitUntil.h"

using processor_testing::Measurement;
using testing_support::waitUntil;

// The emulated unit measured through the engine fills a spectrum while the container's page timer
// refreshes its graph: each new averaging step reaches the graph, read under the buffer's lock.
TEST(LiveSpectrumTest, TheGraphFollowsTheMeasurementWhileTheEngineRuns)
{
    graphTestApplication();
    registerGraphKinds(GraphFactory::instance());
    processor_testing::InstrumentReset instrument;
    testing_support::EmulatedUnitDriver driver;
    driver.add("EMU0001");
    UsbUnitTable table;
    table.set(0, "EMU0001");

    Measurement spectrum(k6200::DataTypeSpec, 81);
    // Twelve averages leave time for two different steps to be seen before the run completes.
    const uint8_t averages = 12;
    spectrum.params().setAverageCount(&averages);
    spectrum.rebind();

    CGraphWnd wnd(nullptr);
    wnd.setAttribute(Qt::WA_DontShowOnScreen);
    wnd.resize(600, 300);
    wnd.show();
    ASSERT_TRUE(wnd.addBufferGraph(spectrum.buffer.get()));
    auto* graph = dynamic_cast<CGraphSpectrum*>(wnd.selectedGraph());
    ASSERT_NE(graph, nullptr);

    MeasEngine engine(nullptr, driver, table);
    engine.filterEnvironment() = filter_test::committedEnvironment();
    std::vector<std::wstring> errors;
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    engine.setUnitsTriggerMode(0);
    engine.setUnitsStopMode(0);
    std::vector<std::wstring> warnings;
    int32_t status = -1;
    ASSERT_TRUE(engine.addBuffer(spectrum.buffer.get(), status, errors, warnings))
        << status << " " << (errors.empty() ? std::string() : std::string(errors[0].begin(), errors[0].end()));
    ASSERT_TRUE(engine.prepare(errors));
    ASSERT_TRUE(engine.start());

    // The page timer: refresh until two different averaging steps were shown while running.
    k6200::DataBuffer& buffer = *spectrum.buffer;
    int updates = 0;
    int lastShownAverages = -1;
    const bool followed = waitUntil([&] {
        // Refreshed before the lock is taken, because the graph takes the buffer's lock itself
        // while reading.
        wnd.refresh();
        std::lock_guard lock(buffer);
        // A cleared changed flag means the graph has taken the latest result. If a new step is
        // stored between the refresh and the lock, the flag is set and the step waits for the next
        // round.
        if (buffer.hasResult && !buffer.changed && buffer.currentHeader->averages != lastShownAverages) {
            lastShownAverages = buffer.currentHeader->averages;
            ++updates;
        }
        // Also ends when the engine stops, so followed can be true with fewer than two updates;
        // hence the separate checks below.
        return updates >= 2 || !engine.isRunning();
    });
    // Sampled before the stop, after which it would tell nothing about the run.
    const bool ranLongEnough = engine.isRunning();
    engine.stopDevices(false);
    // The stop takes effect only after the call, so the engine must report that it has ended
    // before it is freed.
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));
    engine.stopAndFreeAll();

    EXPECT_TRUE(followed);
    EXPECT_TRUE(ranLongEnough) << "the graph took two steps before the run ended";
    EXPECT_GE(updates, 2);
    wnd.refresh();
    EXPECT_EQ(graph->readout().rfind(L"f=", 0), 0u) << "drawn with a cursor read-out";
}
