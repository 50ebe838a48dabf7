/*
 * Shows an HTML page in a browser widget that fills the dialog, and offers the program's help
 * through it. showHelp() finds the page for the current language and runs the dialog on it. The
 * browser holds the keyboard focus throughout: the set-up gives it the focus, and
 * setInitialFocus() passes it on again whenever the dialog itself receives it.
 */
#include "ui/dialogs/HtmlDlg.h"

#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "platform/FsPath.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/HelpPage.h"
#include "ui/model/PageMetrics.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"

HtmlDlg::HtmlDlg(std::wstring address)
    : address_(std::move(address))
{
}

bool HtmlDlg::onInitDialog()
{
    SoftKeyBar& keys = SoftKeyBar::keyboard();
    keys.reset(1);
    keys.setKey(softkeys::EnterKey, KeyPictureId::Start, &ButtonsTexts.Ok, true);
    keys.setKey(softkeys::EscKey, KeyPictureId::Stop, &ButtonsTexts.Close, true);
    keys.setKey(softkeys::UpKey, KeyPictureId::Up, nullptr, true);
    keys.setKey(softkeys::DownKey, KeyPictureId::Down, nullptr, true);
    keys.setKey(softkeys::LeftKey, KeyPictureId::Left, nullptr, true);
    keys.setKey(softkeys::RightKey, KeyPictureId::Right, nullptr, true);
    keys.setKey(softkeys::F2Key, KeyPictureId::None, &ButtonsTexts.PageUp, true);
    keys.setKey(softkeys::F3Key, KeyPictureId::None, &ButtonsTexts.PageDown, true);
    keys.setKey(softkeys::F10Key, KeyPictureId::None, &ButtonsTexts.Content, true);
    keys.setKey(softkeys::TabKey, KeyPictureId::None, &ButtonsTexts.Tab, true);
    keys.showPage(false);

    const PixelRect& area = GuiResources::instance().layout().pageArea;
    // The work area's top is relative to the page area, so the two are added to get the window's
    // coordinate.
    const int top = area.top + PageMetrics::current().workArea.top;
    setGeometry(area.left, top, area.width(), area.bottom - top);
    browser_.setParent(this);
    browser_.setGeometry(rect());
    browser_.show();
    browser_.navigate(address_);
    browser_.setFocus();
    // False tells runModal() not to take the focus for the dialog, which would undo the line
    // above.
    return false;
}

void HtmlDlg::setInitialFocus()
{
    browser_.setFocus();
}

// Doesn't call the base handler, so Enter does not end the dialog here as it does in others. Key
// releases, and keys after the end was requested, have no effect.
bool HtmlDlg::preTranslateKey(KeyMessage& key)
{
    if (!key.down || isEnding()) {
        return true;
    }
    if (key.virtualKey == vk::Escape) {
        endModalLoop(0);
    } else if (key.virtualKey == vk::F10) {
        browser_.navigate(address_);
    }
    return true;
}

bool showHelp()
{
    const std::wstring page = helpPagePath(k6200::PathTable::current().helpFolder, GlobalSettings::live().language);
    // An empty path means that no help page was found.
    if (page.empty()) {
        showMessage(MessagesTexts.NoHelp);
        return false;
    }
    HtmlDlg help(page);
    help.runModal();
    return true;
}
