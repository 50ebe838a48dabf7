/*
 * Feeds readings one at a time to an online regulator and checks which of them it saves, and for
 * what reason. The Regulated fixture stores a reading in a measurement buffer, refreshes the cell
 * data and runs the regulator. Saves are then read back from the regulator's text log as a reason
 * letter and a time, so a test that looks at them has to switch the log on. Other checks go to the
 * counters, the parameter file, the queued record and the marks in the live trend. The regulator
 * tests write below a temporary folder of their own; the first test covers the parsing of the
 * settings texts alone.
 */
#include "online/regulator/OnlineRegulator.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "core/result/ResultStatus.h"
#include "core/units/Unit.h"
#include "online/cell/OnlineData.h"
#include "online/queue/OnlineQueue.h"
#include "online/regulator/RegulatorThresholds.h"
#include "online/tests/OnlineTestBuffers.h"
#include "platform/FsPath.h"
#include "testing/GoldenBytes.h"
#include "testing/TempDir.h"

namespace {

using k6200::CounterSet;
using k6200::OnlineData;
using k6200::OnlineQueue;
using k6200::OnlineQueueCfg;
using k6200::OnlineRegulator;
using k6200::RegulatorSettings;
using online_test::at;

struct Save {
    int seconds;
    char reason;
    bool operator==(const Save&) const = default;
};

// GoogleTest picks this up when a comparison fails and prints, say, C@15 instead of the raw bytes
// of the struct.
std::ostream& operator<<(std::ostream& out, const Save& save)
{
    return out << save.reason << "@" << save.seconds;
}

// One measurement with its cell data, queue and regulator, fed reading by reading.
class Regulated {
public:
    // Several fixtures may share one folder; a different id or key then keeps their parameter
    // files apart. The result time and the optional trend are put into the buffer before the cell
    // data and the regulator are built on it, because some tests read the regulator's counts
    // before any reading arrives.
    Regulated(const testing_support::TempDir& dir, k6200::DataType type, const RegulatorSettings& settings,
        double resultSeconds = 5.0, uint32_t id = 16, uint32_t key = 0, bool withTrend = false)
        : measurement_(online_test::makeMeasurement(id, type, key))
        , folders_ { platform::widePath(dir / "regulator"), platform::widePath(dir / "logs") }
    {
        std::filesystem::create_directories(dir / "regulator");
        std::filesystem::create_directories(dir / "logs");
        config_.defaults = settings;
        config_.memoryPackets = 100;
        queue_ = std::make_unique<OnlineQueue>(config_, platform::widePath(dir / "queue"));
        measurement_.buffer->totalTime = resultSeconds;
        if (withTrend) {
            measurement_.buffer->createLiveTrend(10, 20, false);
        }
        data_ = std::make_unique<OnlineData>(measurement_.buffer.get(), "name");
        regulator_ = std::make_unique<OnlineRegulator>(*data_, *queue_, config_, folders_);
    }

    void value(double seconds, double value, uint32_t status = 0)
    {
        online_test::storeValue(*measurement_.buffer, at(seconds), value, status);
        run();
    }
    void spectrum(double seconds, uint32_t lines, double level)
    {
        online_test::storeArrays(*measurement_.buffer, at(seconds), lines, level);
        run();
    }

    // The saves the log shows, in order, with the seconds of the day of the reading saved.
    std::vector<Save> saves() const
    {
        // Opened afresh on each call, so a test can ask again after more readings. Without a log
        // file the loop finds no line and the list is empty.
        std::ifstream log(platform::fsPath(regulator_->logFile()));
        std::vector<Save> found;
        std::string line;
        while (std::getline(log, line)) {
            // The marker is 7 characters long, so the reason letter stands at its position plus 7.
            // Lines without it, such as those for parameters or the summary, are skipped.
            size_t at = line.find(" save: ");
            if (at == std::string::npos) {
                continue;
            }
            // The time stamp is read by position: day at 8, hour at 11, minute at 14, second at
            // 17. The month is ignored, so a test has to stay within one. Day 01 at 01:02:20 gives
            // ((0 * 24 + 1) * 60 + 2) * 60 + 20 = 3740.
            int hours = std::stoi(line.substr(11, 2));
            int minutes = std::stoi(line.substr(14, 2));
            int seconds = std::stoi(line.substr(17, 2));
            int days = std::stoi(line.substr(8, 2)) - 1;
            found.push_back({ ((days * 24 + hours) * 60 + minutes) * 60 + seconds, line[at + 7] });
        }
        return found;
    }
    std::string logText() const
    {
        std::ifstream log(platform::fsPath(regulator_->logFile()));
        std::stringstream text;
        text << log.rdbuf();
        return text.str();
    }

