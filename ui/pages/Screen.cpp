/*
 * Runs a page and its popups: it sets up soft keys, status bar and metrics, and hands a key to
 * whatever lies in front, the menu first, then the sub-list, the list and last the page's own
 * hooks. A choice in a popup comes back as a message through event() and onMessage() to
 * onListKey() or onSelectKey(), which pass it to the shared menus or to the page. createPage() has
 * to run before keys arrive, because it stores the menus they use. While a popup is shown the page
 * is disabled, and the closing functions give it back its focus. The normal soft key bar and the
 * page metrics are shared between pages.
 */
#include "ui/pages/Screen.h"

#include <QApplication>

#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "platform/FsPath.h"
#include "text/format/DateText.h"
#include "text/lang/Localization.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/DlgFind.h"
#include "ui/dialogs/SettingsSave.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/PageMetrics.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/PageMenus.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/ClockBar.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MeasStatusPanel.h"

using namespace softkeys;

namespace {

// How many steps of a held arrow key have been acted on, 1 for a fresh press. It is shared by the
// pages, so createPage() sets it back.
int repeatCount = 1;
// An empty caption for keys that show just a picture. setKey() takes captions by pointer, and an
// object of this scope stays valid as long as the program runs.
const LocalizedText noText;

std::wstring languageFile(std::wstring_view language)
{
    return k6200::pathJoin(k6200::PathTable::current().languageFolder, std::wstring(language) + L".txt");
}

// The page's soft key of the key reads STOP, or "Stop Meas" as the run panel's does, and is enabled.
bool showsStop(uint32_t virtualKey)
{
    const SoftKeyBar& keys = SoftKeyBar::normal();
    const int key = keyOfVirtualKey(virtualKey);
    // The index is tested first, because a virtual key without a soft key gives a negative one
    // that must not reach entry().
    if (key < 0 || !SoftKeyBar::IsKeyEnabled(keys, virtualKey)) {
        return false;
    }
    const std::wstring& label = keys.entry(key, keys.currentPage()).labelText();
    return label == ButtonsTexts.Stop.str() || label == ButtonsTexts.StopMeas.str();
}

void runFindDialog(CSelectDialog& list)
{
    DlgFindFromSelect find(list);
    if (find.runModal() == 1) {
        list.selectByText(find.resultText());
    }
}

} // namespace

Screen::Screen()
    : MessageReceiver(this)
{
    setFocusPolicy(Qt::StrongFocus);
}

// The menu and the lists were given the page's parent as owner, so they are deleted here. Going
// through closePopups() instead would call onPopupChanged() and move the focus while the page is
// being destroyed. Deleting a null pointer does nothing, so closed popups need no test.
Screen::~Screen()
{
    delete list_.data();
    delete subList_.data();
    delete menu_.data();
    delete statusBar_.data();
}

CDrwListBox* Screen::menu() const
{
    return menu_.data();
}

CSelectDialog* Screen::list() const
{
    return list_.data();
}

CSelectDialog* Screen::subList() const
{
    return subList_.data();
}

CMyStatusBar* Screen::statusBar() const
{
    return statusBar_.data();
}

int Screen::arrowRepeatCount()
{
    return repeatCount;
}

