/*
 * Builds the start page from a fixed table of modules, one icon per row, and turns keys and clicks
 * into messages that ask the main window to open a module. grid_ holds the places and the page
 * size, firstIcon_ the first index of the page on view, and selected_ the icon that gets the focus
 * back. Moves pass through focusIcon, while a focusChanged connection keeps selected_ in step with
 * focus changes made elsewhere. onCreate has to create the icons before the layout and lay them
 * out before it focuses one, because paging reads grid_. The destructor leaves the selected module
 * in a file-level variable, from which the next launcher picks its first focus.
 */
#include "ui/pages/ScreenLauncher.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/config/ProgramFileNames.h"
#include "core/files/FileCopy.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/skin/SkinResources.h"
#include "core/stream/InterfaceError.h"
#include "core/util/Printf.h"
#include "platform/FsPath.h"
#include "platform/ProgramStart.h"
#include "platform/WideText.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/BalancerProtocolTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/LauncherTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/dialogs/SettingsSave.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/PageMetrics.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/Icon.h"
#include "ui/windows/MainWindow.h"

using namespace softkeys;

namespace {

// Outlives the page: the destructor writes it and the next onCreate reads it. The start value has
// no row in iconRows, so the first launcher falls back to icon 0.
int lastModule = ModuleLauncher;

struct IconRow {
    int module;
    const LocalizedText* label;
    k6200::SkinPicture picture;
};

// The row order is the index order of icons_ and of grid_.places, so moving a row moves its tile
// and changes the arrow and page steps.
std::array<IconRow, 8> iconRows()
{
    return { {
        { ModuleAnalyser, &ModulsTexts.Analyzer, k6200::PictureAnalyzer },
        { ModuleRunup, &ModulsTexts.Runup, k6200::PictureRunup },
        { ModuleRecorder, &ModulsTexts.Recorder, k6200::PictureRecorder },
        { ModuleBalancer, &ModulsTexts.Balancer, k6200::PictureBalancer },
        { ModuleMorav, &ModulsTexts.MORAV, k6200::PictureMorav },
        { ModuleLubri, &ModulsTexts.Lubri, k6200::PictureLubri },
        { ModuleOctave, &ModulsTexts.Octave, k6200::PictureOctave },
        { ModuleBumpTest, &ModulsTexts.BumpTest, k6200::PictureBumpTest },
    } };
}


} // namespace

int ScreenLauncher::lastLauncherModule()
{
    return lastModule;
}

ScreenLauncher::~ScreenLauncher()
{
    // Comes before the deletes: deleting the focused icon moves the focus, and the focusChanged
    // handler would then search icons_ while it is being emptied.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    // Has to be read while the icons still exist, since both the focus lookup and moduleId need
    // them.
    lastModule = icons_.empty() ? ModuleLauncher : icons_[static_cast<size_t>(selectedIndex())]->moduleId();
    // The icons were given pointers to frame_ and focusedFrame_. Deleting them here ends them
    // before those members go; as child widgets they would otherwise last until the base
    // destructor, which runs after the members are destroyed.
    for (QPointer<Icon>& icon : icons_) {
        delete icon.data();
    }
}

// The index is not checked: callers keep it within 0 to iconCount() - 1.
Icon* ScreenLauncher::icon(int index) const
{
    return icons_[static_cast<size_t>(index)].data();
}

void ScreenLauncher::onCreate()
{
    const k6200::SkinResources& skin = k6200::SkinResources::instance();
    background_.load(skin.picture(k6200::PictureMain));
    frame_.load(skin.picture(k6200::PictureIconNotSelected));
    focusedFrame_.load(skin.picture(k6200::PictureIconSelected));
    for (const IconRow& row : iconRows()) {
        auto* icon = new Icon(row.module, this);
        icon->setCaption(row.label);
        icon->setBackgrounds(&focusedFrame_, &frame_);
        icon->loadPicture(skin.picture(row.picture));
        // The listener ignores which icon reports and opens the selected one, so a clicked icon
        // has to hold the focus by then.
        icon->setListener([this](Icon&) { openFocusedModule(); });
        icons_.emplace_back(icon);
    }
    layOutIcons();
    // When the focus goes to a widget that is not one of the icons, selected_ keeps its value;
    // focusInEvent relies on that to return to the same icon.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const auto found = std::find(icons_.begin(), icons_.end(), dynamic_cast<Icon*>(now));
        if (now != nullptr && found != icons_.end()) {
            selected_ = static_cast<int>(found - icons_.begin());
        }
    });
    SoftKeyBar::normal().setKey(F5Key, KeyPictureId::None, nullptr, false);
    firstIcon_ = 0;
    // Stays 0 when no icon carries the remembered module.
    int focus = 0;
    for (int i = 0; i < iconCount(); ++i) {
        if (icon(i)->moduleId() == lastModule) {
            focus = i;
            break;
        }
    }
    // No page starts at -1, so the showPageOf call inside focusIcon cannot return early and sets
    // the visibility of each icon.
    firstIcon_ = -1;
    focusIcon(focus);
    if (CMyStatusBar* bar = statusBar()) {
        bar->setTitleFontFlag(false);
    }
    updateSoftKeys();
    updateStatusBar();
}

