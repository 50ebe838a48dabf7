/*
 * Ties the windows and the power settings of a measurement to the life of one panel object held in
 * a static pointer. Each timer tick first updates the model and then makes the notices, unit
 * windows and status line follow it, so the model decides and this code only shows. finish closes
 * the notices, hides the unit windows and then shows the model's end messages; the unit windows
 * themselves are deleted by the destructor.
 */
#include "ui/windows/MeasStatusPanel.h"

#include <QFontMetrics>

#include <algorithm>
#include <memory>

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/util/DiskSpace.h"
#include "device/power/PowerSettings.h"
#include "platform/FsPath.h"
#include "text/format/StatusText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/DeviceMsgTexts.h"
#include "text/sections/ErrorTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/InfoWnd.h"
#include "ui/windows/MainWindow.h"

namespace {

constexpr int32_t deviceStateCount = 21;

std::unique_ptr<MeasStatusPanel>& thePanel()
{
    static std::unique_ptr<MeasStatusPanel> panel;
    return panel;
}

// The returned pointers lead into the instrument state, so its units must stay in place for as
// long as the model uses them.
std::vector<k6200::ModuleStatus*> unitStatuses()
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    std::vector<k6200::ModuleStatus*> statuses;
    for (int32_t i = 0; i < state.unitCount(); ++i) {
        statuses.push_back(&state.unit(i)->status);
    }
    return statuses;
}

// Unknown space does not stop a run.
uint64_t freeBytesOfDataFolder()
{
    return diskFreeBytes(platform::fsPath(k6200::PathTable::current().dataFolder));
}

} // namespace

MeasStatusPanel* measStatusPanel()
{
    return thePanel().get();
}

MeasStatusPanel& createMeasStatusPanel(CMyStatusBar* statusBar, bool showDiscSpace)
{
    // The old panel must be gone before the new one is built: its destructor switches to idle
    // power and blanks the status line, which would otherwise undo what the new constructor has
    // just set.
    thePanel().reset();
    thePanel() = std::make_unique<MeasStatusPanel>(statusBar, showDiscSpace);
    return *thePanel();
}

void destroyMeasStatusPanel()
{
    thePanel().reset();
}

MeasStatusPanel::MeasStatusPanel(CMyStatusBar* statusBar, bool showDiscSpace)
    : model_(unitStatuses(), showDiscSpace)
    , statusBar_(statusBar)
    , freeSpace_(freeBytesOfDataFolder)
{
    PowerSettings::instance().forMeasurement();
    createUnitWindows();
}

MeasStatusPanel::~MeasStatusPanel()
{
    // A QPointer is null once its window has been destroyed elsewhere, and deleting null does
    // nothing, so no window is freed twice.
    for (QPointer<InfoWnd>& window : unitWindows_) {
        delete window.data();
    }
    closeNotice(readNotice_);
    closeNotice(runNotice_);
    closeNotice(icpWarning_);
    resetStatusLine();
    PowerSettings::instance().forIdle();
}

void MeasStatusPanel::createUnitWindows()
{
    const GuiResources& resources = GuiResources::instance();
    const QFont& titleFont = resources.font(GuiFont::SmallBold);
    const QFont& detailFont = resources.font(GuiFont::SmallDialog);
    std::vector<std::wstring> texts { DeviceMsgTexts.Init, DeviceMsgTexts.WaitingRetrig, DeviceMsgTexts.WaitingTrig };
    for (int32_t code = 0; code < deviceStateCount; ++code) {
        texts.push_back(deviceStateText(code));
    }
    int widest = 0;
    for (const std::wstring& text : texts) {
        widest = std::max(widest, textExtent(titleFont, text).width());
    }
    // Multiplied before dividing, since 6 / 4 alone is 1 in integers: a widest text of 200 pixels
    // gives 300, and a client width of 320 would cap that at 240.
    const int width = std::min(widest * 6 / 4, resources.layout().clientWidth * 3 / 4);
    const int detailHeight = textExtent(detailFont, DeviceMsgTexts.Init).height();
    const int titleHeight = QFontMetrics(titleFont).height();
    const int height = 2 * detailHeight + 2 + titleHeight;
    const PixelRect& area = resources.layout().pageArea;
    for (const MeasStatusModel::UnitWindow& unit : model_.windows()) {
        auto* window = new InfoWnd();
        window->create(QRect(area.right - width, area.bottom - height, width, height));
        window->setMainFont(titleFont);
        window->setDetailFont(detailFont);
        window->setTopMargin(detailHeight / 2);
        window->setTitle(unit.title);
        // The position in this list pairs the window with the model's entry of the same index,
        // which showUnitWindows relies on.
        unitWindows_.emplace_back(window);
    }
}

