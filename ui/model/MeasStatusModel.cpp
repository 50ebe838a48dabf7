/*
 * Gathers the status of the measuring units into what the panel shows and into the reasons for
 * stopping. The owner calls refresh repeatedly; it reads changed units through readUnit, rebuilds
 * the status line and decides when the ICP warning opens. The model stops nothing itself: it
 * raises stopRequested_, which stays set for the life of the object, and the caller acts on it.
 * After the run, finish puts the causes into messages. CountDownModel is independent of this and
 * holds just the shown and the total seconds.
 */
#include "ui/model/MeasStatusModel.h"

#include <algorithm>

#include "core/instrument/ModuleStatus.h"
#include "core/settings/GlobalSettings.h"
#include "core/util/Printf.h"
#include "device/engine/RunIndicators.h"
#include "text/format/ChannelText.h"
#include "text/format/FixedNumberText.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/StatusText.h"
#include "text/sections/DeviceMsgTexts.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/MessagesTexts.h"

namespace {

constexpr int32_t errorOutOfMemory = 19;
constexpr int32_t errorUnknown = 20;
constexpr int32_t writingError = 24;
constexpr double gigabyte = 1024.0 * 1024.0 * 1024.0;

} // namespace

// units_ is declared before windows_, so it already holds the moved list when windows_ takes its
// size from it. Both are used with the same index. The unit pointers are not owned and must
// outlive the model.
MeasStatusModel::MeasStatusModel(std::vector<k6200::ModuleStatus*> units, bool showDiscSpace)
    : units_(std::move(units))
    , windows_(units_.size())
    , showDiscSpace_(showDiscSpace)
{
    if (units_.size() > 1) {
        for (size_t i = 0; i < windows_.size(); ++i) {
            const auto unit = static_cast<int32_t>(i);
            windows_[i].title = unitLetterText(&unit);
        }
    }
}

int32_t MeasStatusModel::readUnit(size_t index)
{
    k6200::ModuleStatus& status = *units_[index];
    UnitWindow& window = windows_[index];
    // Hidden unless a branch below shows it: an idle or counting unit that waits for no trigger
    // has no window.
    window.shown = false;
    window.detail.clear();
    const k6200::ModuleStatus::Run run = status.getRun();
    int32_t percent = -1;
    if (status.noUnit()) {
        // Waiting is in vain: the run ends and says why.
        stopRequested_ = true;
    }
    // An error takes precedence over the run state, so the window names the error even while the
    // run is still starting.
    if (status.errorCode() != 0) {
        window.status = deviceStateText(status.errorCode());
        window.shown = true;
    } else if (run.state == k6200::ModuleStatus::RunRunning) {
        window.status = DeviceMsgTexts.Init;
        // The time is divided down to whole seconds, dropping the fraction: 25000000 shows as
        // "2s".
        window.detail = intText(static_cast<int32_t>(run.startTime / 10000000)) + L"s";
        window.shown = true;
    } else if (run.state == k6200::ModuleStatus::RunIdle || run.state == k6200::ModuleStatus::RunCounting) {
        // Both waits can apply in these states; the retrigger text is tested first and wins.
        if (waitingForRetrig(status)) {
            window.status = DeviceMsgTexts.WaitingRetrig;
            window.shown = true;
        } else if (status.waitingForTrigger()) {
            window.status = DeviceMsgTexts.WaitingTrig;
            window.shown = true;
        }
    } else {
        window.status = DeviceMsgTexts.Init;
        window.shown = true;
    }
    if (run.state == k6200::ModuleStatus::RunCounting) {
        // current counts down towards 0: 25 left of 200 gives 100 - 12 = 88 percent. A total of 0
        // counts as finished, which avoids the division, and the 64-bit product keeps current *
        // 100 from overflowing.
        percent = run.total == 0 ? 100 : 100 - static_cast<int32_t>(int64_t(run.current) * 100 / run.total);
    }
    // Depending on the setting an ICP error either requests the stop or queues the warning, once
    // per run. refresh opens the queued warning, as a notice may be in the way now.
    if (status.hasIcpError() && !ignoreIcp) {
        if (GlobalSettings::live().stopIfIcpError) {
            stopRequested_ = true;
        } else if (!icpWarningDone_) {
            icpWarningPending_ = true;
        }
    }
    return percent;
}

