/*
 * Checks the skin settings, the picture lookup and the fixed colour map. The skin tests lay out
 * files in a temporary skin folder and a temporary fallback folder, run one load over them and
 * compare the fields and paths it filled in. The colour map needs no files and is checked through
 * its entries alone.
 */
#include "core/skin/SkinResources.h"

#include <gtest/gtest.h>

#include "core/skin/ColourMap.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

using namespace k6200;
using testing_support::TempDir;

namespace {

void writeFile(const std::filesystem::path& file, const std::string& bytes = {})
{
    // Lets a test name a file in "icons" or "keys" without making the sub-folder first.
    std::filesystem::create_directories(file.parent_path());
    testing_support::writeBytes(file, { bytes.begin(), bytes.end() });
}

void writeSkinSettings(const std::filesystem::path& folder, std::wstring_view text)
{
    // The settings file is UTF-16 little-endian and starts with that encoding's byte order mark.
    writeFile(folder / "skin.cfg", "\xFF\xFE" + platform::toUtf16le(std::wstring(text)));
}

struct SkinFolders {
    // Declared first, as both paths below are built from it.
    TempDir temp;
    std::filesystem::path skin = temp / "skin";
    std::filesystem::path fallback = temp / "program";

    SkinFolders()
    {
        std::filesystem::create_directories(skin);
        std::filesystem::create_directories(fallback);
    }

    // Fills a fresh object rather than SkinResources::instance(), so no test sees values read by
    // another. Files must be written before the call, since the lookup happens in it.
    SkinResources load() const
    {
        SkinResources resources;
        resources.load(platform::widePath(skin), platform::widePath(fallback));
        return resources;
    }
};

} // namespace

TEST(SkinResources, DefaultsWithoutSettingsFile)
{
    SkinFolders folders;
    const SkinResources skin = folders.load();
    EXPECT_EQ(skin.transparentColour, rgbColour(150, 123, 21));
    EXPECT_EQ(skin.mainScreenColour, rgbColour(25, 55, 118));
    EXPECT_EQ(skin.mainScreenTextColour, 0xFFFFFFu);
    EXPECT_EQ(skin.iconTextColour, 0xFFFFFFu);
    // Both arrays follow the same order, and the last four are top, left, bottom, right.
    const int32_t expected[] = { 249, 196, 65, 10, 6, 11, 100, 32, 1, 0, 2, 19, 63, 80 };
    const int32_t actual[]
        = { skin.iconTop, skin.iconWidth, skin.iconHeight, skin.iconSpaceX, skin.iconSpaceY, skin.iconTextFontHeight,
              skin.iconTextX, skin.iconTextY, skin.iconTextVerticalAlignment, skin.iconTextHorizontalAlignment,
              skin.iconPictureTop, skin.iconPictureLeft, skin.iconPictureBottom, skin.iconPictureRight };
    // Only the length of expected bounds the comparison, so a value added to one array has to be
    // added to the other at the same place.
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), std::begin(actual)));
    // Reading creates nothing in the user's folder.
    EXPECT_FALSE(std::filesystem::exists(folders.skin / "skin.cfg"));
}