    OnlineRegulator& regulator() { return *regulator_; }
    OnlineQueue& queue() { return *queue_; }
    k6200::DataBuffer& buffer() { return *measurement_.buffer; }
    // Ends the regulator early so that what its destructor logs can be read. After this,
    // regulator(), saves(), logText() and new readings must not be used, as they go through the
    // empty pointer.
    void destroyRegulator() { regulator_.reset(); }

private:
    void run()
    {
        // The refresh has to come first: the regulator works on the cell data, not on the buffer
        // the reading was stored in.
        data_->refresh();
        regulator_->run();
    }

    // Members are destroyed in reverse order, so the regulator goes before the cell data, the
    // queue, the configuration and the buffer it was built on. Keep this order when adding
    // members.
    online_test::Measurement measurement_;
    k6200::RegulatorFolders folders_;
    OnlineQueueCfg config_;
    std::unique_ptr<OnlineQueue> queue_;
    std::unique_ptr<OnlineData> data_;
    std::unique_ptr<OnlineRegulator> regulator_;
};

// The default settings with the log switched on, which saves() and logText() depend on.
RegulatorSettings logged()
{
    RegulatorSettings settings;
    settings.log = 1;
    return settings;
}

TEST(RegulatorThresholdsTest, StepsAndThresholdsFromTheirTexts)
{
    // The piece without a number, the negative one and the zero are dropped one by one; the rest
    // keep their order.
    EXPECT_EQ(k6200::parseRelativeSteps(L"0.3, x,-1,0,0.6"), (std::vector<double> { 0.3, 0.6 }));
    EXPECT_EQ(k6200::parseRelativeSteps(L""), (std::vector<double> { 0.05, 0.1, 0.2, 0.5 }));
    EXPECT_EQ(k6200::parseRelativeSteps(L"0,-2"), (std::vector<double> { 0.05, 0.1, 0.2, 0.5 }));

    const std::wstring list = L"µm,10;mm/s,0.1;g,0.1;mV,5";
    struct Case {
        k6200::Unit unit;
        double threshold;
    };
    // Worked through: 0.1 mm/s is 0.0001 m/s, 5 mV is 0.005 V and 10 µm is 0.01 mm. No listed unit
    // converts to pascal, which leaves 0.
    const Case cases[] = {
        { k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli), 0.1 },
        { k6200::Unit(k6200::UnitMetre, k6200::PrefixMicro), 10.0 },
        // Not listed itself: the first listed unit of its quantity, converted.
        { k6200::Unit(k6200::UnitMetrePerSecond), 0.0001 },
        { k6200::Unit(k6200::UnitVolt), 0.005 },
        { k6200::Unit(k6200::UnitMetre, k6200::PrefixMilli), 0.01 },
        { k6200::Unit(k6200::UnitPascal), 0.0 },
    };
    for (const auto& c : cases) {
        // A converted threshold is a product of floating-point numbers, so it is compared with a
        // tolerance.
        EXPECT_NEAR(k6200::thresholdForUnit(list, &c.unit), c.threshold, 1e-12) << c.unit.text();
    }
    EXPECT_EQ(k6200::thresholdForUnit(list, nullptr), 0.0);
}

