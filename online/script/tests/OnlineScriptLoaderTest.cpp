/*
 * Checks loading the online script from the file to the instrument's units. Test scripts are built
 * in memory, written as script.r26 into a temporary data folder and read back by a loader that
 * finds the folder through the path table. The results are looked up in the loader's records, in
 * the captured log and in InstrumentState, a singleton that outlives a test, so a test sets up or
 * loads the units it relies on. The channel test needs no file and fills the loader's records
 * directly.
 */
#include "online/script/OnlineScriptLoader.h"

#include <gtest/gtest.h>

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "platform/FsPath.h"
#include "testing/LogCapture.h"
#include "testing/OnlineScriptWriter.h"
#include "testing/TempDir.h"

namespace {

using k6200::DataType;
using k6200::InstrumentState;
using k6200::OnlineScript;
using k6200::OnlineScriptLoader;
using k6200::ScriptUnitRecord;

// A negative second leaves the measurement with one input. The channel setter takes a pointer, so
// the number is first narrowed into a local byte; the expectation reports a type that refuses a
// second channel.
OnlineScriptMeasurement measurement(uint32_t id, DataType type, uint8_t first, int second = -1)
{
    auto record = testing_support::scriptMeasurement(id, type, first);
    if (second >= 0) {
        auto channel = static_cast<uint8_t>(second);
        EXPECT_TRUE(record.node.content.measurement()->params.setChannel2(&channel));
    }
    return record;
}

class OnlineScriptLoaderTest : public testing::Test {
protected:
    // The path table has to point at the temporary folder before a loader runs, since load() takes
    // no path.
    void SetUp() override { k6200::PathTable::build(platform::widePath(data_.path())); }

    void write(const OnlineScript& script) { testing_support::writeOnlineScript(data_ / "script.r26", script); }

