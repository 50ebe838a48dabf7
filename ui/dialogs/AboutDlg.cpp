/*
 * Lays out a two-column box of labels and values sized to its text, and copies the log files to
 * the data disc. The layout is worked out once, when the dialog initialises, from the rows that
 * aboutRows delivers. F3 runs the same export function that can also be called without the box.
 */
#include "ui/dialogs/AboutDlg.h"

#include <QThread>

#include <algorithm>

#include "core/paths/PathTable.h"
#include "core/util/Printf.h"
#include "platform/FsPath.h"
#include "text/sections/AboutDlgTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/model/AboutInfo.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

bool AboutDlg::onInitDialog()
{
    SoftKeyBar& keys = SoftKeyBar::keyboard();
    keys.reset(1);
    keys.setKey(softkeys::EnterKey, KeyPictureId::Start, &ButtonsTexts.Ok, true);
    keys.setKey(softkeys::F3Key, KeyPictureId::None, &ButtonsTexts.ExportLog, true);
    keys.showPage(false);

    const GuiResources& resources = GuiResources::instance();
    const QFont& labelFont = resources.font(GuiFont::SmallBold);
    const QFont& valueFont = resources.font(GuiFont::SmallDialog);
    const int h = resources.fontHeight(GuiFont::SmallBold);
    const AboutDlgSection& t = AboutDlgTexts;
    // The widest of these texts sets the label column, so a label added to the rows belongs in
    // this list too, or it may not fit.
    int labelWidth = 0;
    for (const LocalizedText* label : { &t.Version, &t.Built, &t.Install, &t.Capacity, &t.UsedSpace, &t.FreeSpace,
             &t.FlashCapacity, &t.FlashUsedSpace, &t.FlashFreeSpace, &t.UptimeHours }) {
        labelWidth = std::max(labelWidth, lineWidth(labelFont, label->str()));
    }
    const std::vector<AboutRow> rows
        = aboutRows(platform::fsPath(k6200::PathTable::current().programFile), screenDataDisc().dataDiscPath());
    const uint32_t black = resources.colour(FixedColour::Black);
    const uint32_t background = resources.colour(FixedColour::DialogBackground);
    int valueWidth = 0;
    int y = 10;
    for (const AboutRow& row : rows) {
        const int width = lineWidth(valueFont, row.value) + 2;
        valueWidth = std::max(valueWidth, width);
        auto& label = labels_.emplace_back(std::make_unique<MyStaticDisplay>());
        label->create(
            row.label, this, labelFont, black, background, QRect(10, y, labelWidth, h), MyStaticDisplay::leftNoWrap);
        auto& value = values_.emplace_back(std::make_unique<MyStaticDisplay>());
        value->create(row.value, this, valueFont, black, background, QRect(labelWidth + 12, y, width, h),
            MyStaticDisplay::leftNoWrap);
        y += h + 2;
    }
    // The 22 is a margin of 10 on each side plus a gap of 2. With labels 100 and values 150 wide,
    // values run from 112 to 262 and the box is 272 wide.
    const int width = valueWidth + labelWidth + 22;
    // After the loop y is one gap past the last row. Three rows of height 16 leave y at 64, so the
    // last row ends at 62 and the height is 74.
    const int height = y - 2 + 12;
    const PixelRect& screen = resources.layout().pageArea;
    setGeometry(screen.left + screen.width() / 2 - width / 2, screen.top + screen.height() / 5, width, height);
    return true;
}

bool AboutDlg::preTranslateKey(KeyMessage& key)
{
    // Only the press acts; releases, and presses while the box is already ending, go to the base
    // class.
    if (key.down && !isEnding() && key.virtualKey == vk::F3) {
        exportLogsToDataDisc();
        return true;
    }
    // Esc closes the box as Enter does, though its soft key stays empty: there is nothing to cancel.
    if (key.down && !isEnding() && key.virtualKey == vk::Escape) {
        endModalLoop(2);
        return true;
    }
    return MyDialog::preTranslateKey(key);
}

void exportLogsToDataDisc()
{
    const std::wstring disc = screenDataDisc().waitForDataDisc();
    // An empty path ends the export without a message.
    if (disc.empty()) {
        return;
    }
    int failed = 0;
    {
        // The inner block destroys the notice before a failure message can open; the half-second
        // sleep keeps it up after even a quick copy.
        BusyNotice notice(MessagesTexts.SavingToQtx, false, true, 0, 100);
        failed = exportLogFiles(k6200::PathTable::current().logFolder, disc);
        QThread::msleep(500);
    }
    if (failed != 0) {
        showMessage(
            MessagesTexts.Error, printfText(std::wstring_view(MessagesTexts.LogFilesNotCopied.str()), failed));
    }
}

void showAbout()
{
    AboutDlg about;
    about.runModal();
}