// The order matters: keys, geometry, status bar and metrics are ready before onEnter() and
// onCreate() run, so the hooks can change the keys and place their contents by the metrics.
void Screen::createPage(QWidget* parent, PageMenus& menus)
{
    menus_ = &menus;
    BtnWindows::instance().setKeyCaptionsVisible(false);
    repeatCount = 1;
    repeatSkip_ = 0;
    SoftKeyBar& keys = SoftKeyBar::normal();
    // The key bar still holds what the previous page set. These keys get their standard pictures
    // but start disabled; the page switches on what it uses.
    const std::pair<int, KeyPictureId> iconKeys[] = {
        { UpKey, KeyPictureId::Up },
        { DownKey, KeyPictureId::Down },
        { LeftKey, KeyPictureId::Left },
        { RightKey, KeyPictureId::Right },
        { EnterKey, KeyPictureId::Start },
        { EscKey, KeyPictureId::Stop },
    };
    for (const auto& [key, picture] : iconKeys) {
        keys.setKey(key, picture, &noText, false);
    }
    for (int key : { F10Key, F2Key, F3Key, TabKey }) {
        keys.setKey(key, KeyPictureId::None, nullptr, false);
    }
    keys.setKey(F6Key, KeyPictureId::None, &MenuTexts.Sensors, true);
    keys.setKey(F8Key, KeyPictureId::None, &MenuTexts.Global, true);

    const GuiResources& resources = GuiResources::instance();
    // In Qt setParent() hides the widget, which is why show() is called at the end.
    setParent(parent);
    setGeometry(toQRect(resources.layout().pageArea));

    auto* bar = new CMyStatusBar();
    bar->create(this, resources.font(GuiFont::SmallBold), resources.font(GuiFont::SmallDialog), statusRowCount(), 0, 0,
        width());
    statusBar_ = bar;
    computeMetrics();
    onEnter();
    onCreate();
    show();
    // A hook may have opened a popup, which disables the page, or given the focus to a child. In
    // both cases the focus stays where it is.
    if (isEnabled() && focusWidget() == nullptr) {
        setFocus();
    }
}

// The result goes into the shared PageMetrics::current(), so it has to be worked out again
// whenever the page size, the status bar or the fonts change. Without a status bar its height
// counts as 0.
void Screen::computeMetrics()
{
    const GuiResources& resources = GuiResources::instance();
    PageMetrics::Inputs in;
    in.pageWidth = width();
    in.pageHeight = height();
    in.statusBarHeight = statusBar_ ? statusBar_->bottomEdge() : 0;
    in.smallFontHeight = resources.fontHeight(GuiFont::SmallDialog);
    in.labelFontHeight = resources.fontHeight(GuiFont::ValueLabel);
    in.valueTextHeight = resources.valueTextHeight();
    in.minimumStaticHeight = GlobalSettings::live().minimumStaticHeight;
    in.minimumDynamicHeight = GlobalSettings::live().minimumDynamicHeight;
    PageMetrics::current() = PageMetrics::compute(in);
}

void Screen::resizeEvent(QResizeEvent*)
{
    // A resize that comes before the bar exists needs no work here, since createPage() computes
    // the metrics once it has made the bar.
    if (statusBar_) {
        // The fonts may have been made again for another scale of the window.
        const GuiResources& resources = GuiResources::instance();
        statusBar_->setFonts(resources.font(GuiFont::SmallBold), resources.font(GuiFont::SmallDialog));
        statusBar_->resize(width(), statusBar_->height());
        computeMetrics();
    }
}

void Screen::handleKey(uint32_t virtualKey, uint32_t flags)
{
    // The stop is noted before the key is dispatched: afterwards the measurement may have ended
    // and the key may no longer read STOP, and this test would fail.
    if (MeasStatusPanel* panel = measStatusPanel(); panel != nullptr && isMeasuring() && showsStop(virtualKey)) {
        panel->noteUserStop();
    }
    dispatchKey(virtualKey, flags);
    updateSoftKeys();
    updateStatusBar();
}

CSelectDialog* Screen::openedList() const
{
    return subList_ ? subList_.data() : list_.data();
}

// Tells a list opened by the shared sources from one of the page itself; its keys and choices go
// to the sources instead of the page's hooks.
bool Screen::sharedListOpen() const
{
    return subList_ && menus_->sources.owns(subList_.data());
}

