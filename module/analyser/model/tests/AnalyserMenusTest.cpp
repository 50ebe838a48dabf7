/*
 * Checks the two analyser menus and the mode table they depend on. Each menu is built from a mode
 * and a plain state struct, so a test sets a few fields, builds the menu again and compares the
 * item ids. Ids are compared as ordered lists, which fixes the order on screen as well as the
 * content; whether an item is enabled is checked separately through enabled().
 */
#include <gtest/gtest.h>

#include <vector>

#include "module/analyser/model/AnalyserMenus.h"
#include "module/analyser/model/AnalyserMode.h"
#include "text/lang/LocalizedText.h"

using namespace k6200;

namespace {

std::vector<int> ids(const std::vector<AnalyserMenuItem>& items)
{
    std::vector<int> out;
    for (const AnalyserMenuItem& item : items) {
        out.push_back(item.id);
    }
    return out;
}

// A missing id is reported as a failure as well as returning false, so an EXPECT_FALSE cannot pass
// just because the item is gone from the menu.
bool enabled(const std::vector<AnalyserMenuItem>& items, int id)
{
    for (const AnalyserMenuItem& item : items) {
        if (item.id == id) {
            return item.enabled;
        }
    }
    ADD_FAILURE() << "no item " << id;
    return false;
}

} // namespace

TEST(AnalyserMenus, TheProjectListOffersTheModesNewItemsAndExports)
{
    AnalyserMenu1State s;
    s.where = AnalyserMenu1State::ProjectList;
    s.listHasItems = true;
    // The four modules share items 5 to 8, 10 and 11. Module 1 replaces item 1 with 2, 3 and 4 and
    // adds 15, module 2 adds 9, module 3 adds 14, and module 9 has item 1 and the shared ones
    // alone.
    EXPECT_EQ(ids(analyserMenu1(AnalyserMode::forModule(1), s)),
        (std::vector<int> { 2, 3, 4, 5, 6, 7, 8, 10, 11, 15 }));
    EXPECT_EQ(ids(analyserMenu1(AnalyserMode::forModule(2), s)), (std::vector<int> { 1, 5, 6, 7, 8, 9, 10, 11 }));
    EXPECT_EQ(ids(analyserMenu1(AnalyserMode::forModule(3), s)), (std::vector<int> { 1, 5, 6, 7, 8, 10, 11, 14 }));
    EXPECT_EQ(ids(analyserMenu1(AnalyserMode::forModule(9), s)), (std::vector<int> { 1, 5, 6, 7, 8, 10, 11 }));

    // Copy, rename and notices act on one project: marks disable them.
    s.anyChecked = true;
    const auto marked = analyserMenu1(AnalyserMode::forModule(1), s);
    EXPECT_FALSE(enabled(marked, 5));
    EXPECT_FALSE(enabled(marked, 6));
    EXPECT_FALSE(enabled(marked, 10));
    EXPECT_TRUE(enabled(marked, 7));
    EXPECT_FALSE(enabled(marked, 8)) << "no stored data";
}

TEST(AnalyserMenus, TheTreeListDependsOnTheLevel)
{
    AnalyserMenu1State s;
    s.where = AnalyserMenu1State::TreeList;
    s.listHasItems = true;
    const AnalyserMode analyser = AnalyserMode::forModule(1);
    s.level = 0;
    EXPECT_EQ(ids(analyserMenu1(analyser, s)), (std::vector<int> { 15, 20, 21, 22, 23, 25, 33 }));
    s.level = 1;
    // Level 1 keeps the whole list of level 0 and appends 27, 28 and 26.
    EXPECT_EQ(ids(analyserMenu1(analyser, s)), (std::vector<int> { 15, 20, 21, 22, 23, 25, 33, 27, 28, 26 }));
    s.level = 2;
    s.defaultSpeed = 25.0;
    // Level 2 is a list of its own: 15, 25 and 26 are gone, 16 to 19 and 34 are new, and 20 stands
    // between 17 and 18.
    EXPECT_EQ(ids(analyserMenu1(analyser, s)), (std::vector<int> { 16, 17, 20, 18, 19, 21, 22, 23, 33, 34, 27, 28 }));
    EXPECT_FALSE(enabled(analyserMenu1(analyser, s), 27)) << "nothing stored";
    // The item is listed either way; the stored results of the selection just switch it on.
    s.selectedHasStoredResults = true;
    EXPECT_TRUE(enabled(analyserMenu1(analyser, s), 27));
}

TEST(AnalyserMenus, TheGraphViewsAndTheTrendList)
{
    AnalyserMenu1State s;
    s.where = AnalyserMenu1State::Actual;
    // Module 1 has item 29 ahead of the list that module 3 shows.
    EXPECT_EQ(ids(analyserMenu1(AnalyserMode::forModule(1), s)), (std::vector<int> { 29, 32, 30, 33, 27 }));
    EXPECT_EQ(ids(analyserMenu1(AnalyserMode::forModule(3), s)), (std::vector<int> { 32, 30, 33, 27 }));
    s.singleMeasurementSet = true;
    // A single measurement set loses item 30 and keeps the rest in the same order.
    EXPECT_EQ(ids(analyserMenu1(AnalyserMode::forModule(1), s)), (std::vector<int> { 29, 32, 33, 27 }));
    s.singleMeasurementSet = false;
    s.where = AnalyserMenu1State::History;
    // The history view offers 31 and 28 where the actual view had 29, 33 and 27.
    const auto history = analyserMenu1(AnalyserMode::forModule(1), s);
    EXPECT_EQ(ids(history), (std::vector<int> { 32, 30, 31, 28 }));
    EXPECT_FALSE(enabled(history, 31));
    s.storedData = true;
    EXPECT_TRUE(enabled(analyserMenu1(AnalyserMode::forModule(1), s), 31));
    // In the history it is module 3 that has one item more, 27 at the end.
    EXPECT_EQ(ids(analyserMenu1(AnalyserMode::forModule(3), s)), (std::vector<int> { 32, 30, 31, 28, 27 }));
    s.where = AnalyserMenu1State::TrendList;
    EXPECT_EQ(ids(analyserMenu1(AnalyserMode::forModule(3), s)), (std::vector<int> { 38, 39 }));
    s.where = AnalyserMenu1State::Nothing;
    EXPECT_TRUE(analyserMenu1(AnalyserMode::forModule(1), s).empty());
}