void MeasStatusModel::refresh(uint64_t freeBytes)
{
    bool realTime = true;
    int32_t resultCount = 0;
    bool changed = false;
    int32_t smallestPercent = -1;
    for (size_t i = 0; i < units_.size(); ++i) {
        k6200::ModuleStatus& status = *units_[i];
        realTime = realTime && !status.nonRealTime();
        // The line shows the count of the last unit of the table.
        resultCount = status.value();
        // takeChanged is asked once per unit and refresh. An unchanged unit keeps its window from
        // the last reading, while pace and count above are taken from it regardless.
        if (!status.takeChanged()) {
            continue;
        }
        changed = true;
        const int32_t percent = readUnit(i);
        if (percent >= 0) {
            // The slowest unit sets the progress: 80 and 35 percent show 35. -1 means that no unit
            // read in this pass is draining.
            smallestPercent = smallestPercent < 0 ? percent : std::min(smallestPercent, percent);
        }
    }
    // Without a change smallestPercent is still -1 and would hide the progress by mistake.
    if (changed) {
        readNoticeShown_ = smallestPercent >= 0;
        if (readNoticeShown_) {
            // The shown percentage never falls back, even if a later pass reads a smaller one:
            // after 40, a 35 leaves 40.
            readPercent_ = std::max(readPercent_, smallestPercent);
        }
    }

    const std::wstring pace(realTime ? DeviceMsgTexts.RealTime : DeviceMsgTexts.NonRealTime);
    if (showDiscSpace_) {
        const double free = static_cast<double>(freeBytes) / gigabyte;
        std::wstring space;
        // Running short sets two flags: one requests the stop, the other lets finish name the
        // cause. Neither is cleared when space becomes free again, and the space text stays empty.
        if (free < 0.9995) {
            noSpace_ = true;
            stopRequested_ = true;
        } else {
            space = printfText(L"%.1fGB", free);
        }
        statusLine_ = resultCount > 0
            ? printfText(L"%s;%s;%d;%s", std::wstring(DeviceMsgTexts.Measuring), pace, resultCount, space)
            : printfText(L"%s;%s;%s", std::wstring(DeviceMsgTexts.Measuring), pace, space);
    } else {
        statusLine_ = printfText(L"%s;%s", std::wstring(DeviceMsgTexts.Measuring), pace);
    }

    // A pending warning waits for an open notice to close and then opens at the next refresh, so
    // the two are not open together.
    if (icpWarningPending_ && !icpWarningOpen_ && !noticeOpen_) {
        icpWarningOpen_ = true;
    }
}

// A notice that arrives while a window is open is dropped, not queued.
void MeasStatusModel::showNotice(const std::wstring& text)
{
    if (!noticeOpen_ && !icpWarningOpen_) {
        noticeOpen_ = true;
        notice_ = text;
    }
}

void MeasStatusModel::closeRunWindows()
{
    // The warning counts as done only if it was really open. Closing a notice leaves a pending
    // warning in place for the next refresh.
    if (icpWarningOpen_) {
        icpWarningOpen_ = false;
        icpWarningPending_ = false;
        icpWarningDone_ = true;
    }
    noticeOpen_ = false;
    notice_.clear();
}

bool MeasStatusModel::finish(std::vector<EndMessage>& messages, bool recordBatchRunning) const
{
    // Each cause is asked of all units together, so two units with the same error give one
    // message.
    const auto anyUnit = [&](auto condition) {
        return std::any_of(units_.begin(), units_.end(), [&](const k6200::ModuleStatus* s) { return condition(*s); });
    };
    bool reported = false;
    const auto report = [&](const std::wstring& text, uint32_t answers = answer::Ok) {
        messages.push_back({ text, answers });
        reported = true;
    };
    if (noSpace_) {
        // Pushed without report, so that this message alone leaves the return value false.
        messages.push_back({ ErrorTexts.NoSpace });
    }
    if (!userStopped_ && anyUnit([](const k6200::ModuleStatus& s) { return s.noUnit(); })) {
        // The user who meets it pressed START and presses STOP to end the attempt: that closes it too.
        report(unitOnly ? DeviceMsgTexts.NoUnitOnThisPage.str() : noUnitText(), answer::Ok | answer::StopMeas);
    }
    if (!recordBatchRunning && anyUnit([](const k6200::ModuleStatus& s) { return endOfData(s); })) {
        report(ErrorTexts.EndOfRec);
    }
    if (endsOnWriteError()) {
        report(interfaceErrorText(writingError));
    }
    // Code 19 has its own message and any higher code gets the general one; with several units
    // both can appear.
    if (anyUnit([](const k6200::ModuleStatus& s) { return s.errorCode() == errorOutOfMemory; })) {
        report(MessagesTexts.MemNotAvail);
    }
    if (anyUnit([](const k6200::ModuleStatus& s) { return s.errorCode() > errorOutOfMemory; })) {
        report(deviceStateText(errorUnknown));
    }
    // The same conditions under which readUnit requests the stop. The setting is read again here,
    // so its value at the end of the run counts.
    if (GlobalSettings::live().stopIfIcpError && !ignoreIcp
        && anyUnit([](const k6200::ModuleStatus& s) { return s.hasIcpError(); })) {
        report(ErrorTexts.Icp);
    }
    return reported;
}

bool MeasStatusModel::endsOnWriteError() const
{
    return std::any_of(units_.begin(), units_.end(), [](const k6200::ModuleStatus* s) { return writeError(*s); });
}

void CountDownModel::init(double totalSeconds)
{
    // Rounds to the nearest second: 12.6 gives 13, and 0.3 gives 0, which is raised to 1 below.
    total_ = static_cast<int32_t>(totalSeconds + 0.5);
    if (total_ == 0) {
        total_ = 1;
    }
    current_ = 0;
}

bool CountDownModel::refresh(int32_t shownSeconds)
{
    // init leaves 0 as the current value, so a first call with 0 reports no change.
    if (shownSeconds == current_) {
        return false;
    }
    current_ = shownSeconds;
    return true;
}

std::wstring CountDownModel::text() const
{
    return printfText(L"%ds/%ds", current_, total_);
}

