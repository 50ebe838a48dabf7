/*
 * Checks the controls and the shared resources behind them: status bar, pictures, colour schemes,
 * clock, countdown, window layout, soft keys, languages and the row list. Tests that use the
 * window create MainWindowFixture first, then change the live settings, the window size or the
 * keys and read the result from the control or from the shared instances. A changed setting takes
 * effect through a call such as applyColorScheme or update, or through a key press. Draw counters
 * are compared with a value taken earlier, which shows whether a control skipped a needless
 * redraw.
 */
#include <gtest/gtest.h>

#include "core/settings/Config.h"

#include <QPainter>

#include <fstream>
#include <map>
#include <set>

#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/GuiTestSupport.h"
#include "testing/TempDir.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuTexts.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/PageMetrics.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/Screen.h"
#include "ui/pictures/BitmapImage.h"
#include "ui/pictures/EmfImage.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/BatteryChecker.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/ClockBar.h"
#include "ui/windows/MeasCountDownWnd.h"

#include <QFontMetrics>

using namespace guitest;
using namespace softkeys;

namespace {

// Gives each test a status bar of two rows, 300 pixels wide, apart from the one the page has. The
// fixture is declared before the bar, so the window exists when the constructor body creates the
// bar and is still there when the bar is destroyed.
class StatusBarTest : public ::testing::Test {
protected:
    StatusBarTest()
    {
        const GuiResources& r = GuiResources::instance();
        bar.create(&fixture.window(), r.font(GuiFont::SmallBold), r.font(GuiFont::SmallDialog), 2, 0, 0, 300);
    }
    // Returns a width in pixels, not a yes or no. It measures in the small dialog font, which is
    // the font of row 1; row 0 has the bold one.
    int fits(const std::wstring& text) { return lineWidth(GuiResources::instance().font(GuiFont::SmallDialog), text); }

    MainWindowFixture fixture;
    CMyStatusBar bar;
};

} // namespace

TEST_F(StatusBarTest, RowsAreTheFontsHighAndUnchangedTextsDrawNothing)
{
    const GuiResources& r = GuiResources::instance();
    EXPECT_EQ(bar.row(0).rect.height(), QFontMetrics(r.font(GuiFont::SmallBold)).height());
    // The line below the rows lies three pixels under them, clear of their descenders.
    EXPECT_EQ(bar.bottomEdge(), bar.row(0).rect.height() + bar.row(1).rect.height() + 4);

    // Creating the bar may have drawn already, so only the difference counts.
    const int before = bar.drawCount();
    // The first call draws; the second brings the same text and must not.
    bar.setRowText(L"Route", 1, CMyStatusBar::Left);
    bar.setRowText(L"Route", 1, CMyStatusBar::Left);
    EXPECT_EQ(bar.drawCount(), before + 1);
    // The rows are 0 and 1. A text for row 2 is dropped without a draw.
    bar.setRowText(L"ignored", 2, CMyStatusBar::Left);
    EXPECT_EQ(bar.drawCount(), before + 1);

    // A row is a single line, so the line break becomes a space. Left and right texts are kept
    // apart, and setting one leaves the other.
    bar.setRowText(L"two\nlines", 1, CMyStatusBar::Right);
    EXPECT_EQ(bar.row(1).right, L"two lines");
    EXPECT_EQ(bar.row(1).left, L"Route");
}

TEST_F(StatusBarTest, ACentredTextTooWideGoesLeftAndKeepsTheRightText)
{
    bar.setRowText(L"12:00", 1, CMyStatusBar::Right);
    // Eighty wide letters exceed the 300 pixels of the bar, so the text cannot be centred and is
    // stored as the left text instead.
    const std::wstring wide(80, L'w');
    bar.setRowText(wide, 1, CMyStatusBar::Centred);
    EXPECT_EQ(bar.row(1).left, wide);
    EXPECT_EQ(bar.row(1).centred, L"");
    EXPECT_EQ(bar.row(1).right, L"12:00");

    // A centred text that fits has the row to itself: the left and right texts are cleared.
    bar.setRowText(L"Title", 1, CMyStatusBar::Centred);
    EXPECT_EQ(bar.row(1).centred, L"Title");
    EXPECT_EQ(bar.row(1).left, L"");
    EXPECT_EQ(bar.row(1).right, L"");
}