TEST(AnalyserMenus, TheMeasurementMenu)
{
    AnalyserMenu3State s;
    const AnalyserMode analyser = AnalyserMode::forModule(1);
    const auto none = analyserMenu3(analyser, s);
    EXPECT_EQ(ids(none), (std::vector<int> { 2, 1, 3, 6, 4, 5, 7, 8, 9, 10 }));
    for (const AnalyserMenuItem& item : none) {
        // Both sides are booleans: items 1 and 2 must be enabled in the empty state and the other
        // eight must not be.
        EXPECT_EQ(item.enabled, item.id == 1 || item.id == 2) << item.id;
    }
    // Module 9 lacks item 2; the order of the others does not change.
    EXPECT_EQ(ids(analyserMenu3(AnalyserMode::forModule(9), s)), (std::vector<int> { 1, 3, 6, 4, 5, 7, 8, 9, 10 }));
    s.historyView = true;
    // The history view drops items 1 to 5, leaving 6 to 10.
    EXPECT_EQ(ids(analyserMenu3(analyser, s)), (std::vector<int> { 6, 7, 8, 9, 10 }));
    s.historyView = false;
    s.singleMeasurementSet = true;
    // Unlike the history view, a single set keeps item 4. The view flag is cleared first so that
    // the two reductions are not mixed.
    EXPECT_EQ(ids(analyserMenu3(analyser, s)), (std::vector<int> { 6, 4, 7, 8, 9, 10 }));
    // A spectrum with results: UFF and CSV, never WAV.
    s.usableSelection = true;
    // The selection and the format flags are set together, and items 7 and 9 come on while 8 and
    // 10 stay off.
    s.uff = s.csv = true;
    const auto spectrum = analyserMenu3(analyser, s);
    EXPECT_TRUE(enabled(spectrum, 7));
    EXPECT_FALSE(enabled(spectrum, 8));
    EXPECT_TRUE(enabled(spectrum, 9));
    EXPECT_FALSE(enabled(spectrum, 10));
}

TEST(AnalyserMode, TheFourModules)
{
    struct Case {
        int id;
        const wchar_t* folder;
        const wchar_t* title;
        const wchar_t* word;
        const wchar_t* level2;
        const wchar_t* moduleTitle;
    };
    const Case cases[] = {
        { 1, L"Orvanalyser", L"Project List", L"Project", L"Set", L"Analyzer" },
        { 2, L"Orvroute", L"Route List", L"Route", L"Point", L"Route" },
        { 3, L"Orvrunup", L"Set List", L"Set", L"Set", L"Runup" },
        { 9, L"Orvoctave", L"Set List", L"Project", L"Set", L"Octave Analysis" },
    };
    for (const Case& c : cases) {
        const AnalyserMode mode = AnalyserMode::forModule(c.id);
        EXPECT_EQ(mode.moduleId, c.id);
        EXPECT_EQ(std::wstring(mode.folderName), c.folder);
        EXPECT_EQ(mode.listTitle->str(), c.title);
        EXPECT_EQ(mode.itemWord->str(), c.word);
        EXPECT_EQ(mode.levelWord(2)->str(), c.level2);
        EXPECT_EQ(mode.continuousSaving(), c.id == 3);
        EXPECT_EQ(mode.localFolder(L"/d"), std::wstring(L"/d/") + c.folder);
        EXPECT_EQ(mode.moduleTitle->str(), c.moduleTitle);
        // The four flags add up to exactly 1, so a module with no flag or with two fails here.
        EXPECT_EQ(int(mode.analyser) + int(mode.route) + int(mode.runup) + int(mode.octave), 1) << "one mode flag";
    }
    // An unknown id is turned into module 1 altogether: the stored moduleId changes too, not just
    // the flag.
    const AnalyserMode other = AnalyserMode::forModule(5);
    EXPECT_TRUE(other.analyser) << "any other module id is the analyser";
    EXPECT_EQ(other.moduleId, 1);
    EXPECT_EQ(AnalyserMode::forModule(2).levelPrompt(1)->str(), L"Enter the machine name.");
    EXPECT_EQ(AnalyserMode::forModule(2).levelWord(0)->str(), L"Route");
    EXPECT_EQ(AnalyserMode::forModule(3).levelPrompt(3)->str(), L"Enter the meas name.");
    // Levels outside the table give a null pointer, tested at -1 for the prompt and at 4 for the
    // word, so a caller with an unchecked level must test before calling str().
    EXPECT_EQ(AnalyserMode::forModule(9).levelPrompt(-1), nullptr);
    EXPECT_EQ(AnalyserMode::forModule(1).levelPrompt(1)->str(), L"Enter the L1 name.");
    EXPECT_EQ(AnalyserMode::forModule(1).levelWord(4), nullptr);
}