// Slows a held arrow key down to one step in four repeats. The press acts at once with a count of
// 1, repeats 1 to 3 are swallowed, the 4th acts with a count of 2, the 8th with 3. A new press
// starts over.
bool Screen::arrowKey(uint32_t virtualKey, bool repeat)
{
    if (repeat) {
        if (repeatSkip_ < 3) {
            ++repeatSkip_;
            return true;
        }
        ++repeatCount;
    } else {
        repeatCount = 1;
    }
    repeatSkip_ = 0;

    if (menu_) {
        if (virtualKey == vk::Up) {
            menu_->selectPrevious();
        } else if (virtualKey == vk::Down) {
            menu_->selectNext();
        } else if (virtualKey == vk::Left) {
            menu_->onLeft();
        } else {
            menu_->onRight();
        }
        return true;
    }
    if (CSelectDialog* list = openedList()) {
        if (virtualKey == vk::Up) {
            list->selectPrevious();
        } else if (virtualKey == vk::Down) {
            list->selectNext();
        } else if (virtualKey == vk::Left) {
            list->onLeft();
        } else if (list->flags.rightProperties) {
            if (list != subList_) {
                return onListRight();
            }
            if (sharedListOpen()) {
                menus_->sources.onRight();
                return true;
            }
            return onSubListRight();
        } else {
            list->onRight();
        }
        return true;
    }
    return onArrowKey(virtualKey);
}

// True means that the key is dealt with, which includes keys that are deliberately ignored, such
// as one whose soft key is disabled. Keys that the switch does not know return false, and the
// page's hooks return their own answer.
bool Screen::dispatchKey(uint32_t virtualKey, uint32_t flags)
{
    if (!SoftKeyBar::IsKeyEnabled(SoftKeyBar::normal(), virtualKey)) {
        return true;
    }
    const bool repeat = (flags & vk::repeatFlag) != 0;
    if (vk::isArrowKey(virtualKey)) {
        return arrowKey(virtualKey, repeat);
    }
    // Arrow keys have left by now, so a held Enter, Escape or function key acts once.
    if (repeat) {
        return true;
    }
    CSelectDialog* list = openedList();
    const bool isSub = list != nullptr && list == subList_;
    switch (virtualKey) {
    case vk::Tab:
        if (menu_) {
            return true;
        }
        if (list != nullptr) {
            if (list->flags.pageKeys) {
                list->pageDown();
            }
            return true;
        }
        return onTabKey();
    case vk::Return:
        if (menu_) {
            menu_->onEnter();
            return true;
        }
        if (list != nullptr) {
            list->onEnter();
            return true;
        }
        return onEnterKey();
    case vk::Escape:
        if (menu_) {
            menu_->onEscape();
            return true;
        }
        if (list != nullptr) {
            list->onEscape();
            return true;
        }
        return onEscKey();
    case vk::Space:
        // Unlike its neighbours this key is not kept from the page by an open menu or list.
        return onSpaceKey();
    case vk::F2:
        if (menu_) {
            return true;
        }
        if (list != nullptr) {
            // A list with its own F2 goes before the general search. setListSoftKeys() decides in
            // the same order, so that the caption matches what the key does.
            if (list->flags.ownF2) {
                return isSub ? onSubListF2() : onListF2();
            }
            if (list->flags.find) {
                runFindDialog(*list);
            }
            return true;
        }
        return onF2Key();
    case vk::F3:
        if (menu_) {
            return true;
        }
        if (list != nullptr) {
            // The list's own F3 goes first; otherwise F3 switches marking on or off in lists that
            // can check several items, and does nothing in the rest.
            if (list->flags.ownF3) {
                if (!isSub) {
                    return onListF3();
                }
                if (sharedListOpen()) {
                    menus_->sources.onF3(*this);
                    return true;
                }
                return onSubListF3();
            }
            if (list->flags.multiCheckCapable) {
                list->setMarking(!list->isMarking());
            }
            return true;
        }
        return onF3Key();
    case vk::F4:
        toggleLanguage();
        return true;
    case vk::F5:
        return openMenu1();
    case vk::F6:
        return openMenu2();
    case vk::F7:
        return openMenu3();
    case vk::F8:
        return openMenu4();
    case vk::F9:
        return goBack();
    case vk::F10:
        if (menu_) {
            return true;
        }
        if (list != nullptr) {
            if (list->flags.pageKeys) {
                list->pageUp();
            }
            return true;
        }
        return onF10Key();
    default:
        return false;
    }
}

