/*
 * Checks the built-in dark and light colour tables, colour files in a temporary folder and the
 * choice of a scheme by setting. A colour file is read over a scheme that already holds colours
 * and replaces just the entries it gives validly. The tests therefore compare the result both with
 * the file and with the scheme they started from.
 */
#include "ui/model/ColourScheme.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/TempDir.h"

namespace {

void writeText(const std::filesystem::path& file, const std::string& text)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test reads it.
    std::ofstream(file) << text;
}

} // namespace

TEST(ColourScheme, AdjustMovesEachPartTowardTheMiddle)
{
    // Parts up to 128 go up and parts from 129 go down: 0 + 70 = 70, 128 + 70 = 198, but 129 - 70
    // = 59.
    EXPECT_EQ(adjustColor(rgbColour(0, 128, 129), 70), rgbColour(70, 198, 59));
    EXPECT_EQ(adjustColor(rgbColour(255, 255, 255), 40), rgbColour(215, 215, 215));
    EXPECT_EQ(adjustColor(rgbColour(0, 0, 0), 40), rgbColour(40, 40, 40));
}

TEST(ColourScheme, DarkAndLightDifferWhereTheTablesSay)
{
    const ColourScheme dark = ColourScheme::dark();
    const ColourScheme light = ColourScheme::light();
    EXPECT_EQ(dark[ColourScheme::Background], rgbColour(0, 0, 0));
    EXPECT_EQ(light[ColourScheme::Background], rgbColour(255, 255, 255));
    EXPECT_EQ(dark.signalGeneral(), rgbColour(0, 255, 0));
    EXPECT_EQ(light.signalGeneral(), rgbColour(90, 190, 90));
    EXPECT_EQ(dark.channel(5), rgbColour(255, 0, 0));
    EXPECT_EQ(light.cascade(6), rgbColour(0, 0, 155));
    EXPECT_EQ(dark.wex[ColourScheme::SuggestedVertices], rgbColour(210, 210, 0));
    EXPECT_EQ(dark[ColourScheme::CascadeCursorPen], rgbColour(192, 192, 192));
}

TEST(ColourScheme, AColourFileChangesOnlyWhatItHoldsValidly)
{
    testing_support::TempDir dir;
    const auto file = dir / "mine.col";
    // The background has a part above 255 and the grid has two parts instead of three, so the
    // cursor is the one valid entry.
    writeText(file, "[Graph]\nbackground=300;0;0\ncursor=1;2;3\ngrid=1;2\n");
    ColourScheme scheme = ColourScheme::light();
    scheme.readColorFile(file);
    EXPECT_EQ(scheme[ColourScheme::Background], rgbColour(255, 255, 255));
    EXPECT_EQ(scheme[ColourScheme::Cursor], rgbColour(1, 2, 3));
    EXPECT_EQ(scheme[ColourScheme::Grid], rgbColour(220, 220, 220));
    EXPECT_EQ(scheme.wex, ColourScheme::light().wex);
}

TEST(ColourScheme, WrittenFileReadsBackTheSameScheme)
{
    testing_support::TempDir dir;
    const auto file = dir / "copy.col";
    ColourScheme written = ColourScheme::light();
    written.graph[ColourScheme::Axes] = rgbColour(10, 20, 30);
    ASSERT_TRUE(written.writeColorFile(file));
    // Starting from the other scheme means that colours in which dark and light differ can match
    // only if they came from the file.
    ColourScheme read = ColourScheme::dark();
    read.readColorFile(file);
    EXPECT_EQ(read.graph, written.graph);
    EXPECT_EQ(read.wex, written.wex);
}

TEST(ColourScheme, SettingsChooseTheScheme)
{
    testing_support::TempDir dir;
    writeText(dir / "blue.col", "[Graph]\nbackground=0;0;255\n");
    const ColourScheme current = ColourScheme::light();

    EXPECT_EQ(chooseColourScheme(0, L"", dir.path(), current).scheme.graph, ColourScheme::dark().graph);
    EXPECT_EQ(chooseColourScheme(1, L"", dir.path(), current).scheme.graph, ColourScheme::light().graph);

    // Setting 2 reads blue.col over the current scheme, so the cursor, which the file does not
    // name, keeps its current colour.
    const SchemeChoice file = chooseColourScheme(2, L"blue", dir.path(), current);
    EXPECT_FALSE(file.schemeFallback);
    EXPECT_EQ(file.scheme[ColourScheme::Background], rgbColour(0, 0, 255));
    EXPECT_EQ(file.scheme[ColourScheme::Cursor], current[ColourScheme::Cursor]);

    // A missing file leads to the dark scheme, not to the current light one, and schemeFallback
    // tells the caller so.
    const SchemeChoice missing = chooseColourScheme(2, L"gone", dir.path(), current);
    EXPECT_TRUE(missing.schemeFallback);
    EXPECT_EQ(missing.scheme.graph, ColourScheme::dark().graph);
}
