/*
 * Checks three independent lookups: the module and project named by the start setting, the icon
 * grid of the launcher with its arrow moves, and the keys and answers of message boxes. None of
 * them keeps state between calls here, so the cases can be read on their own.
 */
#include <gtest/gtest.h>

#include "text/sections/ButtonsTexts.h"
#include "ui/model/LauncherGrid.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"

TEST(ModuleTable, TheOpenSettingNamesTheStartModule)
{
    struct Case {
        std::wstring_view setting;
        int id;
        std::wstring_view project;
    };
    // The part before the slash names the module and the rest the project. Surrounding blanks,
    // case and leading slashes do not matter. A name that is not accepted, such as tests or
    // ultrasound, leads to the launcher, as an empty setting does.
    const Case cases[] = {
        { L"Analyzer/ P1 ", ModuleAnalyser, L"P1" },
        { L" RUNUP ", ModuleRunup, L"" },
        { L"//balancer/job", ModuleBalancer, L"job" },
        { L"calib", ModuleCalib, L"" },
        { L"tests", ModuleLauncher, L"" },
        { L"ultrasound", ModuleLauncher, L"" },
        { L"nothing", ModuleLauncher, L"" },
        { L"", ModuleLauncher, L"" },
    };
    for (const Case& c : cases) {
        const StartModule start = parseStartModule(c.setting);
        EXPECT_EQ(start.id, c.id) << std::string(c.setting.begin(), c.setting.end());
        EXPECT_EQ(start.project, c.project);
    }
    EXPECT_EQ(moduleOpeningText(ModuleBumpTest), L"opening bumptest");
    EXPECT_TRUE(moduleTakesProject(ModuleWex));
    EXPECT_FALSE(moduleTakesProject(ModuleOctave));
}

TEST(LauncherGrid, TheHandheldShowsAllEightIconsOnOnePage)
{
    const LauncherGrid grid = LauncherGrid::layOut(8, LauncherGrid::Skin {}, 620, 535);
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.rows, 4);
    EXPECT_EQ(grid.pageSize, 12);
    EXPECT_TRUE(grid.severalRows);
    // Three cells of 206 fill 618 of the 620 pixels. Half of the 2 left over plus 5 inside the
    // cell puts the first icon at 6.
    const int x0 = (620 - 206 * 3) / 2 + 5;
    EXPECT_EQ(grid.places[0], (PixelRect { x0, 249, x0 + 196, 249 + 65 }));
    // Icon 4 is in the second column of the second row, one cell of 206 to the right and 71 down.
    EXPECT_EQ(grid.places[4], (PixelRect { x0 + 206, 249 + 71, x0 + 206 + 196, 249 + 71 + 65 }));
    // A page holds 3 * 4 = 12 icons, so the last of the eight is still on the page that starts at
    // 0.
    EXPECT_EQ(grid.pageStart(7), 0);
}

TEST(LauncherGrid, ArrowsWrapAroundTheGrid)
{
    const LauncherGrid grid = LauncherGrid::layOut(8, LauncherGrid::Skin {}, 620, 535);
    EXPECT_EQ(grid.left(0), 7);
    EXPECT_EQ(grid.right(7), 0);
    // The rows are 0 1 2, 3 4 5 and 6 7. From the bottom icon of a column, down goes to the top of
    // the next column: 6 to 1 and 7 to 2. Below 5 the cell is empty, so it wraps to 0.
    EXPECT_EQ(grid.down(6), 1);
    EXPECT_EQ(grid.down(7), 2);
    EXPECT_EQ(grid.down(5), 0);
    EXPECT_EQ(grid.down(1), 4);
    // Up reverses this: from the top of a column it goes to the bottom icon of the column before,
    // and from the first column to 5.
    EXPECT_EQ(grid.up(0), 5);
    EXPECT_EQ(grid.up(1), 6);
    EXPECT_EQ(grid.up(4), 1);
}

TEST(MessageAnswers, FlagsPutTheirAnswersOnTheirKeys)
{
    // No flags at all still give one key, OK on Enter.
    const std::vector<AnswerKey> none = answerKeys(0, {});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].flag, answer::Ok);
    EXPECT_EQ(none[0].key, softkeys::EnterKey);

    // Yes comes after OK in the setting order, so it labels the shared key.
    const std::vector<AnswerKey> both = answerKeys(answer::Ok | answer::Yes | answer::No, {});
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both.back().text, &ButtonsTexts.No);
    EXPECT_EQ(both[1].text, &ButtonsTexts.Yes);

    const LocalizedText right, left, enter;
    // The value sets three neighbouring bits, the answers Custom1 to Custom3 on Right, Left and
    // Enter, and the texts are passed in that order. The result points to these texts instead of
    // copying them, so they must outlive it.
    const std::vector<AnswerKey> custom = answerKeys(0x1C0000, { &right, &left, &enter, nullptr });
    ASSERT_EQ(custom.size(), 3u);
    EXPECT_EQ(custom[0].key, softkeys::RightKey);
    EXPECT_EQ(custom[0].text, &right);
}

TEST(MessageAnswers, KeysGiveTheLastOfTheirSetFlags)
{
    EXPECT_EQ(answerForKey(answer::Ok, vk::Return), answer::Ok);
    // A key whose answers are not offered gives 0, so Escape does not answer a plain OK box.
    EXPECT_EQ(answerForKey(answer::Ok, vk::Escape), 0u);
    EXPECT_EQ(answerForKey(answer::YesNo, vk::Escape), answer::No);
    EXPECT_EQ(answerForKey(answer::Yes | answer::Skip, vk::Return), answer::Yes);
    EXPECT_EQ(answerForKey(0x1C0000, vk::Right), answer::Custom1);
    EXPECT_EQ(answerForKey(0x1C0000, vk::Left), answer::Custom2);
    EXPECT_EQ(answerForKey(0x1C0000, vk::Return), answer::Custom3);
    EXPECT_EQ(answerForKey(answer::Rename | answer::Skip, vk::Right), answer::Rename);
    EXPECT_EQ(answerForKey(answer::OkCancel, vk::F2), 0u);
}