bool Screen::openMenu(int left, int right, int n)
{
    // Pressing the key of the open menu again closes it, and false tells the caller that there is
    // nothing to fill. The key of another menu closes the first and goes on.
    if (menu_ && menu_->id() == n) {
        closeMenu();
        return false;
    }
    closeMenu();
    QWidget* owner = parentWidget();
    if (owner == nullptr) {
        return false;
    }
    const QRect page = geometry();
    auto* menu = new CDrwListBox();
    // The anchor is one pixel high on the page's bottom edge. A QRect made from two points
    // includes both, hence right - 1: a key from 100 to 200 gives a width of 100.
    menu->create(page, QRect(QPoint(left, page.bottom()), QPoint(right - 1, page.bottom())), owner, this, n);
    menu_ = menu;
    onPopupChanged(Popup::Menu, n, true);
    // With the page and the lists disabled, the menu alone takes input; closeMenu() undoes this.
    setEnabled(false);
    if (list_) {
        list_->setEnabled(false);
    }
    if (subList_) {
        subList_->setEnabled(false);
    }
    setMenuSoftKeys();
    return true;
}

void Screen::closeMenu()
{
    if (!menu_) {
        return;
    }
    // With a list still open under the menu the page stays disabled, and the list is enabled again
    // instead.
    if (!list_ && !subList_) {
        setEnabled(true);
    }
    const int n = menu_->id();
    // The id was read before this because the menu is gone afterwards. menu_ is not cleared by
    // hand: later tests of it count on it turning null when the window is deleted.
    delete menu_.data();
    onPopupChanged(Popup::Menu, n, false);
    if (subList_) {
        subList_->setEnabled(true);
    }
    if (list_) {
        list_->setEnabled(true);
    }
    if (isEnabled()) {
        setFocus();
    }
    repaint();
}

namespace {

// Fills the menu before fitToItems(), as its size depends on the items. True is returned even when
// openMenu() merely closed the menu, since the key has then done its work.
template <typename Fill> bool showMenu(Screen& page, int left, int right, int n, Fill fill)
{
    if (page.openMenu(left, right, n)) {
        CDrwListBox* menu = page.menu();
        fill(*menu);
        menu->fitToItems();
        menu->select(0);
        menu->show();
        menu->setFocus();
    }
    return true;
}

const PixelRect& keyRect(int key)
{
    return GuiResources::instance().layout().keys[static_cast<size_t>(key)];
}

} // namespace

bool Screen::openMenu1()
{
    return showMenu(
        *this, keyRect(F5Key).left, keyRect(F5Key).right, 1, [this](CDrwListBox& menu) { fillMenu1(menu); });
}

bool Screen::openMenu2()
{
    return showMenu(
        *this, keyRect(F6Key).left, keyRect(F6Key).right, 2, [this](CDrwListBox& menu) { menus_->sensors.fill(menu); });
}

bool Screen::openMenu3()
{
    return showMenu(
        *this, keyRect(F7Key).left, keyRect(F7Key).right, 3, [this](CDrwListBox& menu) { fillMenu3(menu); });
}

bool Screen::openMenu4()
{
    return showMenu(*this, keyRect(F9Key).right, keyRect(F8Key).right, 4,
        [this](CDrwListBox& menu) { menus_->global.fill(menu, *this); });
}

// Makes an empty, hidden list for the area below the status bar: on a page 400 high with a bar 60
// high, 340 remain. It starts as a single point; the caller adds the items and showList() gives it
// its size. Without a parent widget the result is null.
CSelectDialog* Screen::createListWindow(int kind)
{
    QWidget* owner = parentWidget();
    if (owner == nullptr) {
        return nullptr;
    }
    const QRect page = geometry();
    const QRect area(page.left(), page.top() + (statusBar_ ? statusBar_->bottomEdge() : 0), page.width(),
        page.height() - (statusBar_ ? statusBar_->bottomEdge() : 0));
    auto* list = new CSelectDialog();
    list->create(area, QRect(area.topLeft(), area.topLeft()), owner, this, kind);
    list->hide();
    return list;
}