void ScreenLauncher::layOutIcons()
{
    const k6200::SkinResources& skin = k6200::SkinResources::instance();
    // The skin's tiles are for the 800 x 600 screen; a larger window scales them.
    const double scale = GuiResources::instance().layout().scale;
    // Rounds to the nearest pixel, halves upward for these sizes: 90 pixels at scale 1.25 are
    // 112.5 and become 113.
    const auto scaled = [scale](int pixels) { return static_cast<int>(std::lround(pixels * scale)); };
    const LauncherGrid::Skin placement { scaled(skin.iconTop), scaled(skin.iconWidth), scaled(skin.iconHeight),
        scaled(skin.iconSpaceX), scaled(skin.iconSpaceY) };
    const PixelRect& work = PageMetrics::current().workArea;
    // The width comes from the work area of the page metrics, but the height from the widget
    // itself, so the grid has to be laid out again when the page is resized.
    grid_ = LauncherGrid::layOut(iconCount(), placement, work.width(), height());
    for (int i = 0; i < iconCount(); ++i) {
        Icon* tile = icon(i);
        tile->setGeometry(toQRect(grid_.places[static_cast<size_t>(i)]));
        tile->setVisible(grid_.pageStart(i) == firstIcon_);
    }
}

void ScreenLauncher::resizeEvent(QResizeEvent* event)
{
    Screen::resizeEvent(event);
    // A resize can arrive before onCreate has made the icons; there is nothing to place then.
    if (!icons_.empty()) {
        layOutIcons();
        // A new size can change the page size, so the old start may no longer begin a page.
        // Resetting it makes showPageOf work out the page of the selected icon afresh.
        firstIcon_ = -1;
        showPageOf(selectedIndex());
    }
}

void ScreenLauncher::showPageOf(int index)
{
    const int start = grid_.pageStart(index);
    if (start == firstIcon_) {
        return;
    }
    // With a page size of 6 and a start of 6, icons 6 and 7 of the eight are shown and 0 to 5
    // hidden; the last page may be partly filled.
    for (int i = 0; i < iconCount(); ++i) {
        icon(i)->setVisible(i >= start && i < start + grid_.pageSize);
    }
    firstIcon_ = start;
}

void ScreenLauncher::focusIcon(int index)
{
    // Set directly as well as by the focusChanged handler, because setFocus raises no such signal
    // while the window is inactive.
    selected_ = index;
    // The page comes first, since a hidden widget cannot take the focus at once.
    showPageOf(index);
    icon(index)->setFocus();
}

// Without icons this still gives selected_, which is then no valid index, so callers test icons_
// for empty before they use the result.
int ScreenLauncher::selectedIndex() const
{
    const int focused = focusedIndex();
    return focused >= 0 ? focused : selected_;
}

int ScreenLauncher::focusedIndex() const
{
    // The keyboard focus of the main window, also while another program's window is active.
    const QWidget* focus = window()->focusWidget();
    for (int i = 0; i < iconCount(); ++i) {
        if (focus != nullptr && icons_[static_cast<size_t>(i)] == focus) {
            return i;
        }
    }
    return -1;
}

bool ScreenLauncher::onArrowKey(uint32_t virtualKey)
{
    if (icons_.empty()) {
        return false;
    }
    // Steps start from the selected icon, so an arrow key also works while the focus is outside
    // the grid; focusIcon then brings it back even if the grid gives the same index.
    const int current = selectedIndex();
    int next = current;
    switch (virtualKey) {
    case vk::Left:
        next = grid_.left(current);
        break;
    case vk::Right:
        next = grid_.right(current);
        break;
    case vk::Up:
        next = grid_.up(current);
        break;
    case vk::Down:
        next = grid_.down(current);
        break;
    default:
        return false;
    }
    focusIcon(next);
    return true;
}

