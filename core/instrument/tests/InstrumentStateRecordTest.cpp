/*
 * Writes a small record with data and one without to a temporary folder, opens them through the
 * InstrumentState singleton and checks where sensors, channel flags and settings come from. After
 * openRecordUnit succeeds, sensor reads go to the record's player; useHardwareUnits and
 * createUnits drop the player again. The unit table and GlobalSettings::live() outlast a test, so
 * SetUp and the tests first put them into the state they depend on.
 */
#include <gtest/gtest.h>

#include "core/instrument/InstrumentState.h"
#include "core/records/RecordPlayer.h"
#include "core/records/tests/RecordFixture.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/IniValue.h"
#include "platform/WideText.h"

using namespace k6200;
using namespace testing_support;

namespace {

// A record on disc whose channels 1 and 3 carry sensors that no unit's set-up has.
class RecordUnit : public testing::Test {
protected:
    void SetUp() override
    {
        header = smallRecordHeader({ 1, 0, 1, 0 });
        header.format.settings.dcEnable = { 0, 1, 0, 0 };
        header.format.acSensors[2].sensitivity = 77.0f;
        header.format.tachoSensor.pulsesPerRotation = 3.0;
        const StoredLayout layout = layoutOf(header);
        std::vector<uint8_t> data;
        for (uint8_t b = 0; b < 3; ++b) {
            const auto block = storedBlock(layout, b, [](int, int) { return 0; });
            data.insert(data.end(), block.begin(), block.end());
        }
        writeRecord(dir.path(), L"rec", header, data);
        // Same header but no blocks: a record that is there on disc and still cannot be replayed.
        writeRecord(dir.path(), L"empty", header, {});
        // A leftover demo file name lets the tests see that opening a record clears it, whether
        // the open succeeds or fails.
        GlobalSettings::live().demoFile = L"demo1.txt";
    }
    // Replaces the shared table, which closes the player while the temporary folder still exists;
    // dir is destroyed only after TearDown.
    void TearDown() override { state_.createUnits(1, 1); }

    std::wstring root() const { return dir.path().wstring(); }

    TempDir dir;
    RecorderHeader header;
    InstrumentState& state_ = InstrumentState::instance();
};

} // namespace

TEST_F(RecordUnit, TheOnlyUnitReplaysTheRecordWithItsSensors)
{
    state_.createUnits(1, 1);
    ASSERT_TRUE(state_.openRecordUnit(root(), L"rec", false));
    EXPECT_TRUE(GlobalSettings::live().demoFile.empty());
    EXPECT_EQ(state_.unit(0)->kind, UnitKindRecord);
    ASSERT_NE(state_.recordPlayer(), nullptr);
    EXPECT_EQ(state_.recordPlayer()->name, L"rec");
    EXPECT_TRUE(state_.isRecordOpen(root(), L"rec"));
    EXPECT_FALSE(state_.isRecordOpen(root(), L"empty"));

    EXPECT_EQ(state_.acSensor(2)->sensitivity, 77.0f);
    EXPECT_TRUE(state_.unit(0)->hasAcChannel(2));
    EXPECT_FALSE(state_.unit(0)->hasAcChannel(1));
    EXPECT_TRUE(state_.unit(0)->hasDcChannel(1));
    EXPECT_TRUE(state_.unit(0)->hasPulseSetting());

    // A correction reaches the player's working copy, never the unit's own set-up.
    SensorAC corrected = *state_.acSensor(2);
    corrected.sensitivity = 10.0f;
    EXPECT_TRUE(state_.setAcSensor(2, corrected));
    EXPECT_EQ(state_.recordPlayer()->getFormat().acSensors[2].sensitivity, 10.0f);
    EXPECT_NE(state_.configuredAcSensor(2)->sensitivity, 10.0f);

    EXPECT_TRUE(state_.allRecordsAtStart());
    EXPECT_FALSE(state_.anyRecordNotPositioned());
    state_.recordPlayer()->setPosition(2);
    EXPECT_FALSE(state_.allRecordsAtStart());

    state_.useHardwareUnits();
    EXPECT_EQ(state_.recordPlayer(), nullptr);
    EXPECT_EQ(state_.unit(0)->kind, UnitKindHardware);
    // Compares addresses, not values: with the player gone, the read must land in the unit's own
    // set-up.
    EXPECT_EQ(state_.acSensor(2), &state_.unit(0)->setup.acSensors[2]);
}

TEST_F(RecordUnit, WithSeveralUnitsTheOthersReplayNothing)
{
    state_.createUnits(2, 2);
    ASSERT_TRUE(state_.openRecordUnit(root(), L"rec", false));
    EXPECT_NE(state_.unit(0)->recordPlayer, nullptr);
    EXPECT_EQ(state_.unit(1)->kind, UnitKindRecord);
    EXPECT_EQ(state_.unit(1)->recordPlayer, nullptr);
    // Channel 4 is input 0 of unit 1 (4 / 4 = 1, 4 % 4 = 0), a record unit without a player, so
    // there is no sensor to return.
    EXPECT_EQ(state_.acSensor(4), nullptr);
    EXPECT_FALSE(state_.unit(1)->hasAcChannel(0));
}

TEST_F(RecordUnit, ARecordThatCannotReplayFallsBackToTheHardware)
{
    for (const wchar_t* name : { L"empty", L"missing" }) {
        SCOPED_TRACE(testing::Message() << platform::toUtf8(name));
        state_.createUnits(2, 2);
        // New units start as hardware, so they are switched to demo first; otherwise the kind
        // check below would pass even if the failed open changed nothing.
        state_.useDemoUnits();
        EXPECT_FALSE(state_.openRecordUnit(root(), name, false));
        EXPECT_EQ(state_.recordPlayer(), nullptr);
        EXPECT_FALSE(state_.hasRecordUnit());
        EXPECT_EQ(state_.unit(1)->kind, UnitKindHardware);
        EXPECT_TRUE(GlobalSettings::live().demoFile.empty());
    }
}

TEST_F(RecordUnit, ANewTableClosesTheReplayedRecord)
{
    state_.createUnits(1, 1);
    ASSERT_TRUE(state_.openRecordUnit(root(), L"rec", false));
    state_.setRecordStartMode(RecordPlayer::StartAtBeginning);
    state_.createUnits(1, 1);
    EXPECT_EQ(state_.recordPlayer(), nullptr);
    EXPECT_FALSE(state_.isRecordOpen(root(), L"rec"));
    EXPECT_EQ(state_.unit(0)->kind, UnitKindHardware);
}

TEST_F(RecordUnit, SettingsNameTheReplayedRecordSoTheNextStartReopensIt)
{
    Config config;
    config.init(dir.path() / "Orv.cfg", dir.path() / "Profiles");
    // Saves before reading, so each value shows what the current state puts into the file.
    auto storedRecord = [&] {
        config.save();
        return readIniText(L"globals", L"record", L"", config.currentFile());
    };

    state_.createUnits(1, 1);
    EXPECT_EQ(storedRecord(), L"live");
    ASSERT_TRUE(state_.openRecordUnit(root(), L"rec", false));
    EXPECT_EQ(storedRecord(), L"rec");
    EXPECT_EQ(GlobalSettings::live().record, L"rec");
    state_.useHardwareUnits();
    EXPECT_EQ(storedRecord(), L"live");
}