// Closes what is open first, so a main list replaces the former one. openSubList() in contrast
// keeps the main list, to which closeSubList() returns.
bool Screen::openList(int kind)
{
    closePopups();
    list_ = createListWindow(kind);
    if (!list_) {
        return false;
    }
    onPopupChanged(Popup::List, kind, true);
    return true;
}

bool Screen::openSubList(int kind)
{
    closeMenu();
    deleteSubList();
    subList_ = createListWindow(kind);
    if (!subList_) {
        return false;
    }
    onPopupChanged(Popup::SubList, kind, true);
    return true;
}

void Screen::showList()
{
    setEnabled(false);
    CSelectDialog* shown = subList_ ? subList_.data() : list_.data();
    // The main list is only hidden; closeSubList() shows it again.
    if (subList_ && list_) {
        list_->hide();
    }
    if (shown != nullptr) {
        shown->fitToItems();
        shown->show();
        shown->setFocus();
    }
    showListTitle();
}

// Returns the row written to, or -1 when there is no list, title or status bar.
int Screen::showListTitle()
{
    CSelectDialog* list = openedList();
    if (list == nullptr || list->title.empty() || !statusBar_) {
        return -1;
    }
    const int row = statusBar_->lastRow();
    statusBar_->setRowText(list->title, row, CMyStatusBar::Left);
    if (list->flags.timed) {
        // Without a selected item the right side is set to an empty text, which removes the time
        // of the item shown before.
        const bool stamped = !list->isEmptyState() && list->selectedIndex() >= 0;
        statusBar_->setRowText(
            stamped ? fileTimeText(fileTimeFromTicks(list->item(list->selectedIndex()).timeStamp)) : std::wstring(), row,
            CMyStatusBar::Right);
    }
    return row;
}

void Screen::enablePageIfNoPopup()
{
    if (!menu_ && !list_ && !subList_) {
        setEnabled(true);
    }
}

void Screen::clearListTitle(const CSelectDialog& list)
{
    if (statusBar_ && !list.title.empty()) {
        const int row = statusBar_->lastRow();
        // The row may have been given another text since, for example by setLastStatusRow(); that
        // text is left alone.
        if (statusBar_->row(row).left == list.title) {
            statusBar_->setRowText(L"", row, CMyStatusBar::Left);
        }
    }
}

// Removes the sub-list without bringing the main list back to the front. openSubList() needs this
// when one sub-list follows another.
void Screen::deleteSubList()
{
    if (subList_) {
        const int kind = subList_->id();
        clearListTitle(*subList_);
        delete subList_.data();
        onPopupChanged(Popup::SubList, kind, false);
    }
}

// Safe to call without a sub-list, as closeLists() does: the remaining list is then shown again
// and takes the focus and the soft keys.
void Screen::closeSubList()
{
    deleteSubList();
    enablePageIfNoPopup();
    if (isEnabled()) {
        setFocus();
    }
    if (list_) {
        list_->show();
        list_->setFocus();
        showListTitle();
        setListSoftKeys();
    }
}

void Screen::closeLists()
{
    closeSubList();
    if (!list_) {
        return;
    }
    // Both values are read while the list still exists; the hook and the clearing of the time need
    // them after it is deleted.
    const bool timed = list_->flags.timed;
    const int kind = list_->id();
    clearListTitle(*list_);
    delete list_.data();
    onPopupChanged(Popup::List, kind, false);
    if (!menu_) {
        setEnabled(true);
    }
    // clearListTitle() empties the left side alone, so the time on the right is removed
    // separately.
    if (timed && statusBar_) {
        statusBar_->setRowText(L"", statusBar_->lastRow(), CMyStatusBar::Right);
    }
    if (isEnabled()) {
        setFocus();
    }
}

void Screen::closePopups()
{
    // The menu goes first, because an open menu keeps the functions below from enabling the page.
    closeMenu();
    closeSubList();
    closeLists();
}

void Screen::setLastStatusRow(std::wstring_view text)
{
    if (statusBar_) {
        statusBar_->setRowText(text, statusBar_->lastRow(), CMyStatusBar::Left);
    }
}

