/*
 * Runs probeMeasuringUnits against emulated USB units and checks what it leaves behind: the
 * channel counts and sensor settings in InstrumentState, and the Setup commands and supplies each
 * unit saw. The fixture ties a driver unit to a table slot by serial number and starts with four
 * channels and every ICP supply requested. A test then alters the calibration answer or the driver
 * before probing. InstrumentState is a singleton shared with other tests, so the counts are put
 * back on teardown.
 */
#include "app/model/UnitProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/instrument/InstrumentState.h"
#include "device/usb/DeviceCommand.h"
#include "device/usb/UsbUnitTable.h"
#include "testing/EmulatedUnit.h"

using testing_support::EmulatedUnit;
using testing_support::EmulatedUnitDriver;

namespace {

// One unit with ICP sensors on all four inputs, behind an emulated bridge.
class UnitProbe : public ::testing::Test {
protected:
    UnitProbe()
    {
        emulated = driver.add("EMU0001");
        table.set(0, "EMU0001");
        state.createUnits(1, 1);
        state.setChannelsPerUnit(4, 4);
        for (k6200::SensorAC& sensor : state.unit(0)->setup.acSensors) {
            sensor.icp = 1;
        }
    }
    ~UnitProbe() override
    {
        state.createUnits(1, 1);
        state.setChannelsPerUnit(4, 4);
    }

    static long setups(const EmulatedUnit& unit)
    {
        // Kept in a local so that begin and end come from the same vector.
        const std::vector<uint8_t> codes = unit.commandCodes();
        return std::count(codes.begin(), codes.end(), UnitCommand::Setup);
    }
    long setups() const { return setups(*emulated); }

    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    EmulatedUnitDriver driver;
    UsbUnitTable table;
    std::shared_ptr<EmulatedUnit> emulated;
};

} // namespace

TEST_F(UnitProbe, ChannelsFollowTheUnitsAnswerAndChangedSuppliesAreSetUpAgain)
{
    // The zeros at indices 2 and 3 stand for missing inputs, so the AC count drops from 4 to 2;
    // 0.98 still counts as present.
    emulated->setCalibration({ 1.0f, 0.98f, 0.0f, 0.0f, 1.0f, 1.0f });
    probeMeasuringUnits(driver, table);
    EXPECT_EQ(state.acChannelsPerUnit(), 2);
    EXPECT_EQ(state.dcChannelsPerUnit(), 2);
    EXPECT_EQ(state.unit(0)->setup.acSensors[2].icp, 0);
    // The supplies of the two inputs the unit lacks went off: one more set-up.
    EXPECT_EQ(setups(), 2);
    // Two bits remain, one for each input still there, 0 and 1.
    EXPECT_EQ(emulated->suppliesOn(), 0x08 | 0x04);
}

TEST_F(UnitProbe, AUnitWhoseSuppliesALaterUnitsAnswerChangesIsSetUpAgain)
{
    const std::shared_ptr<EmulatedUnit> second = driver.add("EMU0002");
    table.set(1, "EMU0002");
    state.createUnits(2, 2);
    for (int32_t index = 0; index < 2; ++index) {
        for (k6200::SensorAC& sensor : state.unit(index)->setup.acSensors) {
            sensor.icp = 1;
        }
    }
    // Only the second unit lacks inputs. The channel count is common to both, so unit 0 drops from
    // 4 to 2 as well and needs another set-up.
    second->setCalibration({ 1.0f, 0.98f, 0.0f, 0.0f, 1.0f, 1.0f });
    probeMeasuringUnits(driver, table);
    EXPECT_EQ(state.unit(0)->acChannelsInUse, 2u);
    EXPECT_EQ(state.unit(0)->setup.acSensors[2].icp, 0);
    for (const EmulatedUnit* unit : { emulated.get(), second.get() }) {
        EXPECT_EQ(setups(*unit), 2) << unit->serialNumber();
        EXPECT_EQ(unit->suppliesOn(), 0x08 | 0x04) << unit->serialNumber();
    }
}

TEST_F(UnitProbe, AUnitWithAllItsInputsIsSetUpOnce)
{
    probeMeasuringUnits(driver, table);
    EXPECT_EQ(state.acChannelsPerUnit(), 4);
    EXPECT_EQ(setups(), 1);
}

TEST_F(UnitProbe, WithoutTheDriverOrAnAnswerTheConfiguredChannelsStay)
{
    driver.setLoaded(false);
    // One input here differs from the configured four, so a count of 4 afterwards shows that the
    // answer was not used.
    emulated->setCalibration({ 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f });
    probeMeasuringUnits(driver, table);
    EXPECT_EQ(setups(), 0);
    EXPECT_EQ(state.acChannelsPerUnit(), 4);

    driver.setLoaded(true);
    emulated->setCalibration({ 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f });
    probeMeasuringUnits(driver, table);
    // The count is cumulative: 0 from the run without the driver plus 1 from this one.
    EXPECT_EQ(setups(), 1) << "an answer without inputs changes nothing";
    EXPECT_EQ(state.unit(0)->acChannelsInUse, 4u);
    EXPECT_EQ(state.unit(0)->setup.acSensors[0].icp, 1);

    emulated->setFaults({ .silent = true });
    probeMeasuringUnits(driver, table);
    EXPECT_EQ(state.acChannelsPerUnit(), 4);
}
