/*
 * Checks the item lists of the global menu, the sensors menu and the signal source choice, and the
 * search for the help page. The menu tests mostly compare the ids in order, then look at single
 * labels or flags. The sensors menu depends on the process-wide InstrumentState, so its unit count
 * is set before each list is built. The source list and the help search read folders made in a
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/instrument/InstrumentState.h"
#include "core/records/RecordFolder.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/HelpPage.h"
#include "ui/model/SensorsMenuItems.h"
#include "ui/model/SignalSourceItems.h"

namespace {

// Reduces a menu to its ids, so that one comparison covers both which items are there and their
// order.
std::vector<int32_t> ids(const std::vector<MenuItem>& items)
{
    std::vector<int32_t> result;
    for (const MenuItem& item : items) {
        result.push_back(item.id);
    }
    return result;
}

} // namespace

TEST(GlobalMenuItems, EachConditionShowsItsItemAndTheSourceItemComesLast)
{
    using namespace globalmenu;
    // Only conditions that are off by default are set here; those cleared for the second state
    // below start out on.
    GlobalMenuState all;
    all.speedCheck = true;
    all.brightness = true;
    all.signalSourceName = L"Demo1";
    const std::vector<MenuItem> full = globalMenuItems(all);
    EXPECT_EQ(ids(full),
        (std::vector<int32_t> { TriggerSettings, GlobalSettings, Appearance, Runup, SpecSettings, DateTime, SpeedCheck,
            UserNotices, Profiles, About, Help, Screenshot, Brightness, SignalSource }));
    EXPECT_EQ(full.back().label, L"Signal Source = Demo1");
    EXPECT_TRUE(full.back().selectable);

    GlobalMenuState none;
    none.triggerSettings = false;
    none.specSettings = false;
    none.profilesAndNotices = false;
    none.clockSettable = false;
    none.signalSourceSelectable = false;
    const std::vector<MenuItem> few = globalMenuItems(none);
    EXPECT_EQ(
        ids(few), (std::vector<int32_t> { GlobalSettings, Appearance, Runup, About, Help, Screenshot, SignalSource }));
    // The source item stays in the menu when the source cannot be chosen, but it cannot be
    // selected.
    EXPECT_FALSE(few.back().selectable);
}

TEST(SensorsMenuItems, ChannelIdsCarryTheChannelAndTachoItemsFollowTheUnitCount)
{
    using namespace sensorsmenu;
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    // An id is the action plus 256 times the channel. AC channels 0, 1 and 3 are on, which gives
    // 1, 257 and 769; 513 is absent because channel 2 is off.
    const SensorsMenuState one { { true, true, false, true }, { true }, { true } };
    EXPECT_EQ(ids(sensorsMenuItems(one)),
        (std::vector<int32_t> {
            1, 257, 769, AllAcSensors, AllBearings, AllIso, 5, AllDcSensors, Tacho, SettlingProlongation }));
    EXPECT_EQ(sensorsMenuItems(one).front().label, L"AC 1");

    state.createUnits(2, 2);
    const SensorsMenuState two { std::vector<bool>(8, true), {}, { true, true } };
    const std::vector<MenuItem> items = sensorsMenuItems(two);
    EXPECT_EQ(items[5].id, 1281) << "AC channel 5 of two units";
    EXPECT_EQ(action(1281), AcChannel);
    // 1281 = 1 + 5 * 256, so action and target take the id apart again.
    EXPECT_EQ(target(1281), 5);
    // Only the end of the list is compared. Two tachos get an item each, 7 and 7 + 256 = 263, and
    // one for all of them, where a single unit has just the Tacho item.
    const std::vector<int32_t> all = ids(items);
    EXPECT_EQ(std::vector<int32_t>(all.end() - 4, all.end()),
        (std::vector<int32_t> { 7, 263, AllTachoSensors, SettlingProlongation }));
    // The state outlives this test, so the count goes back to one unit for the tests that follow.
    state.createUnits(1, 1);
}

TEST(SignalSourceItems, LiveThenSortedDemoFilesThenSortedRecordsWithData)
{
    testing_support::TempDir dir;
    const std::filesystem::path demo = dir.path() / "demo";
    const std::filesystem::path records = dir.path() / "records";
    std::filesystem::create_directories(demo);
    std::filesystem::create_directories(records);
    for (const char* name : { "zeta.dat", "Alpha.dat", "beta.dat" }) {
        std::ofstream(demo / name) << "x";
    }
    const std::wstring recordRoot = platform::widePath(records);
    for (const wchar_t* name : { L"Run2", L"empty", L"run1" }) {
        ASSERT_EQ(k6200::createRecord(recordRoot, name), 0);
        // The record named empty exists but gets no data, so it must not be offered.
        if (std::wstring_view(name) != L"empty") {
            std::ofstream(records / name / "data") << std::string(4096, 'x');
        }
    }
    const std::vector<MenuItem> items = signalSourceItems(platform::widePath(demo), recordRoot);
    std::vector<std::wstring> labels;
    for (const MenuItem& item : items) {
        labels.push_back(item.label);
    }
    // run1 comes before Run2, which a case-sensitive sort would reverse. The row for all records
    // closes the list.
    EXPECT_EQ(
        labels, (std::vector<std::wstring> { L"Live", L"Alpha.dat", L"beta.dat", L"zeta.dat", L"run1", L"Run2", L"All records" }));
    // The id gives only the kind of source: 0 live, 2 demo file, 1 record, 3 all records. Several
    // rows share one, so finding the row to select takes both the name and the kind.
    EXPECT_EQ(ids(items), (std::vector<int32_t> { 0, 2, 2, 2, 1, 1, 3 }));
    EXPECT_EQ(signalSourceItemToSelect(items, L"Run2", sourceitem::Record), 5);
    // Without a match the selection falls back to row 0, Live.
    EXPECT_EQ(signalSourceItemToSelect(items, L"Run2", sourceitem::Demo), 0) << "same name, other kind";

    // Without a record that holds data there is nothing to batch.
    std::filesystem::remove_all(records / "run1");
    std::filesystem::remove_all(records / "Run2");
    EXPECT_EQ(ids(signalSourceItems(platform::widePath(demo), recordRoot)), (std::vector<int32_t> { 0, 2, 2, 2 }));
}

TEST(HelpPage, TheLanguageThenEnglishThenTheLastLanguageThenNone)
{
    testing_support::TempDir dir;
    const std::wstring help = platform::widePath(dir.path());
    EXPECT_EQ(helpPagePath(help, L"cze"), L"");
    // Creates a language folder with a help page and returns the path the search is expected to
    // give for it.
    const auto page = [&](const char* language) {
        std::filesystem::create_directories(dir.path() / language);
        std::ofstream(dir.path() / language / "help.htm") << "<html></html>";
        return platform::widePath(dir.path() / language / "help.htm");
    };
    std::filesystem::create_directories(dir.path() / "zzz"); // a folder without a page
    const std::wstring ger = page("ger");
    const std::wstring fre = page("fre");
    // Neither cze nor eng exists, so the last folder by name is tried, which is zzz. The search
    // does not go on to ger or fre when that one has no page.
    EXPECT_EQ(helpPagePath(help, L"cze"), L"") << "the last folder has no page";
    std::filesystem::remove(dir.path() / "zzz");
    // With zzz gone, ger is the last by name, although fre was created after it.
    EXPECT_EQ(helpPagePath(help, L"cze"), ger);
    const std::wstring eng = page("eng");
    // English now goes before the last folder; a folder for the requested language would go before
    // both.
    EXPECT_EQ(helpPagePath(help, L"cze"), eng);
    EXPECT_EQ(helpPagePath(help, L"fre"), fre);
}