void Screen::setMenuSoftKeys()
{
    BtnWindows::instance().setKeyCaptionsVisible(false);
    SoftKeyBar::refreshStandardKeyIcons();
    SoftKeyBar& keys = SoftKeyBar::normal();
    keys.setKeyEnabled(UpKey, true);
    keys.setKeyEnabled(DownKey, true);
    // dispatchKey() drops disabled keys, so with these settings Left and Right do not reach the
    // menu.
    keys.setKeyEnabled(LeftKey, false);
    keys.setKeyEnabled(RightKey, false);
    keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Ok, true);
    keys.setKey(EscKey, KeyPictureId::Stop, &ButtonsTexts.Cancel, true);
    for (int key : { F10Key, F2Key, F3Key, TabKey }) {
        keys.setKeyEnabled(key, false);
    }
}

// False says that no popup is open and the keys are the caller's to set.
bool Screen::setOpenMenuOrListKeys()
{
    if (menu() != nullptr) {
        setMenuSoftKeys();
        return true;
    }
    if (openedList() != nullptr) {
        setListSoftKeys();
        return true;
    }
    return false;
}

// Derives the keys from the list's flags. While the list is being filled, Right, Enter and the
// list's own F2 and F3 are off, but Escape can stay on. Moving, paging, searching and marking need
// more than one item.
void Screen::setListSoftKeys()
{
    CSelectDialog* list = openedList();
    if (list == nullptr) {
        return;
    }
    const CSelectDialog::Flags& f = list->flags;
    const bool more = list->count() > 1;
    BtnWindows::instance().setKeyCaptionsVisible(false);
    SoftKeyBar::refreshStandardKeyIcons();
    SoftKeyBar& keys = SoftKeyBar::normal();
    keys.setKeyEnabled(UpKey, more);
    keys.setKeyEnabled(DownKey, more);
    keys.setKeyEnabled(LeftKey, f.leftAllowed);
    if (f.rightProperties) {
        keys.setKey(RightKey, KeyPictureId::None, &ButtonsTexts.Properties, !f.filling);
    } else {
        keys.setKeyEnabled(RightKey, !f.filling && f.rightAllowed);
    }
    keys.setKey(EnterKey, KeyPictureId::Start, list->enterText != nullptr ? list->enterText : &noText,
        !f.filling && f.enterAllowed);
    // With checked items Escape is enabled as Cancel even if the list does not otherwise allow
    // Escape.
    if (f.multiCheckCapable && list->hasCheckedItems()) {
        keys.setKey(EscKey, KeyPictureId::Stop, &ButtonsTexts.Cancel, true);
    } else {
        keys.setKey(EscKey, KeyPictureId::Stop, list->escText != nullptr ? list->escText : &noText, f.escAllowed);
    }
    if (f.pageKeys) {
        keys.setKey(F10Key, KeyPictureId::None, &ButtonsTexts.PageUp, more);
        keys.setKey(TabKey, KeyPictureId::None, &ButtonsTexts.PageDown, more);
    } else {
        keys.setKeyEnabled(F10Key, false);
        keys.setKeyEnabled(TabKey, false);
    }
    if (f.ownF2) {
        keys.setKey(F2Key, KeyPictureId::None, list->f2Text, !f.filling);
    } else if (f.find) {
        keys.setKey(F2Key, KeyPictureId::None, &ButtonsTexts.Find, more);
    } else {
        keys.setKeyEnabled(F2Key, false);
    }
    if (f.ownF3) {
        // A shared list also asks the sources whether F3 applies at the moment.
        const bool enabled = !f.filling && (!sharedListOpen() || menus_->sources.f3Enabled());
        keys.setKey(F3Key, KeyPictureId::None, list->f3Text, enabled);
    } else if (f.multiCheckCapable) {
        keys.setKey(F3Key, KeyPictureId::None, list->isMarking() ? &ButtonsTexts.MultiOff : &ButtonsTexts.MultiOn, more);
    } else {
        keys.setKeyEnabled(F3Key, false);
    }
}

