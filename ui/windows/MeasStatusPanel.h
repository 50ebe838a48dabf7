#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "ui/model/MeasStatusModel.h"

class CMyStatusBar;
class CNotifyWnd;
class InfoWnd;

// The windows of a running measurement over the page: one information window per measuring unit,
// the "Reading from Input Buffer" progress while a lagging unit drains, the run notice and the ICP
// warning with their soft keys, and the run state with the free disc space in the last row of the
// page's status bar. One instance for the whole program (createMeasStatusPanel); the page refreshes
// it from its timer and finishes it when the run ended.
class MeasStatusPanel {
public:
    // showDiscSpace: the status line also shows the free space of the data folder's volume, and
    // too little of it stops the run.
    MeasStatusPanel(CMyStatusBar* statusBar, bool showDiscSpace);
    ~MeasStatusPanel();
    MeasStatusPanel(const MeasStatusPanel&) = delete;
    MeasStatusPanel& operator=(const MeasStatusPanel&) = delete;

    // The page's timer: the unit windows, the read progress, the status line and the ICP warning.
    // Afterwards the page stops its run when stopRequested() says so.
    void refresh();
    // The run ended: the windows go and the reasons why measuring stopped are shown one after the
    // other. True when a reason other than "Not enough space" was shown. recordBatchRunning: the
    // page goes on with the next record of a batch, so a record's end is no news.
    bool finish(bool recordBatchRunning = false);

    // The run notice or the ICP warning is open; the page then shows only the run keys.
    bool isRunning() const { return model_.isRunning(); }
    // One page of soft keys: Enter "Continue" and Esc "Stop\nMeas", the key captions hidden.
    void setRunKeys();
    // A page's notice with the run keys, unless a notice or the ICP warning is open already.
    void showNotice(std::wstring_view text);
    // "Continue": the notice and the ICP warning close; the warning does not come again in this run.
    void closeRunWindows();
    // The user pressed STOP: the run's end does not tell of a unit that never answered.
    void noteUserStop() { model_.noteUserStop(); }
    // The page measures the measuring unit whatever the signal source (MeasStatusModel::unitOnly).
    void setUnitOnly() { model_.unitOnly = true; }
    // Opens the "Reading from Input Buffer" notice when it is not open, and sets its bar.
    void showReadProgress(int percent);

    bool stopRequested() const { return model_.stopRequested(); }
    const MeasStatusModel& model() const { return model_; }
    const std::vector<QPointer<InfoWnd>>& unitWindows() const { return unitWindows_; }
    CNotifyWnd* readNotice() const { return readNotice_.data(); }
    CNotifyWnd* runNotice() const { return runNotice_.data(); }
    CNotifyWnd* icpWarning() const { return icpWarning_.data(); }
    // Where the free space comes from; the data folder's volume unless a test says otherwise.
    void setFreeSpaceReading(std::function<uint64_t()> reading) { freeSpace_ = std::move(reading); }

private:
    void createUnitWindows();
    void showUnitWindows();
    void closeNotice(QPointer<CNotifyWnd>& notice);
    void resetStatusLine();

    MeasStatusModel model_;
    QPointer<CMyStatusBar> statusBar_;
    std::vector<QPointer<InfoWnd>> unitWindows_;
    QPointer<CNotifyWnd> readNotice_;
    QPointer<CNotifyWnd> runNotice_;
    QPointer<CNotifyWnd> icpWarning_;
    std::function<uint64_t()> freeSpace_;
};

// The panel of the program, null while no run shows one.
MeasStatusPanel* measStatusPanel();
// Replaces the panel of the program by a new one over the page's status bar.
MeasStatusPanel& createMeasStatusPanel(CMyStatusBar* statusBar, bool showDiscSpace);
void destroyMeasStatusPanel();
