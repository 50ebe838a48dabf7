/*
 * Runs BitmapPlayer and findSizeFolder on picture folders built in a temporary directory. The
 * player tests make folders named by width and height, load the parent folder with a limit, and
 * read back frame count, size, geometry and grabbed pixels. Frames of one plain colour let a
 * single pixel tell which frame is shown. The files must be on disk before load, and a failed load
 * is checked through its log message.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>

#include "platform/FsPath.h"
#include "testing/GuiTestSupport.h"
#include "testing/LogCapture.h"
#include "testing/ReadOnlyFolder.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"
#include "ui/model/BitmapFrames.h"
#include "ui/pictures/BitmapImage.h"
#include "ui/windows/BitmapPlayer.h"

namespace fs = std::filesystem;

namespace {

// A frame of one colour (0x00BBGGRR) with the size of its folder.
void writeFrame(const fs::path& file, int width, int height, uint32_t colour)
{
    fs::create_directories(file.parent_path());
    QImage image(width, height, QImage::Format_RGB32);
    // Red is taken from the lowest byte: 0x0000FF gives a red frame, 0xFF0000 a blue one.
    image.fill(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    BitmapImage bitmap;
    bitmap.assign(image);
    // A failed ASSERT here leaves only this helper, so the calling test goes on without the frame.
    ASSERT_TRUE(bitmap.saveBmp(file));
}

} // namespace

TEST(BitmapFrames, TheLargestSizeBelowTheLimit)
{
    testing_support::TempDir dir;
    // The last two names lack one of their numbers and must never be the answer.
    for (const char* size : { "320x240", "640x480", "800x600", "x480", "640x" }) {
        fs::create_directories(dir / size);
    }
    const std::wstring folder = dir.path().wstring();
    // The limit is held against the height: 480 fits under 500, while a width of 640 would not. A
    // height equal to the limit still counts, as 600 does in the next line.
    EXPECT_EQ(findSizeFolder(folder, 500), (dir / "640x480").wstring());
    EXPECT_EQ(findSizeFolder(folder, 600), (dir / "800x600").wstring());
    // The lowest height is 240, so nothing fits under 100 and the result is empty.
    EXPECT_EQ(findSizeFolder(folder, 100), L"");
}

TEST(BitmapPlayer, FramesRunInNameOrderAndAThumbsCacheIsLeftAlone)
{
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    const fs::path sizes = dir / "40x30";
    // Frame 2 is written before frame 1, so the order of creation cannot pass for the order of
    // names.
    writeFrame(sizes / "frame2.bmp", 40, 30, 0x0000FF);
    writeFrame(sizes / "frame1.bmp", 40, 30, 0x00FF00);
    writeFrame(sizes / "frame3.bmp", 40, 30, 0xFF0000);
    {
        // The unnamed stream closes at the end of this statement, so the cache file is complete
        // before load.
        std::ofstream(sizes / "Thumbs.db") << "cache";
    }
    // The parent is declared before the player so that the player is destroyed first; a parent
    // deletes the children it still has, and this one lives on the stack.
    QWidget parent;
    BitmapPlayer player(&parent);
    {
        // The guard spans just the load, which has to succeed without changing the folder.
        testing_support::ReadOnlyFolder readOnly(sizes);
        ASSERT_TRUE(player.load(dir.path().wstring(), 100, true));
    }
    EXPECT_TRUE(fs::exists(sizes / "Thumbs.db"));
    // The folder holds four files; the cache is not counted as a frame.
    ASSERT_EQ(player.frameCount(), 3);
    EXPECT_EQ(player.frameSize(), QSize(40, 30));

    player.centreAt(100, 100);
    // The centre less half the size: 100 - 40 / 2 = 80 and 100 - 30 / 2 = 85.
    EXPECT_EQ(player.geometry(), QRect(80, 85, 40, 30));
    EXPECT_TRUE(player.isVisible() || parent.isHidden());

    // Backward from the first frame shows the last next; the grab shows frame1, then frame3.
    parent.show();
    player.play(true, 10);
    EXPECT_EQ(player.grab().toImage().pixelColor(10, 10), QColor(0, 255, 0));
    // No event loop runs in the test, so the condition handles the events itself. Frames count
    // from 0, which makes frame3 number 2.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        guitest::processEvents();
        return player.currentFrame() == 2;
    }));
    // Stopping also goes back to the first frame.
    player.stop();
    EXPECT_EQ(player.currentFrame(), 0);

    // Disabled, the player shows the blurred first frame.
    ASSERT_TRUE(player.hasDisabledImage());
    // Blurring a picture of one colour leaves its middle as it was, here green.
    EXPECT_EQ(player.disabledImage().getPixel(20, 15), 0x00FF00u);
    player.setEnabled(false);
    player.play(false, 10);
    EXPECT_FALSE(player.isPlaying()) << "a disabled player does not run";
}

TEST(BitmapPlayer, AFolderWithoutFramesFails)
{
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    fs::create_directories(dir / "40x30");
    {
        // The odd capitals show that the cache is recognised whatever the case of its name.
        std::ofstream(dir / "40x30" / "thumbs.DB") << "cache";
    }
    QWidget parent;
    BitmapPlayer player(&parent);
    // Under the limit of 100 the folder is found but has no pictures. The later limit of 10 is
    // below its height of 30, so no folder is found, and the log gives a different reason.
    EXPECT_FALSE(player.load(dir.path().wstring(), 100, false));
    EXPECT_TRUE(log.contains("Loading bitmaps ERROR no bitmaps"));
    EXPECT_TRUE(fs::exists(dir / "40x30" / "thumbs.DB"));
    EXPECT_FALSE(player.load(dir.path().wstring(), 10, false));
    EXPECT_TRUE(log.contains("Loading bitmaps ERROR path empty"));
    EXPECT_EQ(player.frameSize(), QSize(0, 0));
}

// A room larger than the largest pictures shows them enlarged to fill it, a narrower one reduced to
// its width, both in their shape.
TEST(BitmapPlayer, PicturesAreShownAsLargeAsTheRoomHoldsThem)
{
    testing_support::TempDir dir;
    writeFrame(dir / "40x30" / "frame1.bmp", 40, 30, 0x00FF00);
    QWidget parent;
    parent.resize(300, 300);
    BitmapPlayer player(&parent);
    ASSERT_TRUE(player.load(dir.path().wstring(), 200, false));
    // The smaller of the two ratios wins: 300 / 40 = 7.5 and 90 / 30 = 3, so the picture grows
    // three times to 120 x 90.
    player.fitInto(QSize(300, 90));
    EXPECT_EQ(player.frameSize(), QSize(120, 90));
    player.centreAt(150, 150);
    EXPECT_EQ(player.geometry(), QRect(90, 105, 120, 90));
    parent.show();
    // The point lies outside the 40 x 30 of the file, so it is green only if the picture itself is
    // enlarged and not just the widget.
    EXPECT_EQ(player.grab().toImage().pixelColor(100, 70), QColor(0, 255, 0)) << "the picture fills the room";
    // Now the width decides: 60 / 40 = 1.5 against 90 / 30 = 3.
    player.fitInto(QSize(60, 90));
    EXPECT_EQ(player.frameSize(), QSize(60, 45)) << "no wider than the room";
    // A default QSize is invalid and takes the fitting back.
    player.fitInto(QSize());
    EXPECT_EQ(player.frameSize(), QSize(40, 30));
    // Fitted once more, so that the load has an enlargement to drop.
    player.fitInto(QSize(300, 90));
    ASSERT_TRUE(player.load(dir.path().wstring(), 200, false));
    EXPECT_EQ(player.frameSize(), QSize(40, 30)) << "a new load shows the pictures as they are";
}