TEST_F(StatusBarTest, FittedTextsLoseTheirLeadingPiecesFirst)
{
    // The right text comes first because the fitting has to leave room for it.
    bar.setRowText(L"right", 1, CMyStatusBar::Right);
    std::wstring path = L"Plant";
    // The first piece grows until the whole path and the right text together just pass 300 pixels.
    // Dropping that one piece is then enough, and the two later pieces survive behind the dots.
    while (fits(path + L"/Machine/Point" + L"right") <= 300) {
        path += L"x";
    }
    bar.setRowTextFitted(path + L"/Machine/Point", 1, CMyStatusBar::Left);
    EXPECT_EQ(bar.row(1).left, L".../Machine/Point");
    EXPECT_EQ(bar.row(1).right, L"right");

    // The same long path is shortened to the text already shown, so the comparison that saves the
    // redraw has to work on the shortened text.
    const int before = bar.drawCount();
    bar.setRowTextFitted(path + L"/Machine/Point", 1, CMyStatusBar::Left);
    EXPECT_EQ(bar.drawCount(), before);
}

TEST(BitmapImage, SavesLoadsAndRecolours)
{
    MainWindowFixture fixture;
    testing_support::TempDir dir;
    BitmapImage image;
    ASSERT_TRUE(image.create(3, 2));
    image.image().fill(Qt::black);
    // The two marked pixels differ in row, column and colour, so a file with its rows upside down
    // or red and blue exchanged would be noticed after loading.
    image.setPixel(1, 0, rgbColour(255, 0, 0));
    image.setPixel(2, 1, rgbColour(0, 0, 255));
    // Columns run from 0 to 2. Column 3 lies outside and reads as 0 instead of failing.
    EXPECT_EQ(image.getPixel(3, 0), 0u);
    ASSERT_TRUE(image.saveBmp(dir / "a.bmp"));
    // The two headers of a bitmap file take 14 + 40 = 54 bytes. A row of three pixels has 9 bytes
    // and is padded to a multiple of four, so two rows add 2 * 12 and the file has 78.
    EXPECT_EQ(std::filesystem::file_size(dir / "a.bmp"), 54u + 12 * 2);

    BitmapImage loaded;
    ASSERT_TRUE(loaded.loadBmp(dir / "a.bmp"));
    EXPECT_EQ(loaded.size(), QSize(3, 2));
    EXPECT_EQ(loaded.getPixel(1, 0), rgbColour(255, 0, 0));
    EXPECT_EQ(loaded.getPixel(2, 1), rgbColour(0, 0, 255));

    // The first colour is the one to keep: black pixels stay black, and the red one becomes green.
    loaded.recolour(rgbColour(0, 0, 0), rgbColour(0, 255, 0));
    EXPECT_EQ(loaded.getPixel(1, 0), rgbColour(0, 255, 0));
    EXPECT_EQ(loaded.getPixel(0, 0), rgbColour(0, 0, 0));

    std::ofstream(dir / "bad.bmp") << "BM not a bitmap";
    // A failed load also discards the picture held before, so the image is empty afterwards and
    // not still the old one.
    EXPECT_FALSE(loaded.loadBmp(dir / "bad.bmp"));
    EXPECT_TRUE(loaded.isEmpty());
}

TEST(BitmapImage, TransparentColourIsLeftOut)
{
    MainWindowFixture fixture;
    BitmapImage image;
    image.create(2, 1);
    // This pixel has exactly the colour passed to drawTransparent, so the white of the target
    // stays there; its neighbour is copied.
    image.setPixel(0, 0, rgbColour(150, 123, 21));
    image.setPixel(1, 0, rgbColour(10, 20, 30));
    QImage target(2, 1, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    image.drawTransparent(painter, QRect(0, 0, 2, 1), rgbColour(150, 123, 21));
    painter.end();
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(1, 0), QColor(10, 20, 30));
}

TEST(EmfImageList, MissingFilesShiftTheRestAndLargeIndexesPlayTheFirst)
{
    MainWindowFixture fixture;
    testing_support::TempDir dir;
    const char* red = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><rect width="4" height="4" fill="#FF0000"/></svg>)";
    const char* blue = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><rect width="4" height="4" fill="#0000FF"/></svg>)";
    std::ofstream(dir / "red.svg") << red;
    std::ofstream(dir / "blue.svg") << blue;
    EmfImageList list;
    list.add(dir / "red.svg");
    // The missing file gets no place in the list. Blue therefore has index 1, not 2, and callers
    // cannot rely on the order of their add calls when a file is absent.
    list.add(dir / "missing.svg");
    list.add(dir / "blue.svg");
    ASSERT_EQ(list.size(), 2u);
    QImage target(4, 4, QImage::Format_RGB32);
    QPainter painter(&target);
    list.play(painter, target.rect(), 1);
    EXPECT_EQ(target.pixelColor(2, 2), QColor(0, 0, 255));
    // Index 7 is past the two entries and falls back to entry 0. Each picture fills the whole
    // target, so red fully covers the blue drawn before.
    list.play(painter, target.rect(), 7);
    EXPECT_EQ(target.pixelColor(2, 2), QColor(255, 0, 0));
}

