/*
 * Runs the status engine's real thread against an emulated unit and checks both directions: the
 * values it publishes and the output requests it sends. The fixture enters the emulated unit's
 * serial in the unit table and sets up one unit in the shared instrument state. As the worker runs
 * at its own pace, the tests wait for a condition with waitUntil() and do not count on timing.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/instrument/InstrumentState.h"
#include "device/usb/DeviceCommand.h"
#include "device/usb/UsbUnitTable.h"
#include "module/selftest/model/StatEngine.h"
#include "testing/EmulatedUnit.h"
#include "testing/WaitUntil.h"

namespace {

class StatEngineTest : public ::testing::Test {
protected:
    StatEngineTest()
    {
        unit = driver.add("EMU0001");
        // A short period lets several replies arrive quickly.
        unit->setStatusPeriod(std::chrono::milliseconds(10));
        table.set(0, "EMU0001");
        // The instrument state is shared by the whole process, so every test sets up its unit
        // anew.
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        state.useHardwareUnits();
    }

    // The output requests the unit received: mode byte and value.
    std::vector<std::pair<uint8_t, float>> outputRequests() const
    {
        std::vector<std::pair<uint8_t, float>> requests;
        for (const auto& command : unit->commands()) {
            if (command[0] == UnitCommand::SetOutput) {
                // The value follows the mode byte as a big-endian float.
                requests.emplace_back(command[4], readFloatBE(&command[5]));
            }
        }
        return requests;
    }

    testing_support::EmulatedUnitDriver driver;
    std::shared_ptr<testing_support::EmulatedUnit> unit;
    UsbUnitTable table;
};

TEST_F(StatEngineTest, ReadsEveryPeriodAndPassesAChangedRequestOn)
{
    StatEngine engine(driver, table);
    StroboOutput output;
    output.setHertz(25.0);
    // Set before the start, so that run() takes it as its first request.
    engine.setOutput(output);
    unit->setStatusValues(4194304, 52428, 14658, 0xE12C);
    ASSERT_TRUE(engine.startOnFirstUnit());
    EXPECT_FALSE(engine.startOnFirstUnit());
    ASSERT_TRUE(testing_support::waitUntil([&] { return engine.values().readings >= 3; }));
    const StatusValues values = engine.values();
    EXPECT_EQ(values.periodCount, 4194304u);
    EXPECT_EQ(values.batteryWord, 52428);
    EXPECT_EQ(values.temperatureWord1, 14658);
    EXPECT_EQ(values.temperatureWord2, 0xE12C);

    // Only the mode changes while the frequency stays at 25 Hz, which must count as a new request.
    output.tacho = true;
    engine.setOutput(output);
    ASSERT_TRUE(testing_support::waitUntil([&] { return outputRequests().size() >= 2; }));
    engine.stopAndWait();
    EXPECT_FALSE(engine.isAlive());
    const auto requests = outputRequests();
    // One request each for the start, the change and the end: replies that come with an unchanged
    // request cause none.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], std::make_pair(uint8_t(65), 25.0f));
    EXPECT_EQ(requests[1].first, 129);
    EXPECT_EQ(requests[2].first, 0); // the output is ended
    EXPECT_FALSE(unit->isOpen());
}

TEST_F(StatEngineTest, EndsByItselfWhenTheUnitIsMissingOrSilent)
{
    // In the first pass the table names a serial the driver was not given; in the second the unit
    // is listed but does not answer.
    for (const bool silent : { false, true }) {
        UsbUnitTable elsewhere;
        elsewhere.set(0, "EMU0002");
        testing_support::EmulatedUnitFaults faults;
        faults.silent = silent;
        unit->setFaults(faults);
        StatEngine engine(driver, silent ? table : elsewhere);
        ASSERT_TRUE(engine.startOnFirstUnit());
        // Nothing asks the engine to stop here; the thread ends because run() returns.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !engine.isAlive(); }));
        EXPECT_EQ(engine.values().readings, 0);
    }
}

} // namespace