TEST(SkinResources, ReadsEveryKeyAndKeepsDefaultsForBadValues)
{
    SkinFolders folders;
    // Mixes good values with four bad ones: a colour part of 300, a colour of two parts, "abc" for
    // a number and an alignment of 3. The last section and its first key are in the other case
    // than in the key table, and are still found.
    writeSkinSettings(folders.skin,
        L"[MAIN]\r\ntransparent color=300;0;0\r\n"
        L"[MAIN SCREEN]\r\ncolor=1;2;3\r\ntext color=4;5\r\n"
        L"[ICON]\r\ntop=10\r\npx=20\r\npy=30\r\nspace px=40\r\nspace py=abc\r\n"
        L"[ICON_TEXT]\r\ncolor=7;8;9\r\nfont height=14\r\nx=5\r\ny=6\r\n"
        L"vertical alignment=2\r\nhorizontal alignment=3\r\n"
        L"[icon picture]\r\nTOP=1\r\nleft=2\r\nbottom=3\r\nright=4\r\n");
    const SkinResources skin = folders.load();
    EXPECT_EQ(skin.transparentColour, rgbColour(150, 123, 21)); // red part out of range
    EXPECT_EQ(skin.mainScreenColour, rgbColour(1, 2, 3));
    EXPECT_EQ(skin.mainScreenTextColour, 0xFFFFFFu); // two parts only
    EXPECT_EQ(skin.iconTextColour, rgbColour(7, 8, 9));
    EXPECT_EQ(skin.iconTop, 10);
    EXPECT_EQ(skin.iconWidth, 20);
    EXPECT_EQ(skin.iconHeight, 30);
    EXPECT_EQ(skin.iconSpaceX, 40);
    EXPECT_EQ(skin.iconSpaceY, 6); // not a number
    EXPECT_EQ(skin.iconTextFontHeight, 14);
    EXPECT_EQ(skin.iconTextX, 5);
    EXPECT_EQ(skin.iconTextY, 6);
    EXPECT_EQ(skin.iconTextVerticalAlignment, 2);
    EXPECT_EQ(skin.iconTextHorizontalAlignment, 0); // outside 0..2
    EXPECT_EQ(skin.iconPictureTop, 1);
    EXPECT_EQ(skin.iconPictureLeft, 2);
    EXPECT_EQ(skin.iconPictureBottom, 3);
    EXPECT_EQ(skin.iconPictureRight, 4);
}

TEST(SkinResources, PictureLookupOrder)
{
    SkinFolders folders;
    // In both folders: the skin's wins; as bitmap and drawing: the bitmap wins.
    writeFile(folders.skin / "main.svg");
    // Written after the drawing of the same name: the choice depends on the kind of file, not on
    // which came first.
    writeFile(folders.skin / "main.bmp");
    writeFile(folders.fallback / "main.bmp");
    // Only a drawing in the skin, a bitmap in the fallback: the skin folder is tried first.
    writeFile(folders.skin / "icon_sel.svg");
    writeFile(folders.fallback / "icon_sel.bmp");
    // Module icons and keys come from their sub-folders.
    writeFile(folders.fallback / "icons" / "balancer.bmp");
    writeFile(folders.skin / "balancer.bmp"); // not where icons are looked for
    writeFile(folders.skin / "keys" / "poweroff.svg");

    const SkinResources skin = folders.load();
    const std::wstring skinFolder = platform::widePath(folders.skin);
    const std::wstring fallbackFolder = platform::widePath(folders.fallback);
    EXPECT_EQ(skin.picture(PictureMain).path, skinFolder + L"/main.bmp");
    EXPECT_EQ(skin.picture(PictureMain).kind, PictureFile::Bitmap);
    // The order of folders outweighs the kind of file: a drawing in the skin beats a bitmap in the
    // fallback. An .svg file is reported as Metafile.
    EXPECT_EQ(skin.picture(PictureIconSelected).path, skinFolder + L"/icon_sel.svg");
    EXPECT_EQ(skin.picture(PictureIconSelected).kind, PictureFile::Metafile);
    // The skin folder has a balancer.bmp too, but beside "icons" and not in it, so the fallback's
    // picture is taken.
    EXPECT_EQ(skin.picture(PictureBalancer).path, fallbackFolder + L"/icons/balancer.bmp");
    EXPECT_EQ(skin.picture(PictureKeyPowerOff).path, skinFolder + L"/keys/poweroff.svg");
    // In neither folder.
    EXPECT_TRUE(skin.picture(PictureMainOnline).path.empty());
    EXPECT_TRUE(skin.picture(PictureKeyStart).path.empty());
}

