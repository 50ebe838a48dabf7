/*
 * Checks the version text, the version stamp and the picture lookup, the last two in a temporary
 * folder; a stamp that fails is checked through captured log text.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "core/paths/PictureFile.h"
#include "core/paths/ProgramVersion.h"
#include "platform/FsPath.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

TEST(ProgramVersionTest, VersionTextHasTheBuildOnlyWhenItIsNotZero)
{
    EXPECT_EQ(k6200::formatVersionText({ 2, 56, 0, 0 }), L"0256");
    // The private part 9 leaves no trace in the text.
    EXPECT_EQ(k6200::formatVersionText({ 2, 56, 0, 9 }), L"0256");
    EXPECT_EQ(k6200::formatVersionText({ 2, 56, 3, 0 }), L"025603");
    EXPECT_EQ(k6200::formatVersionText({ 12, 5, 17, 0 }), L"120517");
    EXPECT_EQ(k6200::versionText(), k6200::formatVersionText(k6200::programFileVersion));
}

TEST(ProgramVersionTest, TheVersionStampHoldsTwoAndReplacesAnOlderOne)
{
    TempDir dir;
    const std::wstring folder = platform::widePath(dir.path());
    k6200::writeVersionFile(folder);
    EXPECT_EQ(readBytes(dir / "orvver"), std::vector<unsigned char> { '2' });

    // Old content longer than the new stamp shows that the file is replaced whole, with no rest
    // left behind.
    writeBytes(dir / "orvver", { 'o', 'l', 'd', '\n' });
    k6200::writeVersionFile(folder);
    EXPECT_EQ(readBytes(dir / "orvver"), std::vector<unsigned char> { '2' });

    // The capture starts before the failing write so that its message is caught; the missing
    // folder must not be created on the way.
    const testing_support::LogCapture log;
    k6200::writeVersionFile(folder + L"/missing");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_TRUE(log.contains(
        "Version stamp " + (dir / "missing/orvver").string() + " not written (No such file or directory)"))
        << log.text();
}

TEST(PictureFileTest, ABitmapIsPreferredToAMetafile)
{
    TempDir dir;
    const std::wstring folder = platform::widePath(dir.path());
    // One byte is no real picture, which is enough here as the lookup goes by name alone.
    writeBytes(dir / "both.bmp", { 1 });
    writeBytes(dir / "both.svg", { 1 });
    writeBytes(dir / "drawing.svg", { 1 });

    k6200::PictureFile picture;
    ASSERT_TRUE(picture.find(folder, L"both"));
    EXPECT_EQ(picture.kind, k6200::PictureFile::Bitmap);
    EXPECT_EQ(picture.path, folder + L"/both.bmp");

    ASSERT_TRUE(picture.find(folder, L"drawing"));
    EXPECT_EQ(picture.kind, k6200::PictureFile::Metafile);
    EXPECT_EQ(picture.path, folder + L"/drawing.svg");

    // The object still holds the previous hit, so a failed lookup has to clear the path.
    EXPECT_FALSE(picture.find(folder, L"none"));
    EXPECT_EQ(picture.path, L"");
}
