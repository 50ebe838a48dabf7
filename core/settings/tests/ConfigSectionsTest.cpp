/*
 * Tests how Config saves and loads the main settings file and the profiles, using real files in a
 * temporary directory. The fixture resets the process-wide records, and the tests then change
 * those records or write single keys, run a save or load, and check the file or the records. The
 * last two tests look at the file system itself: a save must replace the file once, and a kill in
 * the middle must not leave a mixed file.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <functional>

#include <fmt/format.h>

#include "core/balancer/BalancerSettings.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/measure/TypeParams.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/IniValue.h"
#include "core/settings/ModuleSettings.h"
#include "core/units/DisplayUnits.h"
#include "platform/Profile.h"
#include "platform/WideFormat.h"
#include "platform/WideText.h"
#include "testing/KillAtFileChange.h"
#include "testing/TempDir.h"

using k6200::InstrumentState;
using testing_support::readBytes;
using testing_support::TempDir;

namespace {

// Decodes a settings file for the checks. The first two bytes, the byte order mark, are skipped,
// and a shorter file counts as empty.
std::wstring fileText(const std::filesystem::path& file)
{
    auto bytes = readBytes(file);
    return bytes.size() < 2 ? std::wstring() : platform::fromUtf16le(std::string(bytes.begin() + 2, bytes.end()));
}

// The section names, or the key names of one section, in file order.
std::vector<std::wstring> linesOf(const std::filesystem::path& file, const std::wstring& section = {})
{
    std::vector<std::wstring> names;
    std::wstringstream lines(fileText(file));
    std::wstring line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        // The lines end in CR LF and getline takes only the LF. With the CR left on, the name cut
        // from "[LOG]" would come out as "LOG]".
        if (!line.empty() && line.back() == L'\r') {
            line.pop_back();
        }
        if (line.starts_with(L"[")) {
            std::wstring name = line.substr(1, line.size() - 2);
            // Each header switches this on or off, so only keys below the wanted section are
            // collected. Without a section argument the header names themselves are the result.
            inSection = name == section;
            if (section.empty()) {
                names.push_back(name);
            }
        } else if (inSection && line.find(L'=') != std::wstring::npos) {
            names.push_back(line.substr(0, line.find(L'=')));
        }
    }
    return names;
}

// Counts from 1, as the section names do: "sensor" with 8 gives sensor1 to sensor8.
std::vector<std::wstring> numberedNames(const std::wstring& name, int count)
{
    std::vector<std::wstring> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(fmt::format(L"{}{}", name, i));
    }
    return names;
}

// Gives each test fresh directories and reset records. The instrument state, the global settings
// and the module settings live as long as the process, so the fixture resets them before and after
// a test; otherwise one test's values would reach the next.
class ConfigSectionsTest : public testing::Test {
protected:
    ConfigSectionsTest()
    {
        std::filesystem::create_directory(profiles_);
        resetState(1);
    }
    ~ConfigSectionsTest() override
    {
        resetState(1);
        Log::setGlobalLevel(0);
        // A loaded profile moves the defaults of speed measurements to its speed unit.
        k6200::speedMeasurementDefaultUnit() = speedDefaults_[0];
        k6200::balancerDefaultSpeedUnit() = speedDefaults_[1];
    }

    // Rebuilds the units and puts the records back to their starting values. As the tests below
    // show, a unit has four AC and four DC channels and one tacho. The log level is not touched,
    // so a test that needs it at 0 sets it itself.
    static void resetState(int units)
    {
        InstrumentState& state = InstrumentState::instance();
        state.createUnits(units, units);
        state.dcInputInMilliamps = false;
        state.dcInputResistor = 250.0;
        state.recentBearings.clear();
        state.recentPhaseShiftFrequencies.clear();
        // Assigns into the live records instead of replacing them, so references that a test
        // already holds stay valid.
        GlobalSettings::live() = GlobalSettings::factory();
        ModuleSettings::live() = ModuleSettings();
    }

    // Puts one key straight into the main file, past Config, so a test can store text that a save
    // would not produce.
    void write(const std::wstring& section, const std::wstring& key, const std::wstring& value)
    {
        writeIniString(section, key, value, main_);
    }

    // Initialized before the constructor's body runs, so it holds the defaults from before the
    // test; the destructor puts them back.
    const k6200::Unit speedDefaults_[2] { k6200::speedMeasurementDefaultUnit(), k6200::balancerDefaultSpeedUnit() };
    // Must stay ahead of the two paths, which are built from it in declaration order.
    TempDir dir_;
    std::filesystem::path main_ = dir_ / "Orv.cfg";
    std::filesystem::path profiles_ = dir_ / "Profiles";
    Config config_;
    InstrumentState& state_ = InstrumentState::instance();
};

} // namespace

// Pins the order of the sections and a few positions inside them, so a section that is moved,
// added or lost fails here.
TEST_F(ConfigSectionsTest, MainFileHoldsTheSectionsInLoadAndSaveOrder)
{
    resetState(2);
    // One entry in each recent list gives their sections something to hold.
    state_.recentBearings.addBearing(&k6200::BearingRecord::emptyRecord());
    state_.recentPhaseShiftFrequencies.addValue(12.5);
    config_.init(main_, profiles_);
    config_.save();

    std::vector<std::wstring> expected = { L"PROFILE", L"globals", L"INSTRUMENT", L"LOG" };
    // Sections are grouped by kind and not by channel: all eight sensors come first, then all
    // eight machine settings. Two units with four channels each make the eight.
    for (const wchar_t* name : { L"sensor", L"MACHINE SETTINGS", L"BEARING", L"sensorDC" }) {
        auto names = numberedNames(name, 8);
        expected.insert(expected.end(), names.begin(), names.end());
    }
    // The first unit's measurement section carries no number, the second one's does. BUMP TEST is
    // absent, as save() does not write it and readBumpTest loads it separately.
    for (const wchar_t* name :
        { L"tacho sensor1", L"tacho sensor2", L"meas settings", L"meas settings2", L"SPEC SETTINGS", L"RUNUP GLOBALS",
            L"BEARING RECENTLY USED 1", L"MORAV", L"LUBRI", L"ONLINE BOARD", L"MULTIPLEXER", L"PHASE SHIFT FREQUENCIES",
            L"SPEED CHECK", L"Wav Export", L"ULTRASOUND", L"Ultrasound Sensor" }) {
        expected.push_back(name);
    }
    EXPECT_EQ(linesOf(main_), expected);

    auto globals = linesOf(main_, L"globals");
    // An assert, because the fixed positions read below need a list of this length.
    ASSERT_EQ(globals.size(), 69u);
    EXPECT_EQ(globals.front(), L"modul offset");
    EXPECT_EQ(globals[41], L"pascal ref");
    EXPECT_EQ(globals[42], L"minimal coherence");
    EXPECT_EQ(globals.back(), L"record");
    // A save with factory settings leaves these two keys out, although a load does read "update
    // path" when it is there.
    EXPECT_EQ(std::count(globals.begin(), globals.end(), L"update path"), 0);
    EXPECT_EQ(std::count(globals.begin(), globals.end(), L"remote program"), 0);
    EXPECT_EQ(linesOf(main_, L"sensor1"),
        (std::vector<std::wstring> { L"sensitivity", L"ICP", L"UnitId", L"Prefix", L"UserUnit", L"UserUnit Code Page",
            L"angle", L"gap channel" }));
}

// A profile holds the settings without its own name or the recent lists, so loading one must not
// disturb those lists.
TEST_F(ConfigSectionsTest, ProfileCarriesNeitherProfileNameNorRecentLists)
{
    state_.recentBearings.addBearing(&k6200::BearingRecord::emptyRecord());
    state_.recentPhaseShiftFrequencies.addValue(12.5);
    config_.init(main_, profiles_);
    ASSERT_TRUE(config_.saveProfile(L"site"));
    const auto sections = linesOf(profiles_ / "site.cfg");
    EXPECT_EQ(sections.front(), L"globals");
    EXPECT_EQ(std::count(sections.begin(), sections.end(), L"PROFILE"), 0);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), L"BEARING RECENTLY USED 1"), 0);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), L"PHASE SHIFT FREQUENCIES"), 0);
    EXPECT_EQ(linesOf(profiles_ / "site.cfg", L"globals").back(), L"record");

    // Added after the profile was saved. Both frequencies, 12.5 and 30, must survive the load, so
    // a load that cleared the list or went back to an earlier one would fail the count.
    state_.recentPhaseShiftFrequencies.addValue(30.0);
    ASSERT_TRUE(config_.loadProfile(L"site"));
    EXPECT_EQ(state_.recentPhaseShiftFrequencies.count(), 2);
    EXPECT_EQ(state_.recentBearings.count(), 1);
}

// Round trip through the file: set values, save, wipe the records, load and compare, then save
// again and compare the two files.
TEST_F(ConfigSectionsTest, WrittenSettingsReadBackEqual)
{
    resetState(2);
    // A reference to the live record, as is the one for the modules below. After the reset and the
    // load, both show what came from the file.
    GlobalSettings& g = GlobalSettings::live();
    g.modulOffset = 2;
    g.dummy = false;
    g.phaseStabilityCoef = 0.123456789012345;
    g.language = L"DEU";
    g.buttonTextColor = 0x030201;
    g.colorScheme = 2;
    g.speedUnit = k6200::UnitRpm;
    g.recPlayStart = 3;
    state_.dcInputInMilliamps = true;
    state_.dcInputResistor = 100.5;
    k6200::SensorAC ac = k6200::SensorAC::generalDefault();
    ac.sensitivity = 10.5f;
    ac.icp = 1;
    ac.angle = 45.0f;
    ac.gapChannel = 2;
    ac.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    // Channels count across units from 0, so 6 is the third AC channel of the second unit. This
    // checks that channels beyond the first unit are stored too.
    state_.setConfiguredAcSensor(6, ac);
    k6200::SensorDC dc = k6200::SensorDC::defaultRecord();
    dc.offset = -3.25f;
    dc.unit.setUserChars("bar", 1252);
    state_.setConfiguredDcSensor(7, dc);
    k6200::SensorTacho tacho;
    tacho.pulsesPerRotation = 2.5;
    state_.setConfiguredSpeedSensor(1, tacho);
    k6200::IsoMachineClass machine;
    machine.group = 3;
    machine.foundation = 1;
    state_.setMachineClass(5, machine);
    k6200::BearingSetting bearing;
    bearing.source = k6200::BearingSetting::GeometryOnly;
    bearing.outerRingRotates = 1;
    bearing.bearing.setName(L"6205-2RS");
    bearing.bearing.elements = 9;
    bearing.bearing.bpfi = 5.4152;
    state_.setBearing(4, bearing);
    state_.triggerSettings(1)->runupMode = 4;
    state_.triggerSettings(1)->thresholdChannel = 3;
    state_.unitSetup(1)->settlingProlongation = 7;
    // The module values set here differ from their defaults, for example 64 against 1000 for the
    // memory size, so a key that is not stored shows up after the reset.
    ModuleSettings& m = ModuleSettings::live();
    m.spec.detect = 2;
    m.runup.maxMemorySize = 64;
    m.moravChannel = 3;
    m.lubriChannel = 2;
    m.multiplexer.port = 4;
    m.speedCheck.use = true;
    m.speedCheck.expectedSpeedHz = 24.75;
    m.wavExport.gains = { 0.5, 0.0, 2.0, 1.0 };
    m.ultrasound.dbMax = 90;
    m.ultrasound.sensor.sensitivity = 150.0f;
    Log::setGlobalLevel(3);
    bearing.bearing.setName(L"NU 210");
    state_.recentBearings.addBearing(&bearing.bearing);
    state_.recentPhaseShiftFrequencies.addValue(49.5);

    config_.init(main_, profiles_);
    config_.save();
    // Kept for the comparison at the end, since the second save changes the main file.
    const auto firstFile = dir_ / "first.cfg";
    std::filesystem::copy_file(main_, firstFile);
    // Copies by value, because the reset below overwrites the live records.
    const GlobalSettings savedGlobals = g;
    const ModuleSettings savedModules = m;
    std::vector<k6200::MeasurementSet> savedSetups;
    for (int u = 0; u < 2; ++u) {
        savedSetups.push_back(*state_.unitSetup(u));
    }

    // Wipes the records and the log level, so that what is compared next can only come from the
    // file.
    resetState(2);
    Log::setGlobalLevel(0);
    config_.load();

    EXPECT_EQ(g.modulOffset, 2);
    EXPECT_FALSE(g.dummy);
    // Compared exactly, so the stored text has to carry all the digits the double needs.
    EXPECT_EQ(g.phaseStabilityCoef, savedGlobals.phaseStabilityCoef);
    EXPECT_EQ(g.language, L"DEU");
    EXPECT_EQ(g.buttonTextColor, 0x030201u);
    EXPECT_EQ(g.colorScheme, 2);
    EXPECT_EQ(g.speedUnit, k6200::UnitRpm);
    EXPECT_EQ(g.recPlayStart, 3);
    EXPECT_TRUE(state_.dcInputInMilliamps);
    EXPECT_EQ(state_.dcInputResistor, 100.5);
    for (int u = 0; u < 2; ++u) {
        EXPECT_TRUE(state_.unitSetup(u)->equals(savedSetups[static_cast<size_t>(u)])) << u;
    }
    EXPECT_EQ(state_.configuredDcSensor(7)->unit.userChars(), "bar");
    EXPECT_EQ(Log::globalLevel(), 3);
    EXPECT_EQ(m.spec.detect, 2);
    EXPECT_EQ(m.runup.maxMemorySize, 64);
    EXPECT_EQ(m.moravChannel, 3);
    EXPECT_EQ(m.lubriChannel, 2);
    EXPECT_EQ(m.multiplexer.port, 4);
    EXPECT_TRUE(m.speedCheck.use);
    EXPECT_EQ(m.speedCheck.expectedSpeedHz, 24.75);
    EXPECT_EQ(m.wavExport.gains, savedModules.wavExport.gains);
    EXPECT_EQ(m.ultrasound.dbMax, 90);
    EXPECT_TRUE(m.ultrasound.sensor == savedModules.ultrasound.sensor);
    ASSERT_EQ(state_.recentBearings.count(), 1);
    EXPECT_TRUE(state_.recentBearings.at(0)->equals(bearing.bearing));
    ASSERT_EQ(state_.recentPhaseShiftFrequencies.count(), 1);
    EXPECT_EQ(*state_.recentPhaseShiftFrequencies.at(0), 49.5);

    // Saving what was just loaded must give the same keys and values, so repeated loads and saves
    // do not let settings drift.
    config_.save();
    // The phase-shift section is rewritten as a whole and so moves to the end; every value stays.
    for (const std::wstring& section : linesOf(firstFile)) {
        const auto before = platform::readProfileSection(firstFile, section);
        const auto after = platform::readProfileSection(main_, section);
        // An assert, because the loop below indexes both lists by the size of the first.
        ASSERT_EQ(after.size(), before.size()) << section;
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].key, before[i].key);
            EXPECT_EQ(after[i].value, before[i].value) << section << L" " << before[i].key;
        }
    }
}

// An empty profile name means no profile. Loading it returns some settings to factory values and
// leaves others as they are, and this test fixes which belong to which group.
TEST_F(ConfigSectionsTest, NoProfileResetsFactoryValuesAndKeepsHeldOnes)
{
    resetState(2);
    config_.init(main_, profiles_);
    GlobalSettings::live().screenWidth = 1024;
    GlobalSettings::live().record = L"old";
    for (int g = 0; g < 8; ++g) {
        k6200::SensorAC sensor;
        // Neither 100 nor 1, the two sensitivities expected after the reset, so a channel that was
        // left alone is noticed.
        sensor.sensitivity = 7.0f;
        state_.setConfiguredAcSensor(g, sensor);
    }
    state_.triggerSettings(0)->pretrigger = 20;
    state_.unitSetup(0)->settlingProlongation = 9;
    state_.dcInputResistor = 500.0;
    ModuleSettings::live().moravChannel = 3;
    ModuleSettings::live().lubriChannel = 3;

    ASSERT_TRUE(config_.loadProfile({}));

    EXPECT_EQ(GlobalSettings::live().screenWidth, 800);
    EXPECT_EQ(GlobalSettings::live().record, L"live");
    // The first channel has a default of its own: a sensor with ICP on, 100 and the unit g. The
    // others checked start as plain millivolt inputs with sensitivity 1.
    const k6200::SensorAC& first = *state_.configuredAcSensor(0);
    EXPECT_EQ(first.icp, 1);
    EXPECT_EQ(first.sensitivity, 100.0f);
    EXPECT_EQ(first.unit.type, k6200::UnitG);
    for (int g : { 1, 4, 7 }) {
        const k6200::SensorAC& other = *state_.configuredAcSensor(g);
        EXPECT_EQ(other.icp, 0) << g;
        EXPECT_EQ(other.sensitivity, 1.0f) << g;
        EXPECT_EQ(other.unit.type, k6200::UnitVolt) << g;
        EXPECT_EQ(other.unit.prefix, k6200::PrefixMilli) << g;
    }
    // Inside one unit the two rules meet: the trigger's pretrigger is reset, while the settling
    // prolongation below keeps its 9.
    EXPECT_EQ(state_.triggerSettings(0)->pretrigger, 0u);
    EXPECT_EQ(state_.unitSetup(0)->settlingProlongation, 9u);
    EXPECT_EQ(state_.dcInputResistor, 500.0);
    // The two channel settings were both set to 3 and differ here: the first is held, the second
    // reset.
    EXPECT_EQ(ModuleSettings::live().moravChannel, 3);
    EXPECT_EQ(ModuleSettings::live().lubriChannel, 0);
    // The read gives back its fallback, so no profile name is stored. The next line shows that the
    // factory values already reached the main file without a call to save().
    EXPECT_EQ(readIniText(L"PROFILE", L"name", L"x", main_), L"x");
    EXPECT_EQ(readIniInt(L"globals", L"screen width", 0, main_), 800);
}

// Values out of range in the globals are corrected on load. Some go to the nearest bound, as 5 to
// 10 and 95 to 90, others to a default, as -1 to 32. Valid ones such as speed unit 14 stay.
TEST_F(ConfigSectionsTest, GlobalsAreRepairedAfterReading)
{
    struct Case {
        const wchar_t* key;
        const wchar_t* text;
        // A pointer to member lets one table name the field that each key fills.
        int32_t GlobalSettings::*member;
        int32_t expected;
    } cases[] = {
        { L"obsolete project space", L"5", &GlobalSettings::obsoleteProjectSpace, 10 },
        { L"obsolete project space", L"95", &GlobalSettings::obsoleteProjectSpace, 90 },
        { L"obsolete project days", L"2", &GlobalSettings::obsoleteProjectDays, 5 },
        { L"cascade spectra", L"-1", &GlobalSettings::cascadeSpectra, 32 },
        { L"frequency unit", L"7", &GlobalSettings::frequencyUnit, k6200::UnitHertz },
        { L"speed unit", L"14", &GlobalSettings::speedUnit, k6200::UnitRpm },
        { L"speed unit", L"40", &GlobalSettings::speedUnit, k6200::UnitHertz },
        { L"route start button", L"2", &GlobalSettings::routeStartButton, 0 },
        { L"color scheme", L"2", &GlobalSettings::colorScheme, 2 },
        { L"rec play start", L"4", &GlobalSettings::recPlayStart, 0 },
    };
    config_.init(main_, profiles_);
    // The cases share one file, so keys from earlier cases can still be present while later ones
    // load.
    for (const Case& c : cases) {
        write(L"globals", c.key, c.text);
        config_.load();
        EXPECT_EQ(GlobalSettings::live().*c.member, c.expected) << c.key << L" " << c.text;
    }
    // An empty language or title counts as missing and gives the default text.
    write(L"globals", L"language", L"");
    write(L"globals", L"virtual title", L"");
    // The third component is missing, so the whole colour falls back to white instead of keeping
    // the two numbers.
    write(L"globals", L"button text color", L"1;2");
    // Longer than the setting takes: 300 characters go in and 259 come back.
    write(L"globals", L"update path", std::wstring(300, L'p'));
    config_.load();
    EXPECT_EQ(GlobalSettings::live().language, L"ENG");
    EXPECT_EQ(GlobalSettings::live().virtualTitle, L"K6210 Kestrel Unit");
    EXPECT_EQ(GlobalSettings::live().buttonTextColor, 0xFFFFFFu);
    EXPECT_EQ(GlobalSettings::live().updatePath.size(), 259u);
    // Checked again after several more loads, since the repair has to hold on each of them.
    EXPECT_EQ(GlobalSettings::live().obsoleteProjectDays, 5);
}

// The display units are kept apart from the settings, so a load alone does not move them; the
// refresh calls carry the new choice over.
TEST_F(ConfigSectionsTest, DisplayUnitsFollowTheLoadedSettings)
{
    config_.init(main_, profiles_);
    // As the checks below show, 14 is the number stored for rpm and 24 the one for cpm.
    write(L"globals", L"speed unit", L"14");
    write(L"globals", L"frequency unit", L"24");
    config_.load();
    k6200::refreshSpeedUnit();
    k6200::refreshFrequencyUnit();
    EXPECT_EQ(k6200::speedUnit().type, k6200::UnitRpm);
    // The expected name and factor are looked up, so the test does not depend on their actual
    // values.
    std::wstring cpmName;
    double cpmFactor = 0.0;
    k6200::lookupFrequencyUnit(k6200::UnitCpm, cpmName, cpmFactor);
    EXPECT_EQ(k6200::frequencyUnitName(), cpmName);
    EXPECT_EQ(k6200::frequencyUnitFactor(), cpmFactor);
    config_.loadProfile({});
    k6200::refreshSpeedUnit();
    EXPECT_EQ(k6200::speedUnit().type, k6200::UnitHertz);
}

// Writes single keys by hand and checks how each channel section treats missing, oversized and
// out-of-range values.
TEST_F(ConfigSectionsTest, ChannelSectionsReadByTheirRules)
{
    config_.init(main_, profiles_);
    // Only the user text is present, so type and prefix must stay those of the default millivolt
    // unit.
    write(L"sensor2", L"UserUnit", L"mm");
    // Group 5 is out of range and reads as 0, while the valid foundation beside it is kept: each
    // key is judged by itself. The bearing source 3 below is refused in the same way.
    write(L"MACHINE SETTINGS1", L"group", L"5");
    write(L"MACHINE SETTINGS1", L"foundation", L"1");
    write(L"BEARING1", L"source", L"3");
    // Longer than a bearing name can be; the first 63 characters are kept.
    write(L"BEARING1", L"type", std::wstring(70, L'b'));
    write(L"BEARING1", L"rot out", L"on");
    // The key is spelled this way in the files, so it has to stay. The number is narrowed to a
    // byte: 257 - 256 = 1.
    write(L"meas settings", L"treshold_chanel", L"257");
    // The marker for "no value" has to come back as exactly the same float, or code comparing with
    // it would take it for an angle.
    write(L"sensor3", L"angle", iniFloatText(kNoValueFloat));
    config_.load();

    const k6200::SensorAC& userUnit = *state_.configuredAcSensor(1);
    EXPECT_EQ(userUnit.unit.type, k6200::UnitVolt);
    EXPECT_EQ(userUnit.unit.prefix, k6200::PrefixMilli);
    EXPECT_EQ(userUnit.unit.userChars(), "mm");
    EXPECT_EQ(state_.machineClass(0)->group, 0);
    EXPECT_EQ(state_.machineClass(0)->foundation, 1);
    EXPECT_EQ(state_.bearing(0)->source, 0);
    EXPECT_EQ(std::wstring(state_.bearing(0)->bearing.name), std::wstring(63, L'b'));
    EXPECT_EQ(state_.bearing(0)->outerRingRotates, 1);
    // Nothing was written for the second channel, so it shows what a bearing looks like without
    // stored values.
    EXPECT_EQ(state_.bearing(1)->source, k6200::BearingSetting::NoBearing);
    EXPECT_EQ(state_.bearing(1)->bearing.elements, 0.0);
    EXPECT_EQ(state_.triggerSettings(0)->thresholdChannel, 1);
    EXPECT_EQ(state_.configuredAcSensor(2)->angle, kNoValueFloat);
    const k6200::SensorTacho& tacho = *state_.configuredSpeedSensor(0);
    EXPECT_EQ(tacho.pulsesPerRotation, 1.0);
    EXPECT_EQ(tacho.minimumSpeed, 0.5);
    EXPECT_EQ(tacho.blockSize(), 28u);
}

// The module sections differ in how they read flags, numbers and lists, and each rule is checked
// with a value that shows the difference.
TEST_F(ConfigSectionsTest, ModuleSectionsReadByTheirRules)
{
    config_.init(main_, profiles_);
    // Expected to read as false: this key does not take "on" for true, unlike the flags that go
    // through readIniBool.
    write(L"SPEED CHECK", L"use", L"on");
    // Reading stops at the point, which leaves 7.
    write(L"SPEED CHECK", L"tolerance percent", L"7.5");
    // Narrowed to a byte: 261 - 256 = 5.
    write(L"BUMP TEST", L"hits", L"261");
    write(L"PHASE SHIFT FREQUENCIES", L"1", L"10");
    // A frequency of 0 is left out but does not end the list, so 10 and 25 remain.
    write(L"PHASE SHIFT FREQUENCIES", L"2", L"0");
    write(L"PHASE SHIFT FREQUENCIES", L"3", L"25");
    // Out of range for an index, so it reads as 0, while the valid value of the next key is kept.
    write(L"SPEC SETTINGS", L"detect", L"3");
    write(L"SPEC SETTINGS", L"graph lines", L"1");
    for (int n = 1; n <= 10; ++n) {
        write(fmt::format(L"BEARING RECENTLY USED {}", n), L"type", fmt::format(L"B{}", n));
    }
    // No key for these is written here, so the load must bring back the defaults, four gains of
    // 1.0 and no mixer, instead of keeping what the live record holds.
    ModuleSettings::live().wavExport.mixer = true;
    ModuleSettings::live().wavExport.gains = { 3.0 };
    config_.load();
    // Called separately, as load() does not cover the bump test section.
    config_.readBumpTest();

    const ModuleSettings& m = ModuleSettings::live();
    EXPECT_FALSE(m.speedCheck.use);
    EXPECT_EQ(m.speedCheck.tolerancePercent, 7);
    EXPECT_EQ(m.bumpTest.hits, 5);
    EXPECT_EQ(m.spec.detect, 0);
    EXPECT_EQ(m.spec.graphLines, 1);
    EXPECT_EQ(m.wavExport.gains, std::vector<double>(4, 1.0));
    EXPECT_FALSE(m.wavExport.mixer);
    ASSERT_EQ(state_.recentPhaseShiftFrequencies.count(), 2);
    EXPECT_EQ(*state_.recentPhaseShiftFrequencies.at(0), 10.0);
    EXPECT_EQ(*state_.recentPhaseShiftFrequencies.at(1), 25.0);
    ASSERT_EQ(state_.recentBearings.count(), 10);

    // The list shrinks from ten entries to three. The save has to remove sections 4 to 10, or the
    // old bearings would return at the next load.
    state_.recentBearings.clear();
    for (const wchar_t* name : { L"x", L"y", L"z" }) {
        k6200::BearingRecord record = k6200::BearingRecord::emptyRecord();
        record.setName(name);
        state_.recentBearings.addBearing(&record);
    }
    config_.save();
    const auto sections = linesOf(main_);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), L"BEARING RECENTLY USED 3"), 1);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), L"BEARING RECENTLY USED 4"), 0);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), L"BEARING RECENTLY USED 10"), 0);
    // The newest entry is last in the list, so the last one added has the highest number.
    EXPECT_EQ(readIniText(L"BEARING RECENTLY USED 3", L"type", {}, main_), L"z");
}

// Four units with sixteen AC and sixteen DC channels are saved as one replacement of the file:
// the new file is renamed over the old one exactly once, and the old file stays whole until then.
TEST_F(ConfigSectionsTest, WavExportValuesThatWouldScaleToNanAreRefused)
{
    config_.init(main_, profiles_);
    struct Case {
        const wchar_t* rangeValue;
        const wchar_t* gain;
        double expectedRange;
        double expectedGain;
    };
    // The bounds are 0.001 to 1000 for a positive range value and 1000000 either way for a gain.
    // So 1e300 and -1e7 are too large, -2.5 is allowed, and a gain of exactly 1000000 still
    // passes.
    const Case cases[] = {
        { L"1e-310", L"1e308", 1.5, 1.0 }, // an infinite scale, an infinite peak
        { L"1e300", L"-1e7", 1.5, 1.0 },
        { L"inf", L"nan", 1.5, 1.0 },
        { L"13.8", L"-2.5", 13.8, -2.5 },
        { L"-1", L"1000000", -1.0, 1e6 }, // 0 or less: automatic scaling
    };
    for (const Case& c : cases) {
        write(L"Wav Export", L"range.type", L"0");
        write(L"Wav Export", L"range.value", c.rangeValue);
        // Channel keys count from 1 and the gains from 0, so "ac2" fills gains[1].
        write(L"Wav Export", L"ac2", c.gain);
        config_.load();
        const WavExportSettings& read = ModuleSettings::live().wavExport;
        EXPECT_EQ(read.rangeValue, c.expectedRange) << c.rangeValue;
        EXPECT_EQ(read.gains[1], c.expectedGain) << c.gain;
    }
}

// Watches the directory during a second save of four units, to prove that the file is swapped by
// one rename and not written in place.
TEST_F(ConfigSectionsTest, WholeSaveReplacesTheFileOnce)
{
    resetState(4);
    config_.init(main_, profiles_);
    config_.save();
    const auto oldBytes = readBytes(main_);
    const auto oldCopy = dir_ / "old-link";
    // A second name for the same file data. A rename over the main file leaves this name on the
    // old data, while a write in place would show through it.
    std::filesystem::create_hard_link(main_, oldCopy);

    GlobalSettings::live().screenWidth = 1280;
    for (int g = 0; g < 16; ++g) {
        k6200::SensorAC sensor = *state_.configuredAcSensor(g);
        sensor.sensitivity = static_cast<float>(g + 2);
        state_.setConfiguredAcSensor(g, sensor);
    }

    // Opened after the first save, so only the second one is counted. Non-blocking, so that
    // reading ends once the queue is empty.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir_.path().c_str(), IN_MOVED_TO | IN_MODIFY), 0);
    config_.save();
    int renames = 0;
    int inPlaceWrites = 0;
    // Aligned because the bytes are read as inotify_event records.
    alignas(inotify_event) char buffer[64 * 1024];
    ssize_t n;
    while ((n = ::read(watch, buffer, sizeof buffer)) > 0) {
        // Events vary in length: each is a fixed header followed by a name of len bytes, so the
        // step adds both.
        for (char* p = buffer; p < buffer + n;) {
            auto* event = reinterpret_cast<inotify_event*>(p);
            // Other names in the directory, such as a temporary file, are not counted. An event
            // without a name has length 0.
            if (event->len > 0 && std::string(event->name) == "Orv.cfg") {
                renames += (event->mask & IN_MOVED_TO) != 0;
                inPlaceWrites += (event->mask & IN_MODIFY) != 0;
            }
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);

    EXPECT_EQ(renames, 1);
    EXPECT_EQ(inPlaceWrites, 0);
    EXPECT_EQ(readBytes(oldCopy), oldBytes);
    EXPECT_EQ(readIniInt(L"globals", L"screen width", 0, main_), 1280);
    // The last of the sixteen channels has index 15, so its value is 15 + 2 = 17.
    EXPECT_EQ(readIniFloat(L"sensor16", L"sensitivity", 0, main_), 17.0f);
    EXPECT_EQ(readIniFloat(L"tacho sensor4", L"trig_th", 0, main_), 1.0f);
}

// A group of settings, and a step of several groups, reach the file in one replacement: a kill at
// any point leaves the file as it was before or as the whole step makes it, never half of it.
TEST_F(ConfigSectionsTest, AStepKilledAtAnyPointLeavesTheOldFileOrTheNewOne)
{
    resetState(4);
    config_.init(main_, profiles_);
    config_.save();
    const auto oldBytes = readBytes(main_);

    GlobalSettings::live().screenWidth = 1280;
    GlobalSettings::live().language = L"DEU";
    ModuleSettings::live().spec.graphLines = 1;
    for (int g = 0; g < 16; ++g) {
        k6200::SensorAC sensor = *state_.configuredAcSensor(g);
        sensor.sensitivity = static_cast<float>(g + 2);
        state_.setConfiguredAcSensor(g, sensor);
    }
    const std::vector<std::pair<const char*, std::function<void()>>> steps {
        { "the start's step",
            [this] {
                // Held until the lambda ends, so the three writers share one copy of the file, and
                // the step's destructor writes it. Without it each writer would commit on its own,
                // and a kill between them would leave a mixture.
                const SettingsStep step = config_.step();
                config_.writeGlobals();
                config_.writeGlobals2();
                config_.writeSpecSettings();
            } },
        { "every sensor", [this] { config_.writeSensors(); } },
    };
    for (const auto& [name, work] : steps) {
        // The first run is not killed and gives the bytes that a finished step must leave.
        testing_support::writeBytes(main_, oldBytes);
        work();
        const auto newBytes = readBytes(main_);
        // If both states were equal, the comparison below would prove nothing.
        ASSERT_NE(newBytes, oldBytes) << name;
        int n = 1;
        for (;; ++n) {
            // Each round starts from the old file, since the round before may have replaced it.
            testing_support::writeBytes(main_, oldBytes);
            const bool killed = testing_support::runKilledAtFileChange(n, work);
            const auto left = readBytes(main_);
            EXPECT_TRUE(left == oldBytes || left == newBytes) << name << ", killed at change " << n;
            // No kill means the work ended before its n-th change, so every earlier point has been
            // tried and the loop can stop.
            if (!killed) {
                EXPECT_EQ(left, newBytes) << name;
                break;
            }
        }
        // Makes sure that the kills took place: n above 2 means that the rounds for the first and
        // second change were both cut short.
        EXPECT_GT(n, 2) << name << " changes files more than once on its way";
    }
}
