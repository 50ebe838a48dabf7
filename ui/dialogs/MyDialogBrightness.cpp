/*
 * Shows the display brightness as a percentage and steps it with Up and Down until Enter.
 * Initialising opens the monitor, lays out a title over a value line and shows the first reading.
 * Each step key then reads, steps and redraws through the same monitor, which Enter closes before
 * it ends the loop.
 */
#include "ui/dialogs/MyDialogBrightness.h"

#include <algorithm>

#include "device/power/SystemMonitor.h"
#include "platform/WideFormat.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/MessageColour.h"
#include "ui/resources/QtDrawing.h"

using namespace softkeys;

MyDialogBrightness::MyDialogBrightness(SystemMonitor& monitor)
    : monitor_(monitor)
{
}

bool MyDialogBrightness::onInitDialog()
{
    // Comes before the first reading below and pairs with the close() on Enter.
    monitor_.init();
    SoftKeyBar& keys = SoftKeyBar::keyboard();
    keys.reset(1);
    keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Ok, true);
    keys.setKey(UpKey, KeyPictureId::Up, nullptr, true);
    keys.setKey(DownKey, KeyPictureId::Down, nullptr, true);

    const GuiResources& resources = GuiResources::instance();
    const PixelRect& area = resources.layout().pageArea;
    std::wstring title = MessagesTexts.SetBrightness;
    const QSize titleSize = wrapText(resources.font(GuiFont::Dialog), title, area.width());
    std::wstring sample = L"100%";
    const QSize valueSize = wrapText(resources.font(GuiFont::SmallDialog), sample, area.width());
    const int width = std::min(std::max(titleSize.width(), valueSize.width()) + 16, area.width());
    // With a title 30 high and a value 20 high this gives 72: the title from 8 to 38, a gap of 3,
    // the value from 41 to 61 and 11 left below.
    const int height = titleSize.height() + valueSize.height() + 22;
    setGeometry(area.left + area.width() / 2 - width / 2, area.top + area.height() / 2 - height / 2, width, height);

    const uint32_t text = messageTextColour();
    const uint32_t background = resources.colour(FixedColour::DialogBackground);
    title_.create(title, this, resources.font(GuiFont::Dialog), text, background,
        QRect(8, 8, width - 16, titleSize.height()), MyStaticDisplay::leftNoWrap);
    value_.create(L"", this, resources.font(GuiFont::SmallDialog), text, background,
        QRect(8, titleSize.height() + 11, width - 16, valueSize.height()), MyStaticDisplay::centred);
    uint8_t level = 0;
    const bool known = monitor_.BrightnessGet(level);
    showLevel(known, level);
    return true;
}

void MyDialogBrightness::showLevel(bool known, int level)
{
    // A dash stands for a level that could not be read or stepped; the number in level is then
    // ignored.
    value_.setText(known ? fmt::format(L"{}%", level) : std::wstring(L"-"));
}

bool MyDialogBrightness::preTranslateKey(KeyMessage& key)
{
    if (!key.down || isEnding()) {
        // A release gives false, while a press that comes after the end was asked for is swallowed
        // with true.
        return key.down;
    }
    // At either end of the levels a step leaves the level, and the level read before stays.
    uint8_t level = 0;
    bool known = false;
    switch (key.virtualKey) {
    case vk::Up:
        // The step starts from the level just read. If the reading fails, the step is not tried.
        known = monitor_.BrightnessGet(level) && monitor_.stepUp(level);
        showLevel(known, level);
        break;
    case vk::Down:
        known = monitor_.BrightnessGet(level) && monitor_.stepDown(level);
        showLevel(known, level);
        break;
    case vk::Return:
        monitor_.close();
        endModalLoop(0);
        break;
    default:
        break;
    }
    // Esc ends up here too and is not passed to MyDialog, so it cannot end the dialog.
    return true;
}