TEST(Resources, TheColourSchemeFollowsTheSettings)
{
    MainWindowFixture fixture;
    GuiResources& resources = GuiResources::instance();
    EXPECT_EQ(resources.scheme()[ColourScheme::Background], rgbColour(0, 0, 0));
    // Writing the setting changes no brush or pen yet; applyColorScheme makes them anew.
    GlobalSettings::live().colorScheme = 1;
    resources.applyColorScheme();
    EXPECT_EQ(resources.brush(GraphBrush::Background).color(), QColor(255, 255, 255));
    EXPECT_EQ(resources.pen(GraphPen::Trigger).width(), 3);

    const std::filesystem::path colours = platform::fsPath(k6200::PathTable::current().colourFolder);
    std::filesystem::create_directories(colours);
    // The file names just the background. The stream closes at the end of the statement, before
    // the scheme is read.
    std::ofstream(colours / "mine.col") << "[Graph]\nbackground=10;20;30\n";
    GlobalSettings::live().colorScheme = 2;
    GlobalSettings::live().colorSchemeName = L"mine";
    resources.applyColorScheme();
    EXPECT_EQ(resources.brush(GraphBrush::Background).color(), QColor(10, 20, 30));
    // The file has no line for this brush, yet it gets a colour, here 40 above the background in
    // each channel.
    EXPECT_EQ(resources.brush(GraphBrush::Off).color(), QColor(50, 60, 70));

    // When the named scheme has no file, applying it also writes to the settings: the number goes
    // back to 0 and the name is emptied, so the missing file is not asked for again.
    GlobalSettings::live().colorSchemeName = L"gone";
    resources.applyColorScheme();
    EXPECT_EQ(GlobalSettings::live().colorScheme, 0);
    EXPECT_EQ(GlobalSettings::live().colorSchemeName, L"");
    EXPECT_EQ(resources.brush(GraphBrush::Background).color(), QColor(0, 0, 0));
}

namespace {

// Builds a time from its parts without checking ranges. The weekday and the milliseconds stay 0
// whatever the date is.
SYSTEMTIME localTime(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME time {};
    time.wYear = static_cast<uint16_t>(year);
    time.wMonth = static_cast<uint16_t>(month);
    time.wDay = static_cast<uint16_t>(day);
    time.wHour = static_cast<uint16_t>(hour);
    time.wMinute = static_cast<uint16_t>(minute);
    time.wSecond = static_cast<uint16_t>(second);
    return time;
}

} // namespace

TEST(ClockBar, RedrawsOnlyWhenTheMinuteOrTheDateChanges)
{
    MainWindowFixture fixture;
    GlobalSettings::live().dateFormat = 0;
    SYSTEMTIME now = localTime(2024, 12, 31, 23, 59, 10);
    ClockBar clock;
    // The clock source is set before create, because the texts are already there once create
    // returns. The lambda holds a reference, so each later change of now moves the clock.
    clock.setClock([&now] { return now; });
    clock.create(&fixture.window(), QRect(0, 574, 90, 26));
    EXPECT_EQ(clock.timeText(), L"23:59");
    EXPECT_EQ(clock.dateText(), L"31.12.2024");
    const int drawn = clock.drawCount();

    // Seconds are not shown, so 23:59:40 after 23:59:10 gives no reason to draw.
    now.wSecond = 40;
    clock.poll();
    EXPECT_EQ(clock.drawCount(), drawn);

    // Over midnight both texts change in one redraw.
    now = localTime(2025, 1, 1, 0, 0, 2);
    clock.poll();
    EXPECT_EQ(clock.drawCount(), drawn + 1);
    EXPECT_EQ(clock.timeText(), L"00:00");
    EXPECT_EQ(clock.dateText(), L"01.01.2025");

    // A new date format shows with the next minute, or at once after an update.
    GlobalSettings::live().dateFormat = 2;
    now.wSecond = 30;
    // The minute is still 00:00, so the poll returns without looking at the new format. The count
    // at the end, two above the start, confirms that only midnight and the update drew.
    clock.poll();
    EXPECT_EQ(clock.dateText(), L"01.01.2025");
    clock.update();
    // Format 2 changes the time as well as the date: midnight becomes 12 in the twelve-hour form.
    EXPECT_EQ(clock.timeText(), L"12:00a.m.");
    EXPECT_EQ(clock.dateText(), L"01/01/2025");
    EXPECT_EQ(clock.drawCount(), drawn + 2);
}

