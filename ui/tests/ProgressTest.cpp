/*
 * Tests what the user sees while work is going on: notices that lock the main window, the progress
 * dialog of a long process, a job that stops to ask, and the prompts built on them. SteppedProcess
 * and AskingJob play the work, and atomics carry their state across to the test. The modal calls
 * block, so a test queues its key presses or sets up an answerer first and checks the outcome
 * after the call returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

#include "core/stream/InterfaceError.h"
#include "core/thread/LongProcess.h"
#include "core/thread/Processor.h"
#include "testing/GuiTestSupport.h"
#include "testing/WaitUntil.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/GuiLongProcessDlg.h"
#include "ui/dialogs/ProcessorsDlg.h"
#include "ui/dialogs/ScreenPrompts.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/MainWindow.h"

using namespace guitest;
using namespace std::chrono_literals;

namespace {

// A disc operation that reports its bytes in ten steps and waits for a go between them.
class SteppedProcess : public k6200::LongProcess {
public:
    // The result is what run() returns after all ten steps. A cancelled run returns 0 whatever was
    // given here.
    explicit SteppedProcess(int result)
        : result_(result)
    {
    }
    int run() override
    {
        // Set before the first report, so a test can wait for it and know that the work has begun
        // but, without `go`, has not passed a step.
        started = true;
        listener_->begin(1000);
        listener_->onProgress();
        for (int i = 1; i <= 10; ++i) {
            // Nothing clears `go`, so once it is set the remaining steps run without a pause.
            // Cancel has to end this wait as well, or a process that never gets its go could not
            // be stopped.
            while (!go && !listener_->cancel) {
                std::this_thread::sleep_for(1ms);
            }
            if (listener_->cancel) {
                // A cancelled run and a successful one can both return 0; this flag tells them
                // apart.
                cancelled = true;
                return 0;
            }
            // Ten steps of 100 end exactly on the 1000 announced to begin().
            listener_->done = static_cast<uint64_t>(i) * 100;
            listener_->onProgress();
        }
        return result_;
    }

    std::atomic<bool> go { false };
    std::atomic<bool> started { false };
    std::atomic<bool> cancelled { false };

private:
    int result_;
};

// A job that asks one question and keeps the answer.
class AskingJob : public Processor {
public:
    // Shut down here and not left to the base class: by the time the base destructor runs, the
    // answer, the name and this run() are already gone.
    ~AskingJob() override { shutdown(); }
    std::wstring targetName() const override { return L"Project"; }
    // "Taken" is the one name in use, so a rename to it has to be refused and any other is
    // accepted.
    bool isTargetFree(const std::wstring& name) const override { return name != L"Taken"; }

    // -1 means that no answer has come yet; it is none of the values offered in the question.
    std::atomic<int> answer { -1 };
    std::wstring newName;

protected:
    void run() override
    {
        setTotal(2);
        setProgress(1);
        // The question falls between step 1 and step 2 of the job. Of the three answers offered,
        // the tests below get 0x800 with Return and 0x2000 with Right. The new name is fetched
        // after the answer, since it is typed as part of it.
        answer = ask(L"Project exists", 0x800 | 0x1000 | 0x2000);
        newName = text();
        setProgress(2);
    }
};

class ProgressTest : public ::testing::Test {
protected:
    MainWindowFixture fixture;
};

// Finds the message box that is open now, if any.
CMsgDlg* openMessageBox()
{
    // Gives null both when no dialog is open and when the open one is of another type.
    return dynamic_cast<CMsgDlg*>(keyrouting::modalDialog());
}

} // namespace

TEST_F(ProgressTest, BusyNoticeKeepsTheUserAwayUntilItEnds)
{
    Screen* page = fixture.window().currentPage();
    {
        // Without a text there is no window to show, yet the main window is locked all the same.
        // The block's end destroys the notice, which unlocks it.
        BusyNotice silent(L"");
        EXPECT_EQ(silent.window(), nullptr);
        EXPECT_FALSE(fixture.window().isEnabled());
    }
    EXPECT_TRUE(fixture.window().isEnabled());

    {
        BusyNotice notice(L"Saving", false, true, 0, 1000);
        ASSERT_NE(notice.window(), nullptr);
        EXPECT_TRUE(notice.window()->isVisible());
        // Ten steps of a range of 1000 make 1%.
        for (int i = 0; i < 10; ++i) {
            notice.step();
        }
        EXPECT_EQ(notice.percent(), 1);
        EXPECT_EQ(notice.window()->progressBar()->text(), L"1%");
        // A key pressed during the work (F9 on the launcher would end the program) must not act afterwards.
        keyrouting::postKey(vk::F9, true, 0);
    }
    // Run after the notice is gone: a key still waiting in the queue would take effect here and
    // show in the checks below.
    processEvents();
    EXPECT_EQ(fixture.window().currentPage(), page);
    EXPECT_TRUE(fixture.window().isVisible());
    EXPECT_TRUE(fixture.window().isEnabled());

    // A window that was off before stays off.
    fixture.window().setEnabled(false);
    {
        BusyNotice notice(L"Loading");
    }
    EXPECT_FALSE(fixture.window().isEnabled());
    fixture.window().setEnabled(true);
}

// 150 steps on a range of 50 would come to 300%, so the value has to stop at 100.
TEST_F(ProgressTest, BusyNoticeOfFewStepsNeverPassesAHundred)
{
    BusyNotice notice(L"Copying", true, true, 0, 50);
    for (int i = 0; i < 150; ++i) {
        notice.step();
    }
    EXPECT_EQ(notice.percent(), 100);
}

TEST_F(ProgressTest, LongProcessShowsProgressAndEndsWhenTheWorkIsDone)
{
    SteppedProcess process(0);
    GuiLongProcessDlg dialog;
    dialog.setProcess(L"Copying", process);
    std::wstring shownBeforeGo;
    whenLoopRuns([&] {
        // The process waits for its go at this point, so processEvents can handle the first
        // progress report while the work is certain not to have ended.
        ASSERT_TRUE(testing_support::waitUntil([&] { return process.started.load(); }));
        processEvents();
        process.go = true;
    });
    EXPECT_EQ(dialog.runModal(), 0);
    EXPECT_EQ(dialog.resultCode(), 0);
    EXPECT_FALSE(process.cancelled);
    EXPECT_EQ(openMessageBox(), nullptr);
}

TEST_F(ProgressTest, LongProcessCancelsOnYesAndGoesOnAfterNo)
{
    SteppedProcess process(0);
    GuiLongProcessDlg dialog;
    dialog.setProcess(L"Deleting", process);
    // Pressing Escape opens the question in a loop of its own, and pressKey returns after it is
    // answered. Each answer must therefore be queued before the Escape that raises the question.
    // `go` is never set, so the run can end in no other way than by the Yes.
    whenLoopRuns([&] {
        ASSERT_TRUE(testing_support::waitUntil([&] { return process.started.load(); }));
        whenLoopRuns([] { pressKey(vk::Escape); }); // answers the question with No
        pressKey(vk::Escape);
        EXPECT_FALSE(process.cancelled);
        whenLoopRuns([] { pressKey(vk::Return); }); // Yes
        pressKey(vk::Escape);
    });
    EXPECT_EQ(dialog.runModal(), 0);
    EXPECT_TRUE(process.cancelled);
}

TEST_F(ProgressTest, LongProcessClosesItsQuestionWhenTheWorkEnds)
{
    SteppedProcess process(0);
    GuiLongProcessDlg dialog;
    dialog.setProcess(L"Importing", process);
    whenLoopRuns([&] {
        // Nobody answers this question. Escape returns because the end of the work closes the box,
        // and that must not count as a Yes, as the last check shows.
        whenLoopRuns([&] { process.go = true; }); // the work ends while the question is open
        pressKey(vk::Escape);
    });
    EXPECT_EQ(dialog.runModal(), 0);
    EXPECT_FALSE(process.cancelled);
}

namespace {

// Runs the dialog to its end, answering a message box; true when the run ended with 0 and showed one.
bool runShowsAnError(GuiLongProcessDlg& dialog)
{
    bool errorShown = false;
    DialogAnswerer answerer([&](QWidget& open) {
        if (dynamic_cast<CMsgDlg*>(&open) != nullptr) {
            errorShown = true;
            pressKey(vk::Return);
        }
    });
    return dialog.runModal() == 0 && errorShown;
}

} // namespace

TEST_F(ProgressTest, LongProcessShowsAFailure)
{
    SteppedProcess process(24);
    // Set before the start, so the process runs straight through its steps and fails with 24 at
    // the end.
    process.go = true;
    GuiLongProcessDlg dialog;
    dialog.setProcess(L"Exporting", process);
    EXPECT_TRUE(runShowsAnError(dialog));
    EXPECT_EQ(dialog.resultCode(), 24);
}

TEST_F(ProgressTest, LongProcessShowsAFailureThatEndedItsWork)
{
    // Out of memory in the worker thread: shown like any failure, and the program goes on.
    struct FailingProcess : k6200::LongProcess {
        // Throws before it reports or returns anything, so the result code has to come from
        // whoever catches the exception.
        int run() override { throw std::bad_alloc(); }
    } process;
    GuiLongProcessDlg dialog;
    dialog.setProcess(L"Exporting", process);
    EXPECT_TRUE(runShowsAnError(dialog));
    EXPECT_EQ(dialog.resultCode(), InterfaceError::SystError);
}

TEST_F(ProgressTest, AProcessThatNeverRanHasNoResult)
{
    GuiLongProcessDlg dialog;
    EXPECT_EQ(dialog.resultCode(), GuiLongProcessDlg::notRun);
}

// Each job is declared outside the block of its dialog and so outlives it; the answers are read
// after the dialog is gone.
TEST_F(ProgressTest, JobQuestionsAreAnsweredByTheUser)
{
    AskingJob skip;
    {
        ProcessorsDlg dialog;
        dialog.setJob(L"Copying", skip);
        DialogAnswerer answerer([](QWidget& open) {
            if (dynamic_cast<CMsgDlg*>(&open) != nullptr) {
                pressKey(vk::Return);
            }
        });
        EXPECT_EQ(dialog.runModal(), 0);
    }
    EXPECT_EQ(skip.answer, 0x800);

    // Rename: a name already taken is refused, then a free one is accepted.
    AskingJob rename;
    {
        ProcessorsDlg dialog;
        dialog.setJob(L"Copying", rename);
        // Counts the names typed so far and thereby tells the two kinds of message box apart. At 0
        // the open box is the job's question; later it is the notice that "Taken" exists. After
        // that notice the entry opens again and gets "Fresh".
        int names = 0;
        DialogAnswerer answerer([&](QWidget& open) {
            if (auto* entry = dynamic_cast<CTextEditDlg*>(&open)) {
                entry->entryField().setText(names++ == 0 ? QStringLiteral("Taken") : QStringLiteral("Fresh"));
                pressKey(vk::Return);
            } else if (dynamic_cast<CMsgDlg*>(&open) != nullptr) {
                // The job's question is answered with Rename, the "exists" notice with OK.
                pressKey(names == 0 ? vk::Right : vk::Return);
            }
        });
        EXPECT_EQ(dialog.runModal(), 0);
    }
    EXPECT_EQ(rename.answer, 0x2000);
    EXPECT_EQ(rename.newName, L"Fresh");
}

TEST_F(ProgressTest, ScreenPromptsAnswerWithTheDialogs)
{
    ScreenPrompts prompts;
    // ask() and tell() block until their box is closed, so each key is queued just before the call
    // it answers.
    whenLoopRuns([] { pressKey(vk::Escape); });
    EXPECT_EQ(prompts.ask(L"Overwrite P1 in analyzer?", answer::YesNo), answer::No);
    whenLoopRuns([] { pressKey(vk::Return); });
    prompts.tell(L"Error", L"Could not create Colors directory");
    {
        // The lock lasts as long as the returned object, hence the block around it.
        auto busy = prompts.busy(L"Loading...");
        EXPECT_FALSE(fixture.window().isEnabled());
    }
    EXPECT_TRUE(fixture.window().isEnabled());
    SteppedProcess process(0);
    process.go = true;
    EXPECT_EQ(prompts.runLongProcess(L"Importing from ORV_DISC...", process), 0);
}