    testing_support::TempDir data_;
    testing_support::LogCapture log_;
};

// A unit has four AC and four DC inputs, so a channel number splits into unit and input: 5 is unit
// 5 / 4 = 1 and input 5 % 4 = 1. A speed channel is the unit's number itself.
TEST_F(OnlineScriptLoaderTest, ChannelsAreEnabledOnlyByAOneInTheirUnitRecord)
{
    OnlineScriptLoader loader;
    loader.script.units.resize(2);
    // The 2 at input 1 shows that a nonzero value other than 1 does not enable a channel.
    loader.script.units[0].acEnabled = { 1, 2, 0, 0 };
    loader.script.units[1].acEnabled = { 0, 1, 0, 0 };
    loader.script.units[0].dcEnabled = { 0, 0, 1, 0 };
    loader.script.units[1].speedEnabled = 1;
    struct Case {
        const char* what;
        bool (OnlineScriptLoader::*test)(const uint8_t*) const;
        int channel;
        bool enabled;
    };
    // With two records, AC and DC channels 0 to 7 are decided by the bytes set above. Channel 9
    // falls in unit 2, which has no record.
    const Case cases[] = {
        { "AC 0", &OnlineScriptLoader::acChannelEnabled, 0, true },
        { "AC 1 holds 2", &OnlineScriptLoader::acChannelEnabled, 1, false },
        { "AC 5 is unit 1 input 1", &OnlineScriptLoader::acChannelEnabled, 5, true },
        { "AC 4", &OnlineScriptLoader::acChannelEnabled, 4, false },
        { "AC 9 lies beyond the records", &OnlineScriptLoader::acChannelEnabled, 9, true },
        { "DC 2", &OnlineScriptLoader::dcChannelEnabled, 2, true },
        { "DC 6", &OnlineScriptLoader::dcChannelEnabled, 6, false },
        { "speed of unit 0", &OnlineScriptLoader::speedChannelEnabled, 0, false },
        { "speed of unit 1", &OnlineScriptLoader::speedChannelEnabled, 1, true },
        { "speed of unit 2", &OnlineScriptLoader::speedChannelEnabled, 2, true },
        { "no channel", &OnlineScriptLoader::acChannelEnabled, -1, true },
    };
    for (const auto& c : cases) {
        auto channel = static_cast<uint8_t>(c.channel);
        // A negative number in the table stands for a null pointer, which must count as enabled.
        EXPECT_EQ((loader.*c.test)(c.channel < 0 ? nullptr : &channel), c.enabled) << c.what;
    }
}

TEST_F(OnlineScriptLoaderTest, LoadRebuildsTheUnitsAndDeactivatesMeasurementsOnDisabledInputs)
{
    // The machine class of input 1 of unit 1 is the instrument's, not the script's.
    InstrumentState& state = InstrumentState::instance();
    // Unit 1 has to exist before the load, because its machine class and bearing are what the
    // rebuilt unit must carry over.
    state.createUnits(4, 3);
    k6200::MeasurementSet before = state.unit(1)->setup;
    before.isoClasses[1].group = 3;
    before.bearings[2].source = k6200::BearingSetting::GeometryOnly;
    state.setUnitSetup(1, before);

    OnlineScript script;
    script.runupTimeStep = 30;
    script.units.resize(2);
    script.units[0].acEnabled = { 1, 0, 0, 0 };
    script.units[1].acEnabled = { 0, 1, 0, 0 };
    // The script's group 1 contradicts the instrument's 3, so finding 3 after the load shows which
    // side won. The sensitivity is set in the script alone and must arrive from there.
    script.units[1].setup.isoClasses[1].group = 1;
    script.units[1].setup.acSensors[3].sensitivity = 25.0f;
    k6200::TreeNode machine;
    machine.content.setKind(k6200::NodeMachine);
    script.measurements = {
        measurement(1, k6200::DataTypeWideband, 5), // enabled
        measurement(2, k6200::DataTypeSpec, 4), // disabled
        measurement(3, k6200::DataTypeOrbit, 0, 1), // the second input is disabled
        measurement(4, k6200::DataTypeWideband, 9), // unit 2 lies beyond the records
        measurement(5, k6200::DataTypeSpeed, 0), // disabled
        measurement(6, k6200::DataTypeBinaryInput, 3), // no unit inputs
        measurement(7, k6200::DataTypeIrTemperature, 0),
    };
    // This record's node has no measurement content, so the loader has to pass over it; the loop
    // below lists it as -1.
    OnlineScriptMeasurement machineRecord;
    machineRecord.node = machine;
    script.measurements.push_back(machineRecord);
    write(script);

    OnlineScriptLoader loader;
    ASSERT_TRUE(loader.load());
    EXPECT_TRUE(loader.loaded);
    std::vector<int> active;
    for (const auto& record : loader.script.measurements) {
        const auto* content = record.node.content.measurement();
        active.push_back(content == nullptr ? -1 : content->inRoute);
    }
    // Channel 5 is input 1 of unit 1, whose byte is 1, so the first stays active; channel 4 is
    // input 0 of that unit, whose byte is 0. The orbit fails on channel 1 although channel 0 is
    // enabled, and the speed measurement fails on unit 0's flag, which was never set.
    EXPECT_EQ(active, (std::vector<int> { 1, 0, 0, 1, 0, 1, 1, -1 }));
    // The 8 counts records, not active measurements: seven measurements and the machine.
    EXPECT_TRUE(log_.contains("Script loaded succesfully (8 meases)."));

    ASSERT_EQ(state.unitCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(state.unit(i)->setup.trigger.runupMode, 3u);
        EXPECT_EQ(state.unit(i)->setup.trigger.runupTime, 30.0f);
    }
    EXPECT_EQ(state.unit(1)->setup.acSensors[3].sensitivity, 25.0f);
    EXPECT_EQ(state.unit(1)->setup.isoClasses[1].group, 3);
    EXPECT_EQ(state.unit(1)->setup.bearings[2].source, k6200::BearingSetting::GeometryOnly);
}

TEST_F(OnlineScriptLoaderTest, RunupTimeStepIsAtLeastOneSecond)
{
    // A step of 0 is raised to 1 while 1 stays as it is, which fixes the lower bound from both
    // sides.
    for (uint32_t step : { 0u, 1u }) {
        OnlineScript script;
        script.runupTimeStep = step;
        script.units.resize(1);
        write(script);
        OnlineScriptLoader loader;
        ASSERT_TRUE(loader.load());
        EXPECT_EQ(InstrumentState::instance().unit(0)->setup.trigger.runupTime, 1.0f) << step;
    }
}

TEST_F(OnlineScriptLoaderTest, FailedLoadKeepsNothingAndLeavesTheUnits)
{
    OnlineScript script;
    script.units.resize(3);
    script.measurements = { measurement(1, k6200::DataTypeWideband, 0) };
    write(script);
    OnlineScriptLoader loader;
    // The good load comes first so that three units and one record exist for the failing load to
    // keep or to drop.
    ASSERT_TRUE(loader.load());

    // These four bytes are the little-endian version word 2, which the reader rejects.
    testing_support::writeBytes(data_ / "script.r26", { 2, 0, 0, 0 });
    std::vector<std::wstring> errors;
    EXPECT_FALSE(loader.load(&errors));
    EXPECT_FALSE(loader.loaded);
    EXPECT_TRUE(loader.script.measurements.empty());
    EXPECT_EQ(InstrumentState::instance().unitCount(), 3);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(log_.contains("Cannot load script " + data_.path().string() + "/script.r26 ("));

    std::filesystem::remove(data_ / "script.r26");
    // With the file gone and no error list given, load() must still report the failure by its
    // result.
    EXPECT_FALSE(loader.load());
}

} // namespace