TEST(MeasCountDown, ShowsTheSecondsPassedOfTheRoundedTotal)
{
    MainWindowFixture fixture;
    MeasCountDownWnd countDown;
    countDown.create(&fixture.window(), QRect(0, 0, 120, 14), 0x00FFFF);
    // The total is at least one second, which keeps the division for the filled width away from
    // zero.
    countDown.init(0.0);
    EXPECT_EQ(countDown.text(), L"0s/1s");
    // A new init starts over with 12.4 rounded to 12 and nothing filled.
    countDown.init(12.4);
    EXPECT_EQ(countDown.total(), 12);
    EXPECT_EQ(countDown.filledWidth(), 0);
    countDown.refresh(3);
    EXPECT_EQ(countDown.text(), L"3s/12s");
    // The filled part is the share of the width: 120 * 3 / 12 = 30.
    EXPECT_EQ(countDown.filledWidth(), 30);
    countDown.refresh(12);
    EXPECT_EQ(countDown.filledWidth(), 120);
}

TEST(Resources, AResizedWindowIsLaidOutAgain)
{
    // The offscreen screen is the handheld's: the window starts at 800 x 600 and is then made larger,
    // as the PC edition's window is.
    MainWindowFixture fixture;
    const GuiResources& resources = GuiResources::instance();
    // Asks for the page and its bar at each call, so the value is the present one and no pointer
    // is kept across a resize.
    const auto statusBarHeight = [&fixture] { return fixture.window().currentPage()->statusBar()->height(); };
    const int handheldDialogFont = resources.font(GuiFont::Dialog).pixelSize();
    const int handheldStatusBar = statusBarHeight();
    const QRect handheldPage = fixture.window().currentPage()->geometry();

    fixture.window().resize(1024, 768);
    // The new layout is read only after the pending events of the resize have been handled.
    processEvents();
    const ScreenLayout& layout = resources.layout();
    EXPECT_EQ(layout.clientWidth, 1024);
    EXPECT_EQ(layout.bottomRowTop, 768 - 82);
    EXPECT_EQ(layout.keyWidth, 110);
    // The keys must sit where the shared layout says, so the layout and the widgets cannot drift
    // apart.
    for (int key = 0; key < keyCount; ++key) {
        EXPECT_EQ(BtnWindows::instance().button(key)->geometry(), toQRect(layout.keys[static_cast<size_t>(key)])) << key;
    }
    EXPECT_EQ(fixture.window().currentPage()->geometry(), toQRect(layout.pageArea));
    // The bottom right of a QRect is its last pixel inside, so a window of 1024 x 768 ends at
    // 1023, 767.
    EXPECT_EQ(fixture.window().batteryIndicator()->geometry().bottomRight(), QPoint(1023, 767));
    EXPECT_EQ(fixture.window().clockBar()->geometry(), toQRect(layout.clockRect()));
    // The fonts and the status bar grow with the window.
    EXPECT_EQ(resources.font(GuiFont::Dialog).pixelSize(), resources.fontPixels(14));
    EXPECT_GT(resources.font(GuiFont::Dialog).pixelSize(), handheldDialogFont);
    EXPECT_GT(statusBarHeight(), handheldStatusBar);
    // The area for the page's contents starts where the taller status bar ends; a work area left
    // from the old size would overlap it.
    EXPECT_EQ(PageMetrics::current().workArea.top, fixture.window().currentPage()->statusBar()->bottomEdge());

    // Back at the handheld's size everything is as it was.
    fixture.window().resize(800, 600);
    processEvents();
    EXPECT_EQ(resources.font(GuiFont::Dialog).pixelSize(), handheldDialogFont);
    EXPECT_EQ(statusBarHeight(), handheldStatusBar);
    EXPECT_EQ(fixture.window().currentPage()->geometry(), handheldPage);
    EXPECT_EQ(BtnWindows::instance().button(F10Key)->geometry(), QRect(0, 4, 86, 86));
}

