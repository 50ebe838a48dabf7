#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/model/MessageAnswers.h"

namespace k6200 {
class ModuleStatus;
}

// What the measurement status panel shows while a run measures, without the windows: one
// information window per measuring unit, the "Reading from Input Buffer" progress while a lagging
// unit drains, the status-bar line, the ICP warning and the run notice, and at the end the
// messages that say why measuring stopped. The page refreshes it from its timer on the user
// interface thread; each unit status is read under its own lock.
class MeasStatusModel {
public:
    struct UnitWindow {
        bool shown = false;
        std::wstring title; // the unit's letter when there are several units
        std::wstring status;
        std::wstring detail;
    };

    // units: the statuses of the instrument's units, in the table's order.
    MeasStatusModel(std::vector<k6200::ModuleStatus*> units, bool showDiscSpace);

    // One refresh; freeBytes is the free space of the data drive, read only with disc space shown.
    void refresh(uint64_t freeBytes);
    // A message at the end of a run and the answers that close it.
    struct EndMessage {
        std::wstring text;
        uint32_t answers = answer::Ok;
    };
    // The end of the run: the messages to show, one after the other. True when a message other
    // than "Not enough space" is among them. recordBatchRunning: the page goes on with the next
    // record, so a record's end is no news.
    bool finish(std::vector<EndMessage>& messages, bool recordBatchRunning) const;
    // A unit's run ended on a write error, which finish tells.
    bool endsOnWriteError() const;

    // A page's notice with its soft keys, unless a notice or the ICP warning is open already.
    void showNotice(const std::wstring& text);
    // "Continue" or "Stop": the ICP warning is not shown again in this run.
    void closeRunWindows();
    // The user ended the run: a unit that never answered is no news to them at its end.
    void noteUserStop() { userStopped_ = true; }
    // The run notice or the ICP warning is open.
    bool isRunning() const { return noticeOpen_ || icpWarningOpen_; }

    const std::vector<UnitWindow>& windows() const { return windows_; }
    bool readNoticeShown() const { return readNoticeShown_; }
    int32_t readPercent() const { return readPercent_; }
    const std::wstring& statusLine() const { return statusLine_; }
    const std::wstring& notice() const { return notice_; }
    bool icpWarningOpen() const { return icpWarningOpen_; }
    bool stopRequested() const { return stopRequested_; }
    bool noSpace() const { return noSpace_; }
    bool showsDiscSpace() const { return showDiscSpace_; }

    // ICP errors are not reported (the self-test pages).
    bool ignoreIcp = false;
    // The page measures the measuring unit whatever the signal source: a unit that does not answer
    // is told without sending the user to the other sources.
    bool unitOnly = false;

private:
    // Reads the unit's status into its window; the unit's read percentage when it drains, else -1.
    int32_t readUnit(size_t index);

    std::vector<k6200::ModuleStatus*> units_;
    std::vector<UnitWindow> windows_;
    bool showDiscSpace_;
    bool stopRequested_ = false;
    bool userStopped_ = false;
    bool noSpace_ = false;
    bool icpWarningPending_ = false;
    bool icpWarningDone_ = false;
    bool icpWarningOpen_ = false;
    bool noticeOpen_ = false;
    std::wstring notice_;
    bool readNoticeShown_ = false;
    int32_t readPercent_ = 0;
    std::wstring statusLine_;
};

// The count-down in the status bar: "%ds/%ds" of the longest result of the run.
class CountDownModel {
public:
    // totalSeconds: the tracker's total, rounded; at least 1.
    void init(double totalSeconds);
    // True when the shown seconds changed, so the bar redraws.
    bool refresh(int32_t shownSeconds);
    std::wstring text() const;
    int32_t total() const { return total_; }
    int32_t current() const { return current_; }

private:
    int32_t total_ = 1;
    int32_t current_ = 0;
};