TEST(OnlineRegulatorTest, CountsFollowTheMeasuringTime)
{
    testing_support::TempDir dir;
    struct Case {
        double resultSeconds;
        int32_t most, fewest, signs;
    };
    // A longer result time leaves room for fewer results in a window, so all three counts shrink.
    // A time of 0 must not be divided by or taken as endless; it gives the same counts as 5 s.
    for (const Case& c : { Case { 5.0, 50, 15, 10 }, Case { 1000.0, 3, 1, 0 }, Case { 0.0, 50, 15, 10 } }) {
        Regulated r(dir, k6200::DataTypeWideband, RegulatorSettings(), c.resultSeconds);
        EXPECT_EQ(r.regulator().mostChanges(), c.most) << c.resultSeconds;
        EXPECT_EQ(r.regulator().fewestChanges(), c.fewest) << c.resultSeconds;
        EXPECT_EQ(r.regulator().oscillationSigns(), c.signs) << c.resultSeconds;
    }
}

TEST(OnlineRegulatorTest, NumbersBeyondEveryRangeGiveTheLimits)
{
    testing_support::TempDir dir;
    RegulatorSettings settings = logged();
    settings.staticsIntervalSave = INT64_MAX;
    settings.shortDynamicsIntervalSave = INT64_MIN;
    settings.longDynamicsIntervalSave = INT64_MAX;
    settings.intervalCheckChanges = INT64_MAX;
    settings.intervalCheckRunups = INT64_MIN;
    // Converting a NaN or a double beyond the integer range to an integer is undefined in C++, so
    // the counts have to be limited first. The NaN ends at the lowest count of 2, the huge factors
    // at the ends of int32_t.
    settings.nMaxRel = std::nan("");
    settings.nMinRel = 1e300;
    settings.signsRel = -1e300;
    Regulated r(dir, k6200::DataTypeWideband, settings);
    EXPECT_EQ(r.regulator().mostChanges(), 2);
    EXPECT_EQ(r.regulator().fewestChanges(), INT32_MAX);
    EXPECT_EQ(r.regulator().oscillationSigns(), INT32_MIN);
    // Even with intervals at both ends of int64_t, a first reading and a clear change are still
    // saved, and nothing else is.
    r.value(0, 1.0);
    r.value(5, 9.0);
    EXPECT_EQ(r.saves(), (std::vector<Save> { { 0, 'S' }, { 5, 'C' } }));
}

TEST(OnlineRegulatorTest, FirstReadingStartsAndEqualTimesAreNotSavedTwice)
{
    testing_support::TempDir dir;
    Regulated r(dir, k6200::DataTypeWideband, logged());
    r.value(0, 1.0);
    // The value differs fivefold, but its time is that of the reading already saved. It counts as
    // checked and is not saved.
    r.value(0, 5.0);
    EXPECT_EQ(r.saves(), (std::vector<Save> { { 0, 'S' } }));
    EXPECT_EQ(r.regulator().counters()[CounterSet::Checked], 2);
}

TEST(OnlineRegulatorTest, AllReadingsSavesEveryNewerReadingOnce)
{
    testing_support::TempDir dir;
    RegulatorSettings settings = logged();
    settings.allReadings = true;
    Regulated r(dir, k6200::DataTypeWideband, settings);
    r.value(0, 1.0);
    r.value(5, 1.0);
    // A reading that is also a change carries C, not A: the more specific reason wins, and the
    // reading is still saved just once.
    r.value(10, 9.0);
    EXPECT_EQ(r.saves(), (std::vector<Save> { { 0, 'S' }, { 5, 'A' }, { 10, 'C' } }));
}

TEST(OnlineRegulatorTest, StepsAreSavedWithTheLastReadingOfTheOldLevel)
{
    testing_support::TempDir dir;
    Regulated r(dir, k6200::DataTypeWideband, logged());
    // A step up, held, then a step down; small wobbles stay below both thresholds.
    for (auto [seconds, value] : std::vector<std::pair<int, double>> {
             { 0, 1.0 }, { 5, 1.02 }, { 10, 1.0 }, { 15, 2.0 }, { 20, 2.01 }, { 25, 2.0 }, { 30, 1.0 } }) {
        // The wobble from 1.0 to 1.02 is 2 %, below the smallest default step of 0.05. The jump at
        // 15 saves the reading at 10 first and then itself, so the log stays in time order.
        r.value(seconds, value);
    }
    EXPECT_EQ(r.saves(),
        (std::vector<Save> { { 0, 'S' }, { 10, 'L' }, { 15, 'C' }, { 25, 'L' }, { 30, 'C' } }));
    // Only the two steps count as changes; the L readings saved along with them do not.
    EXPECT_EQ(r.regulator().changeCount(), 2);
}