// Every key of a screen draws its caption in one size, whatever the page shows on the other keys,
// and the caption keeps a margin from the key's frame: inside a tenth of the key on every side and
// below the start or stop symbol.
TEST(Resources, AllKeysShareOneCaptionSizeClearOfTheirEdges)
{
    MainWindowFixture fixture;
    // The clock's font size serves as the lower bound for a readable caption.
    const int smallest = GuiResources::instance().font(GuiFont::Clock).pixelSize();
    BtnWindows& keys = BtnWindows::instance();
    // Collects the distinct caption sizes. Disabled keys and keys without a caption are passed
    // over, since their font says nothing about what is seen. One element in the set means that
    // all captions agree.
    const auto captionSizes = [&keys] {
        std::set<int> sizes;
        for (int key = 0; key < keyCount; ++key) {
            const CMyButton& button = *keys.button(key);
            if (button.isEnabled() && !button.entry().labelText().empty()) {
                sizes.insert(button.labelFont().pixelSize());
            }
        }
        return sizes;
    };
    for (const QSize size : { QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080) }) {
        fixture.window().resize(size);
        processEvents();
        const std::string at = " at " + std::to_string(size.width());
        // The signal source list's keys: OK beside the start symbol, Cancel, Find, Properties, and
        // the page keys.
        pressKey(vk::F8);
        SoftKeyBar::normal().setKey(RightKey, KeyPictureId::None, &ButtonsTexts.Properties, true);
        SoftKeyBar::normal().setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Ok, true);
        SoftKeyBar::normal().setKey(EscKey, KeyPictureId::Stop, &ButtonsTexts.Cancel, true);
        SoftKeyBar::normal().setKey(F10Key, KeyPictureId::None, &ButtonsTexts.PageUp, true);
        SoftKeyBar::normal().setKey(UpKey, KeyPictureId::None, &ButtonsTexts.BackSpace, true);
        const std::set<int> sizes = captionSizes();
        // This has to be an ASSERT: the lines below read the first element, which an empty set
        // does not have.
        ASSERT_EQ(sizes.size(), 1U) << at;
        EXPECT_GE(*sizes.begin(), smallest) << at;
        for (int key = 0; key < keyCount; ++key) {
            const CMyButton& button = *keys.button(key);
            const std::wstring& label = button.entry().labelText();
            if (!button.isEnabled() || label.empty()) {
                continue;
            }
            // Keys with a start or stop symbol have a smaller band for the caption, so the band is
            // asked for with the symbol taken into account.
            const bool besideSymbol = button.entry().picture == KeyPictureId::Start || button.entry().picture == KeyPictureId::Stop;
            const QRect band = CMyButton::captionBand(button.size(), besideSymbol);
            // Whole-number division: a key 86 pixels wide needs a margin of at least 8.
            EXPECT_GE(band.left(), button.width() / 10) << key << at;
            EXPECT_TRUE(band.contains(button.textRect())) << key << at;
            // A text rectangle inside the band is not enough, because the text could still be
            // larger than its rectangle. The caption is therefore measured in the font that the
            // key uses.
            const QSize extent = textExtent(button.labelFont(), label);
            EXPECT_LE(extent.width(), button.textRect().width()) << key << at;
            EXPECT_LE(extent.height(), button.textRect().height()) << key << at;
        }
        // A caption the language file does not give shrinks alone; the others keep their size.
        SoftKeyBar::normal().setKeyText(LeftKey, KeyPictureId::None, L"Propertiesandmore", true);
        EXPECT_LT(keys.button(LeftKey)->labelFont().pixelSize(), *sizes.begin()) << at;
        EXPECT_EQ(keys.button(EnterKey)->labelFont().pixelSize(), *sizes.begin()) << at;
        EXPECT_EQ(keys.button(RightKey)->labelFont().pixelSize(), *sizes.begin()) << at;
        // Answers the F8 at the top of the loop, so that each window size begins with its own F8.
        pressKey(vk::Escape);
        processEvents();
    }
}

namespace {

// A language file of the program folder in UTF-16LE with a byte-order mark, beside an empty English one.
void writeLanguageFile(const std::string& name, const std::wstring& text)
{
    const std::filesystem::path languages = platform::fsPath(k6200::PathTable::current().languageFolder);
    std::filesystem::create_directories(languages);
    // Binary mode matters: a line feed turned into two bytes would shift all the two-byte units
    // after it.
    std::ofstream file(languages / (name + ".txt"), std::ios::binary);
    file.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFE));
    // Each character becomes one 16-bit unit, low byte first: S, 0x53, is written as 53 00. Texts
    // passed here must have no characters above 0xFFFF.
    for (wchar_t c : text) {
        file.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
    }
    std::ofstream(languages / "eng.txt") << "";
}

} // namespace