// During a measurement the key is swallowed. Otherwise the change is posted and not carried out
// here, because handleKey() still uses this page after the call returns.
bool Screen::goBack()
{
    if (!isMeasuring()) {
        onLeave();
        if (platform::MessageTarget* target = mainWindowTarget()) {
            target->postMessage(shellmsg::WM_OPEN_MODULE, 0, 0);
        }
    }
    return true;
}

void Screen::toggleLanguage()
{
    GlobalSettings& settings = GlobalSettings::live();
    // Any language other than "eng" switches to "eng", so "cze" and a third language both lead
    // there.
    const std::wstring language = settings.language == L"eng" ? L"cze" : L"eng";
    if (!k6200::isExistingFile(languageFile(language))) {
        return;
    }
    // Set after the file was found, so a missing file changes nothing, and before
    // reloadLanguage(), which reads the language from the live settings.
    settings.language = language;
    reloadLanguage();
    onSettingsChanged();
    saveGlobalSettings();
}

void Screen::reloadLanguage()
{
    Localization::instance().load(platform::fsPath(languageFile(GlobalSettings::live().language)));
    GuiResources& resources = GuiResources::instance();
    resources.createFonts();
    resources.createKeyFonts();
    // createKeyFonts() has made the fonts anew, so the caption font is handed over again before
    // the key texts are laid out.
    BtnWindows::instance().setKeyCaptionFont(resources.font(GuiFont::Caption));
    SoftKeyBar::active().relayoutKeyTexts();
    if (QWidget* main = mainWindow()) {
        for (QWidget* child : main->findChildren<QWidget*>()) {
            // QWidget::update() is not virtual, so the clock bar's own update() is reached only
            // through its real type.
            if (auto* clock = dynamic_cast<ClockBar*>(child)) {
                clock->update();
            } else {
                child->update();
            }
        }
        main->update();
    }
}

bool Screen::event(QEvent* event)
{
    // Posted messages are tried first; what dispatchPosted() does not take goes on to Qt.
    return dispatchPosted(event) || QWidget::event(event);
}

void Screen::onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == shellmsg::WM_LIST_KEY) {
        onListKey(wParam, lParam);
    } else if (message == shellmsg::WM_SELECT_KEY) {
        onSelectKey(wParam, lParam);
    }
}

void Screen::onListKey(uintptr_t code, intptr_t menuId)
{
    if (menu_) {
        if (code == 1) {
            // The choice is copied before closeMenu() deletes the menu. Closing comes before the
            // action, so that the dialog or list it opens starts from a page without a menu.
            const int index = menu_->selectedIndex();
            const int32_t id = menu_->selectedItemId();
            const std::wstring text = menu_->selectedText();
            closeMenu();
            // The numbers are those that openMenu1() to openMenu4() passed as the menu's id.
            switch (menuId) {
            case 1:
                onMenu1Choice(index, id, text);
                break;
            case 2:
                menus_->sensors.choose(*this, id);
                break;
            case 3:
                onMenu3Choice(index, id, text);
                break;
            case 4:
                menus_->global.choose(*this, id);
                break;
            default:
                break;
            }
        } else if (code == 2) {
            closeMenu();
        }
    }
    updateSoftKeys();
    updateStatusBar();
}

void Screen::onSelectKey(uintptr_t code, intptr_t kind)
{
    // Code 5 calls no selection handler and just refreshes the keys and the status bar.
    if (code != 5) {
        if (CSelectDialog* list = openedList()) {
            // Index, id and text are taken first because the handlers may close the list they came
            // from.
            const int index = list->selectedIndex();
            const int32_t id = list->selectedItemId();
            const std::wstring text = list->selectedText();
            if (list == subList_ && sharedListOpen()) {
                menus_->sources.onSelect(*this, static_cast<int>(code), id, text);
            } else if (list == subList_) {
                onSubListSelect(static_cast<int>(code), static_cast<int>(kind), id, index, text);
            } else {
                onListSelect(static_cast<int>(code), static_cast<int>(kind), id, index, text);
            }
        }
    }
    updateSoftKeys();
    updateStatusBar();
}