TEST(OnlineRegulatorTest, TurningPointOfASlowSwingIsSaved)
{
    testing_support::TempDir dir;
    Regulated r(dir, k6200::DataTypeWideband, logged());
    for (auto [seconds, value] : std::vector<std::pair<int, double>> {
             { 0, 10.0 }, { 5, 11.0 }, { 10, 11.3 }, { 15, 11.5 }, { 20, 11.2 }, { 25, 10.8 } }) {
        // From 11.0, the last save, the value climbs to 11.5, under 5 %, and nothing is saved. At
        // 25 it is 10.8: less than 2 % from 11.0 but about 6 % below the peak. The change is thus
        // measured from the peak, which is saved too.
        r.value(seconds, value);
    }
    EXPECT_EQ(r.saves(), (std::vector<Save> { { 0, 'S' }, { 5, 'C' }, { 15, 'P' }, { 25, 'C' } }));
}

TEST(OnlineRegulatorTest, StatusChangeAndClockSetBackAreSaved)
{
    testing_support::TempDir dir;
    Regulated r(dir, k6200::DataTypeWideband, logged());
    r.value(0, 1.0);
    r.value(5, 1.0, ResultStatus::IcpError1);
    r.value(10, 1.0, ResultStatus::IcpError1);
    r.value(15, 1.0);
    r.value(3, 1.0);
    // The status is saved when it appears at 5 and when it clears at 15, but not at 10, where it
    // is unchanged. The reading at 3 lies before the last save and is kept as T, though value and
    // status are the same.
    EXPECT_EQ(r.saves(), (std::vector<Save> { { 0, 'S' }, { 5, 'H' }, { 15, 'H' }, { 3, 'T' } }));
    EXPECT_NE(r.logText().find("status: 0x04"), std::string::npos);
    // Both readings with the error status are checked as corrupt, at 5 and 10, but only the first
    // is saved.
    EXPECT_EQ(r.regulator().counters()[CounterSet::CorruptSaved], 1);
    EXPECT_EQ(r.regulator().counters()[CounterSet::CorruptChecked], 2);
}

TEST(OnlineRegulatorTest, QuietValuesAreKeptOnlyByTheInterval)
{
    testing_support::TempDir dir;
    RegulatorSettings settings = logged();
    settings.staticsIntervalSave = 60;
    Regulated r(dir, k6200::DataTypeWideband, settings);
    // Below the minimum level of 0.5 mm/s no change counts.
    for (int seconds : { 0, 20, 40, 60, 80, 120 }) {
        // The values alternate between 0.1 and 0.4, a fourfold swing that would be a change at a
        // higher level. The interval runs from the last save and includes its end: 60 is saved, 80
        // is only 20 s later, 120 is due again.
        r.value(seconds, seconds % 40 == 0 ? 0.1 : 0.4);
    }
    EXPECT_EQ(r.saves(), (std::vector<Save> { { 0, 'S' }, { 60, 'I' }, { 120, 'I' } }));
}

TEST(OnlineRegulatorTest, LargeSpectraAreKeptOnTheLongInterval)
{
    testing_support::TempDir dir;
    RegulatorSettings settings = logged();
    settings.shortDynamicsIntervalSave = 30;
    settings.longDynamicsIntervalSave = 100;
    Regulated r(dir, k6200::DataTypeSpec, settings);
    // 4096 lines lie above the short dynamic maximum of 1610: no change test, the long interval.
    r.spectrum(0, 4096, 1.0);
    // A fiftyfold jump, 40 s after the last save: it would pass the change test and the short
    // interval of 30 s, so its absence from the saves shows that neither is applied.
    r.spectrum(40, 4096, 50.0);
    r.spectrum(100, 4096, 1.0);
    // Its own id keeps this regulator's files apart from those of the first. With 400 lines the
    // change test applies, and it comes before the short interval that has also run out: the save
    // is C, not I.
    Regulated small(dir, k6200::DataTypeSpec, settings, 5.0, 17);
    small.spectrum(0, 400, 1.0);
    small.spectrum(40, 400, 50.0);
    EXPECT_EQ(r.saves(), (std::vector<Save> { { 0, 'S' }, { 100, 'I' } }));
    EXPECT_EQ(small.saves(), (std::vector<Save> { { 0, 'S' }, { 40, 'C' } }));
}