TEST(Resources, TheLanguageReloadRelabelsTheSoftKeysAndThePage)
{
    MainWindowFixture fixture;
    // The files are written before F4 is pressed, because the key needs the second language to
    // switch to.
    writeLanguageFile("cze", L"[Menu]\nSensors=Senzory\nGlobal=Globalni\n\n[Launcher]\nSelectMode=Vyberte rezim\n[END]\n");

    GlobalSettings::live().language = L"eng";
    pressKey(vk::F4);
    EXPECT_EQ(GlobalSettings::live().language, L"cze");
    EXPECT_EQ(BtnWindows::instance().button(F6Key)->entry().labelText(), L"Senzory");
    EXPECT_EQ(fixture.window().currentPage()->statusBar()->row(0).left, L"Vyberte rezim");
    // The choice is kept in the settings file.
    GlobalSettings::live().language.clear();
    Config::instance().readGlobals2();
    EXPECT_EQ(GlobalSettings::live().language, L"cze");
    pressKey(vk::F4);
    EXPECT_EQ(GlobalSettings::live().language, L"eng");
    // The English file is empty, so these captions are the texts used when a file has no entry.
    EXPECT_EQ(BtnWindows::instance().button(F6Key)->entry().labelText(), L"Sensors");
    EXPECT_EQ(fixture.window().currentPage()->statusBar()->row(0).left, L"Select Mode");
}

// Longer captions of another language are fitted at once, as at a start in that language.
TEST(Resources, TheKeysOfAnotherLanguageFitAtOnce)
{
    MainWindowFixture fixture;
    // The captions of German under the name that F4 switches to.
    writeLanguageFile("cze", L"[Menu]\nSensors=Sensoren\nGlobal=Allgemein\nProject=Projekt\n[END]\n");
    GlobalSettings::live().language = L"eng";
    pressKey(vk::F4);
    // Without the switch the short English captions would be measured and the test would pass for
    // nothing.
    ASSERT_EQ(GlobalSettings::live().language, L"cze");
    for (const int key : { F6Key, F8Key }) {
        const CMyButton& button = *BtnWindows::instance().button(key);
        // The test handles no events between the key press and this measurement, so the fitting
        // must belong to the switch itself.
        const QSize extent = textExtent(button.labelFont(), button.entry().labelText());
        EXPECT_LE(extent.width(), button.textRect().width()) << platform::toUtf8(button.entry().labelText());
    }
}

TEST(DrwList, FindsRowsByIdAndCollectsAndUnchecksMarkedRows)
{
    MainWindowFixture fixture;
    CDrwListBox list;
    list.create(QRect(0, 0, 400, 300), QRect(10, 10, 1, 1), &fixture.window(), nullptr, 1);
    // The title takes row 0, so ids 7, 8 and 9 are in rows 1, 2 and 3. Keep the two apart below:
    // some expectations list ids, others rows.
    list.addItem(L"Title", 0, {}, false, 1);
    for (int32_t id : { 7, 8, 9 }) {
        list.addItem(L"Sensor " + std::to_wstring(id), id);
    }
    list.selectById(9);
    EXPECT_EQ(list.selectedItemId(), 9);
    list.selectById(42); // none: row 0, which cannot be selected, gives the next
    EXPECT_EQ(list.selectedItemId(), 7);

    EXPECT_EQ(list.collectCheckedRows(), std::vector<int> { 1 }) << "nothing checked: the selected row";
    // With both modes on, moving off a row checks it. Two steps from 7 check 7 and 8, while 9 is
    // selected but unchecked.
    list.setMultiCheck(true);
    list.setMarking(true);
    list.selectNext(); // leaving 7 marks it
    list.selectNext(); // and 8
    EXPECT_EQ(list.collectCheckedIds(), (std::vector<int32_t> { 7, 8 }));
    EXPECT_EQ(list.collectCheckedRows(), (std::vector<int> { 1, 2 })) << "the checked rows, not the selected one";
    list.uncheckById(7);
    EXPECT_EQ(list.collectCheckedIds(), (std::vector<int32_t> { 8 }));
    list.clearSelection();
    // Without a selection the id is 0. The title has that id too, but it can never be selected, so
    // 0 is not ambiguous here.
    EXPECT_EQ(list.selectedItemId(), 0);
}
