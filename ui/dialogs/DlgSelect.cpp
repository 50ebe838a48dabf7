/*
 * Sets up a modal box with a title and a list below it, and steers the list from the keypad. The
 * set-up calls prepare(), places the box, then has the derived class fill the list before it is
 * selected and sized. Enter and Esc go on to MyDialog, which ends the run.
 */
#include "ui/dialogs/DlgSelect.h"

#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

DlgSelect::DlgSelect(std::wstring title)
    : title_(std::move(title))
{
}

bool DlgSelect::onInitDialog()
{
    prepare();
    const GuiResources& resources = GuiResources::instance();
    setFramePen(resources.colour(FixedColour::Highlight), 3);
    const PixelRect& area = resources.layout().pageArea;
    const int width = area.width() * 3 / 4;
    const int height = area.height() * 3 / 4;
    setGeometry(area.left + area.width() / 2 - width / 2, area.top + area.height() / 2 - height / 2, width, height);

    std::wstring title = title_;
    const QSize titleSize = wrapText(resources.font(GuiFont::Dialog), title, width - 16);
    titleDisplay_.create(title, this, resources.font(GuiFont::Dialog), 0, resources.colour(FixedColour::DialogBackground),
        QRect(QPoint(8, 8), titleSize), MyStaticDisplay::leftNoWrap);

    // Leaves 3 pixels under the title and 8 below the list. With a title 20 high in a box 300
    // high, the list starts at 31 and may be 261 high, so it ends at 292.
    const QRect limits(8, titleSize.height() + 11, width - 16, height - titleSize.height() - 19);
    list_.create(limits, QRect(limits.topLeft(), QSize(limits.width(), 0)), this, nullptr, 0);
    fillList(list_);
    list_.select(0);
    list_.fitToItems();
    list_.show();

    SoftKeyBar::keyboard().setArrowsOkCancel(false, false, true, true);
    return true;
}

bool DlgSelect::preTranslateKey(KeyMessage& key)
{
    if (key.down && !isEnding()) {
        // A key that is off in the soft key bar stops here and moves nothing.
        if (!SoftKeyBar::IsKeyEnabled(SoftKeyBar::keyboard(), key.virtualKey)) {
            return true;
        }
        if (key.virtualKey == vk::Up) {
            list_.selectPrevious();
            return true;
        }
        if (key.virtualKey == vk::Down) {
            list_.selectNext();
            return true;
        }
    }
    return MyDialog::preTranslateKey(key);
}