TEST(OnlineRegulatorTest, OscillationRaisesTheStepAndARareChangeLowersIt)
{
    testing_support::TempDir dir;
    RegulatorSettings settings = logged();
    settings.intervalCheckChanges = 3600;
    // 1000 s per result in a window of an hour: at most 2 changes, and any sign change counts.
    Regulated r(dir, k6200::DataTypeWideband, settings, 1000.0, 16, 0);
    EXPECT_EQ(r.regulator().mostChanges(), 2);
    double seconds = 0;
    // The swings give changes at 10, 20 and 30 s. The third exceeds the most allowed, 2, and the
    // direction has turned, so the step goes from 0.05 to the next one in the list, 0.1.
    for (double value : { 10.0, 12.0, 10.0, 12.0 }) {
        r.value(seconds, value);
        seconds += 10;
    }
    EXPECT_DOUBLE_EQ(r.regulator().relativeStep(), 0.1);
    std::vector<unsigned char> file = testing_support::readBytes(platform::fsPath(r.regulator().parameterFile()));
    // The parameter file holds nine bytes: the step as a double and the oscillation flag as one
    // byte.
    EXPECT_EQ(file, testing_support::GoldenBytes().f64(0.1).u8(0).bytes());
    EXPECT_EQ(std::filesystem::path(platform::fsPath(r.regulator().parameterFile())).filename(), "00016");

    // A whole window with fewer changes than the fewest wanted.
    r.value(seconds + 3700, 12.0);
    EXPECT_DOUBLE_EQ(r.regulator().relativeStep(), 0.05);
    EXPECT_NE(r.logText().find("00:00:30.000 params: rel = 0.1"), std::string::npos);
    EXPECT_NE(r.logText().find("01:02:20.000 params: rel = 0.05"), std::string::npos);
}

TEST(OnlineRegulatorTest, RunupsSetTheOscillationFlagUntilAQuietRunupWindow)
{
    testing_support::TempDir dir;
    RegulatorSettings settings = logged();
    settings.intervalCheckChanges = 3600;
    settings.intervalCheckRunups = 7200;
    // 1000 s per result: every third change in a row without a sign change is a run-up, and the
    // sixth run-up in a window marks the value as oscillating.
    Regulated r(dir, k6200::DataTypeWideband, settings, 1000.0);
    auto parameters = [&] { return testing_support::readBytes(platform::fsPath(r.regulator().parameterFile())); };
    double value = 10.0;
    r.value(0, value);
    // Changes 3, 6, 9, 12 and 15 complete five run-ups, one short of the mark. Seventeen changes
    // are far more than the most allowed, yet the step stays at 0.05 because the value only climbs
    // and never turns.
    for (int change = 1; change <= 17; ++change) {
        value *= 1.2;
        r.value(10 * change, value);
    }
    EXPECT_FALSE(r.regulator().oscillating());
    EXPECT_DOUBLE_EQ(r.regulator().relativeStep(), 0.05);

    // The 18th change completes the sixth run-up, which sets the flag and raises the step in the
    // same run.
    value *= 1.2;
    r.value(180, value);
    EXPECT_TRUE(r.regulator().oscillating());
    EXPECT_DOUBLE_EQ(r.regulator().relativeStep(), 0.1);
    EXPECT_EQ(parameters(), testing_support::GoldenBytes().f64(0.1).u8(1).bytes());
    // No L saves are added, since the reading before each change was itself saved.
    EXPECT_EQ(r.saves().size(), 19u) << "the first reading and every change";

    // A run-up window with fewer run-ups than the fewest wanted clears the mark; the change window
    // without changes lowers the step again.
    r.value(180 + 7300, value);
    EXPECT_FALSE(r.regulator().oscillating());
    EXPECT_EQ(parameters(), testing_support::GoldenBytes().f64(0.05).u8(0).bytes());
}