// A link in the skin folder that leads nowhere or round in a loop holds no picture: the lookup goes
// on to the drawing beside it or to the fallback folder, as for a picture that is absent, and the
// log says why the link was passed over.
TEST(SkinResources, ALinkThatLeadsNowhereGivesWayToTheNextPlaceAndIsLogged)
{
    // Has to exist before load runs, because the messages checked below are written during the
    // lookup.
    testing_support::LogCapture log;
    SkinFolders folders;
    const std::filesystem::path keys = folders.skin / "keys";
    std::filesystem::create_directories(keys);
    // The target is relative to the folder of the link, and no gone.bmp exists there.
    std::filesystem::create_symlink("gone.bmp", keys / "up.bmp");
    writeFile(folders.fallback / "keys" / "up.bmp");
    // A link to itself, which the system gives up on with "Too many levels of symbolic links".
    std::filesystem::create_symlink("stop.bmp", keys / "stop.bmp");
    writeFile(folders.fallback / "keys" / "stop.bmp");
    // Here the next place is the drawing in the same folder, so the fallback folder is not needed.
    std::filesystem::create_symlink("gone.bmp", keys / "down.bmp");
    writeFile(keys / "down.svg");
    // No other "left" exists in either folder, so the path must end up empty.
    std::filesystem::create_symlink("gone.svg", keys / "left.svg");

    const SkinResources skin = folders.load();
    const std::wstring skinKeys = platform::widePath(keys);
    const std::wstring fallbackKeys = platform::widePath(folders.fallback / "keys");
    EXPECT_EQ(skin.picture(PictureKeyUp).path, fallbackKeys + L"/up.bmp");
    EXPECT_EQ(skin.picture(PictureKeyUp).kind, PictureFile::Bitmap);
    EXPECT_EQ(skin.picture(PictureKeyStop).path, fallbackKeys + L"/stop.bmp");
    EXPECT_EQ(skin.picture(PictureKeyDown).path, skinKeys + L"/down.svg");
    EXPECT_EQ(skin.picture(PictureKeyDown).kind, PictureFile::Metafile);
    EXPECT_TRUE(skin.picture(PictureKeyLeft).path.empty()) << "in neither folder";

    const std::string text = log.text();
    const std::string skinKeysText = platform::toUtf8(skinKeys);
    // One message is expected for each of the four links, made of the picture's full path and the
    // reason.
    const char* const passedOver[]
        = { "/up.bmp: a link that leads nowhere", "/stop.bmp: Too many levels of symbolic links",
              "/down.bmp: a link that leads nowhere", "/left.svg: a link that leads nowhere" };
    for (const std::string line : passedOver) {
        EXPECT_NE(text.find("Error loading picture " + skinKeysText + line), std::string::npos) << line << "\n" << text;
    }
    // The pictures in the fallback folder are ordinary files, so no error may name that folder.
    EXPECT_EQ(text.find("Error loading picture " + platform::toUtf8(fallbackKeys)), std::string::npos) << text;
}

TEST(SkinResources, EmptyFoldersAreNotSearched)
{
    TempDir temp;
    const auto previous = std::filesystem::current_path();
    // Makes the folder with main.bmp the working folder. If an empty folder name were searched,
    // the bare name "main" would find that file and the check below would fail.
    std::filesystem::current_path(temp.path());
    writeFile(temp / "main.bmp");
    SkinResources skin;
    skin.load(L"", L"");
    // Put back before the checks and before temp goes out of scope, so that the working folder is
    // not one that is being removed.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(skin.picture(PictureMain).path.empty());
}

TEST(ColourMap, EndsAndClamping)
{
    struct Case {
        int32_t index;
        uint32_t colour;
    };
    // Covers both ends, an index beyond each end and some points between: -5 reads as entry 0 and
    // 300 as entry 255.
    const Case cases[] = {
        { -5, 0x000000 },
        { 0, 0x000000 },
        { 1, rgbColour(0, 0, 3) },
        { 44, rgbColour(2, 0, 0x96) },
        { 128, rgbColour(0xAA, 0x01, 0x94) },
        { 213, rgbColour(0xFF, 0xC8, 0x02) },
        { 254, rgbColour(0xFF, 0xFD, 0xF9) },
        { 255, 0xFFFFFF },
        { 300, 0xFFFFFF },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colourMapEntry(c.index), c.colour) << c.index;
    }
}

TEST(ColourMap, RunsFromDarkToLight)
{
    // The map is a brightness ramp: the sum of the parts never falls by more than the
    // blue-to-red turn at the violet end allows, and ends above where it starts.
    const auto& map = colourMap();
    // The uint8_t parts are promoted to int before they are added, so the sum can reach 765
    // without wrapping.
    const auto brightness = [](uint32_t c) { return redOf(c) + greenOf(c) + blueOf(c); };
    for (size_t i = 1; i < map.size(); ++i) {
        // Allows a drop of at most 8 from one entry to the next: after a sum of 300, 292 passes
        // and 291 fails.
        EXPECT_GE(brightness(map[i]) + 8, brightness(map[i - 1])) << i;
    }
}