bool ScreenLauncher::onEnterKey()
{
    openFocusedModule();
    return true;
}

bool ScreenLauncher::onTabKey()
{
    // Goes to the first icon of the next page without wrapping. With eight icons and a page size
    // of 6, start 0 leads to icon 6; from start 6 the sum 12 is past the end and nothing moves.
    // The key counts as handled either way.
    if (firstIcon_ + grid_.pageSize < iconCount()) {
        focusIcon(firstIcon_ + grid_.pageSize);
    }
    return true;
}

bool ScreenLauncher::onF10Key()
{
    // The mirror of onTabKey: start 6 leads back to icon 0, and on the first page nothing moves.
    if (firstIcon_ >= grid_.pageSize) {
        focusIcon(firstIcon_ - grid_.pageSize);
    }
    return true;
}

void ScreenLauncher::openFocusedModule()
{
    if (icons_.empty()) {
        return;
    }
    const int selected = selectedIndex();
    focusIcon(selected);
    // The page opens nothing itself: it sends the module id to the main window, with the activity
    // message ahead of it.
    if (platform::MessageTarget* target = mainWindowTarget()) {
        target->postMessage(shellmsg::WM_USER_ACTIVITY, 0, 0);
        target->postMessage(shellmsg::WM_OPEN_MODULE, 0, icon(selected)->moduleId());
    }
}

bool ScreenLauncher::onF3Key()
{
    // The disc's "remote.bat" only enables the key; what runs is the program the installation
    // names, never a file from the removable disc.
    const std::wstring& program = GlobalSettings::live().remoteProgram;
    if (!k6200::InstrumentState::instance().remoteFlag || program.empty()) {
        return false;
    }
    const std::wstring disc = screenDataDisc().dataDiscPath();
    if (!platform::startProgram({ platform::toUtf8(program) }, platform::fsPath(disc))) {
        Log::instance().print(0, L"Cannot start the remote program %s", program);
        return false;
    }
    // Takes one override off Qt's cursor stack, so a pointer hidden by toggleMouseCursor shows
    // again; with an empty stack it does nothing.
    QApplication::restoreOverrideCursor();
    return true;
}

bool ScreenLauncher::openMenu1()
{
    if (keyrouting::isKeyDown(vk::F10)) {
        exportConfiguration();
    }
    // F5 alone is swallowed too, so the base class never gets to open a menu for it here.
    return true;
}

bool ScreenLauncher::openMenu2()
{
    if (keyrouting::isKeyDown(vk::F10)) {
        toggleMouseCursor();
        return true;
    }
    return Screen::openMenu2();
}

bool ScreenLauncher::openMenu3()
{
    // The self-tests are a service tool without an icon: F7 with F10 held opens them.
    openHiddenModule(ModuleTests);
    return true;
}

bool ScreenLauncher::openMenu4()
{
    // The deflection-shape module has no icon either: F8 with F10 held opens it, F8 alone the
    // global menu.
    if (keyrouting::isKeyDown(vk::F10)) {
        openHiddenModule(ModuleWex);
        return true;
    }
    return Screen::openMenu4();
}

bool ScreenLauncher::onF2Key()
{
    // The ultrasound module has no icon either, and the start setting cannot name it: F2 with F10
    // held opens it.
    openHiddenModule(ModuleUltrasound);
    return true;
}

void ScreenLauncher::openHiddenModule(int module)
{
    // F2 and F7 call this without a test of their own, so pressed alone they do nothing, although
    // their handlers report them as handled.
    if (!keyrouting::isKeyDown(vk::F10)) {
        return;
    }
    if (platform::MessageTarget* target = mainWindowTarget()) {
        target->postMessage(shellmsg::WM_USER_ACTIVITY, 0, 0);
        target->postMessage(shellmsg::WM_OPEN_MODULE, 0, module);
    }
}

void ScreenLauncher::toggleMouseCursor()
{
    // Qt's override stack is the state here, not a flag of the page. An override set elsewhere
    // also counts as present, and one call removes just one level.
    if (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
    } else {
        QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    }
}