TEST(OnlineRegulatorTest, ParameterFilesAreNamedByTheKeyOfTheSettings)
{
    testing_support::TempDir dir;
    // Most nodes carry no key of the configuration program: their numbers keep them apart.
    Regulated first(dir, k6200::DataTypeWideband, logged(), 5.0, 16, 0);
    Regulated second(dir, k6200::DataTypeWideband, logged(), 5.0, 17, 0);
    Regulated keyed(dir, k6200::DataTypeWideband, logged(), 5.0, 18, 42);
    auto fileName = [](Regulated& r) { return platform::fsPath(r.regulator().parameterFile()).filename().string(); };
    // A key of 0 falls back on the measurement's id; any other key names the file. The log name
    // carries both numbers.
    EXPECT_EQ(fileName(first), "00016");
    EXPECT_EQ(fileName(second), "00017");
    EXPECT_EQ(fileName(keyed), "00042");
    EXPECT_EQ(platform::fsPath(keyed.regulator().logFile()).filename().string(), "regulator.00018.00042_(1).txt");
}

TEST(OnlineRegulatorTest, RecordCarriesNameHeaderAndValuesAsFloats)
{
    testing_support::TempDir dir;
    Regulated r(dir, k6200::DataTypeWideband, logged());
    r.value(0, 2.5);
    std::vector<uint8_t> bytes;
    bool empty = false;
    bool lost = false;
    r.queue().pop(bytes, empty, lost);
    // The leading size word does not count itself: 271 bytes follow it. The name field takes 128
    // bytes, the header's length word 4 and the header 131, which puts the values at offset 4 +
    // 128 + 4 + 131 = 267.
    ASSERT_EQ(bytes.size(), 4u + 267u + 4u);
    testing_support::GoldenBytes expected;
    expected.u32(267 + 4).chars("name").zeros(124).u32(131);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 136), expected.bytes());
    ResultHeader header;
    uint8_t raw[ResultHeader::byteSize];
    std::copy(bytes.begin() + 136, bytes.begin() + 267, raw);
    header.fromBytes(raw);
    EXPECT_EQ(header.dataSize, 4u);
    EXPECT_EQ(header.dataLength, 1u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 267, bytes.end()), testing_support::GoldenBytes().u32(4).f32(2.5f).bytes());
}

TEST(OnlineRegulatorTest, SavedReadingsAreMarkedInTheTrendAndSummedUpAtTheEnd)
{
    testing_support::TempDir dir;
    Regulated r(dir, k6200::DataTypeWideband, logged(), 5.0, 16, 0, true);
    for (auto [seconds, value] : std::vector<std::pair<int, double>> { { 0, 1.0 }, { 5, 1.0 }, { 10, 1.0 }, { 15, 3.0 } }) {
        r.value(seconds, value);
    }
    {
        // The buffer's lock is held while its trend is read and is released before the regulator
        // is destroyed below.
        std::lock_guard guard(r.buffer());
        const TrendBuffer& trend = *r.buffer().liveTrend;
        ASSERT_EQ(trend.rowCount(), 4u);
        ASSERT_NE(trend.marks(), nullptr);
        // Marked are the readings at 0 (S), 10 (L) and 15 (C); the one at 5 is not. The trend's
        // name ends with the same tally, 3 saved of 4.
        EXPECT_EQ(std::vector<uint8_t>(trend.marks(), trend.marks() + 4), (std::vector<uint8_t> { 1, 0, 1, 1 }));
        EXPECT_EQ(trend.name(), "n=1, rel=0.05, signs=0, runups=0, osc=0  3/4");
    }
    // The path is copied while the regulator still exists, because the summary is written only
    // when it is destroyed and logText() no longer works then.
    const std::filesystem::path log = platform::fsPath(r.regulator().logFile());
    EXPECT_EQ(r.logText().find("summary:"), std::string::npos);
    r.destroyRegulator();
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("00:00:15.000 summary: saved 0 (3), checked 0 (4), corrupt saved 0 (0), corrupt "
                              "checked 0 (0), S 0 (1), T 0 (0), H 0 (0), P 0 (0), C 0 (1), L 0 (1), I 0 (0), "
                              "sum 0 (3), "),
        std::string::npos)
        << text.str();
}

} // namespace