void MeasStatusPanel::refresh()
{
    model_.refresh(model_.showsDiscSpace() ? freeSpace_() : 0);
    // The read notice is opened or closed before showUnitWindows runs, because that stacks the
    // unit windows on the notice's top edge.
    if (model_.readNoticeShown()) {
        showReadProgress(model_.readPercent());
    } else {
        closeNotice(readNotice_);
    }
    showUnitWindows();
    if (statusBar_) {
        statusBar_->setRowText(model_.statusLine(), statusBar_->lastRow(), CMyStatusBar::Right);
    }
    if (model_.icpWarningOpen() && !icpWarning_) {
        icpWarning_ = new CNotifyWnd(ErrorTexts.Icp, false, false);
        setRunKeys();
    }
}

void MeasStatusPanel::showUnitWindows()
{
    const PixelRect& area = GuiResources::instance().layout().pageArea;
    int bottom = readNotice_ ? readNotice_->geometry().top() : area.bottom;
    // Stacks from the last unit upwards, and hidden windows take no room: with a bottom of 400 and
    // two shown windows 42 high, the last ends at 400 and the first at 358.
    for (size_t i = unitWindows_.size(); i-- > 0;) {
        InfoWnd* window = unitWindows_[i].data();
        if (window == nullptr) {
            continue;
        }
        const MeasStatusModel::UnitWindow& unit = model_.windows()[i];
        if (!unit.shown) {
            window->hide();
            continue;
        }
        window->setStatusText(unit.status);
        window->setDetail(unit.detail);
        window->moveBottomRightTo(area.right, bottom);
        // Shown first: a hidden window has no picture to draw into yet.
        window->show();
        window->raise();
        window->draw();
        bottom -= window->height();
    }
}

bool MeasStatusPanel::finish(bool recordBatchRunning)
{
    closeNotice(readNotice_);
    closeRunWindows();
    for (QPointer<InfoWnd>& window : unitWindows_) {
        if (window) {
            window->hide();
        }
    }
    resetStatusLine();
    if (QWidget* main = mainWindow()) {
        main->update();
    }
    // The messages come last because each box is modal: windows still open would stay on the page
    // until the user answered.
    std::vector<MeasStatusModel::EndMessage> messages;
    const bool reported = model_.finish(messages, recordBatchRunning);
    for (const MeasStatusModel::EndMessage& message : messages) {
        CMsgDlg(message.text, message.answers).runModal();
    }
    return reported;
}

void MeasStatusPanel::setRunKeys()
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    keys.reset(1);
    keys.selectPage(0);
    keys.setKey(softkeys::EnterKey, KeyPictureId::None, &ButtonsTexts.Continue, true);
    keys.setKey(softkeys::EscKey, KeyPictureId::None, &ButtonsTexts.StopMeas, true);
    BtnWindows::instance().setKeyCaptionsVisible(false);
}

void MeasStatusPanel::showNotice(std::wstring_view text)
{
    // Leaving early also keeps runNotice_ from being overwritten while its window is open, after
    // which nothing here could close that window.
    if (model_.isRunning()) {
        return;
    }
    model_.showNotice(std::wstring(text));
    runNotice_ = new CNotifyWnd(text, false, false);
    setRunKeys();
}

void MeasStatusPanel::closeRunWindows()
{
    model_.closeRunWindows();
    closeNotice(icpWarning_);
    closeNotice(runNotice_);
}

void MeasStatusPanel::showReadProgress(int percent)
{
    if (!readNotice_) {
        readNotice_ = new CNotifyWnd(DeviceMsgTexts.ReadingFromInput, true, true);
    }
    readNotice_->setPercent(percent);
}

// Deletes at once rather than through deleteLater, so it must not be called from inside the
// notice's own event handling. An empty pointer is fine.
void MeasStatusPanel::closeNotice(QPointer<CNotifyWnd>& notice)
{
    delete notice.data();
    notice = nullptr;
}

void MeasStatusPanel::resetStatusLine()
{
    // Null when the page's bar was destroyed before the panel.
    if (statusBar_) {
        statusBar_->setRowText(L"", statusBar_->lastRow(), CMyStatusBar::Right);
    }
}