void ScreenLauncher::exportConfiguration()
{
    CMsgDlg question(MessagesTexts.ExportConfigQuestion, answer::YesNo);
    if (question.runModal() != static_cast<int>(answer::Yes)) {
        return;
    }
    // Asked for before the settings are saved, so giving up at this point leaves the settings file
    // untouched.
    const std::wstring disc = screenDataDisc().waitForDataDisc();
    if (disc.empty()) {
        return;
    }
    Config& config = Config::instance();
    // The copy is of the settings in use or none: the file as it was would be an older configuration.
    if (!saveSettings([&config] { config.save(); })) {
        return;
    }
    const std::wstring settingsFile = platform::widePath(config.mainFile());
    const std::wstring copy = k6200::PathTable::settingsFileIn(disc) + std::wstring(k6200::programFiles::copyExtension);
    // The user pulls the disc once this returns: an earlier copy stays until the new one is on it.
    const int32_t code = k6200::copyEntry(settingsFile, copy, nullptr, nullptr);
    if (code != InterfaceError::NoError) {
        showMessage(
            printfText(std::wstring_view(BalancerProtocolTexts.NotSaved.str()), copy), interfaceErrorText(code));
    }
}

bool ScreenLauncher::goBack()
{
    // Changes just the log text; the base class does the same work for both ways out.
    const bool terminating = keyrouting::isKeyDown(vk::F10) && keyrouting::isKeyDown(vk::Escape);
    Log::instance().print(0, terminating ? L"terminating shortcut pressed" : L"exit button pressed");
    return Screen::goBack();
}

void ScreenLauncher::updateSoftKeys()
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    // An open menu takes precedence over a list, and either one over the page's own keys; each
    // branch returns so that the page's labels do not overwrite theirs.
    if (menu() != nullptr) {
        keys.setKeyIcon(EscKey, KeyPictureId::Stop);
        setMenuSoftKeys();
        return;
    }
    if (list() != nullptr || subList() != nullptr) {
        keys.setKeyIcon(EscKey, KeyPictureId::Stop);
        setListSoftKeys();
        return;
    }
    SoftKeyBar::refreshStandardKeyIcons();
    // These two conditions repeat the tests in onF10Key and onTabKey and must change with them, or
    // a key would look enabled and do nothing. At start 0 with a page size of 6 and eight icons,
    // Previous is off and Next on.
    keys.setKey(F10Key, KeyPictureId::None, &ButtonsTexts.PreviousModes, firstIcon_ >= grid_.pageSize);
    keys.setKey(TabKey, KeyPictureId::None, &ButtonsTexts.NextModes, firstIcon_ + grid_.pageSize < iconCount());
    keys.setKey(F3Key, KeyPictureId::None, &ButtonsTexts.Remote, k6200::InstrumentState::instance().remoteFlag);
    keys.setKeyEnabled(UpKey, grid_.severalRows);
    keys.setKeyEnabled(DownKey, grid_.severalRows);
    keys.setKeyEnabled(LeftKey, true);
    keys.setKeyEnabled(RightKey, true);
    keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Ok, true);
    keys.setKey(EscKey, KeyPictureId::None, nullptr, false);
    // F2, F5 and F7 show nothing but stay enabled for their hidden uses with F10 held.
    keys.setKey(F2Key, KeyPictureId::None, nullptr, true);
    keys.setKey(F5Key, KeyPictureId::None, nullptr, true);
    keys.setKey(F6Key, KeyPictureId::None, &MenuTexts.Sensors, true);
    keys.setKey(F8Key, KeyPictureId::None, &MenuTexts.Global, true);
    keys.setKey(F7Key, KeyPictureId::None, nullptr, true);
    keys.setKey(F9Key, KeyPictureId::None, &MenuTexts.Exit, true);
}

void ScreenLauncher::updateStatusBar()
{
    // On 0 the row stays as showListTitle left it, and the prompt does not overwrite it.
    if (showListTitle() == 0) {
        return;
    }
    if (CMyStatusBar* bar = statusBar()) {
        bar->setRowText(LauncherTexts.SelectMode, 0, CMyStatusBar::Left);
    }
}

void ScreenLauncher::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Painted first, so that places the background picture leaves uncovered show the dialog
    // colour.
    painter.fillRect(rect(), toQColor(GuiResources::instance().colour(FixedColour::DialogBackground)));
    background_.draw(painter, rect(), k6200::SkinResources::instance().transparentColour);
}

void ScreenLauncher::focusInEvent(QFocusEvent*)
{
    if (!icons_.empty()) {
        // Uses selected_ and not selectedIndex(): the page itself has just taken the focus, so no
        // icon has it.
        focusIcon(selected_);
    }
}
