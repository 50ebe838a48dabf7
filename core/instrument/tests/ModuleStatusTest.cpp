/*
 * Checks ModuleStatus, which keeps a unit's errors, input flags and run state and logs errors and
 * flag changes under the unit's name. The fixture points the process log at a temporary folder,
 * and linesEndingWith counts the lines a test caused, which tells repeated calls from real
 * changes. takeChanged() hands out a mark and clears it, so tests often call it first to drop
 * marks from earlier steps. The last two tests cover the byte record built by cardStatus() and use
 * from two threads.
 */
#include "core/instrument/ModuleStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "core/log/Log.h"
#include "core/stream/Stream.h"
#include "platform/FsPath.h"
#include "testing/GoldenBytes.h"
#include "testing/TempDir.h"

using namespace k6200;

namespace {

// The process log, opened afresh in a temporary folder, so a test can count the lines it caused.
class LoggedStatus : public testing::Test {
protected:
    void SetUp() override
    {
        // The level is shared by the whole process, so it is kept here and put back in TearDown.
        savedLevel_ = Log::globalLevel();
        Log::setGlobalLevel(0);
        Log::instance().open(platform::widePath(folder_.path()), L"status");
    }
    void TearDown() override { Log::setGlobalLevel(savedLevel_); }

    // Counts the places in the current log file where tail is followed directly by a line end.
    // That line end keeps a longer line from matching, and a tail starting with ": Orv: " does not
    // match the lines of a numbered unit such as Orv_3.
    size_t linesEndingWith(const std::string& tail) const
    {
        const auto bytes = testing_support::readBytes(platform::fsPath(Log::instance().currentFile()));
        const std::string text(bytes.begin(), bytes.end());
        const std::string needle = tail + "\r\n";
        size_t count = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
            ++count;
        }
        return count;
    }

    testing_support::TempDir folder_;
    int savedLevel_ = 0;
    ModuleStatus status_;
};

} // namespace

TEST_F(LoggedStatus, UnitNumberNamesTheLogLines)
{
    EXPECT_EQ(status_.name(), L"Orv");
    status_.setUnitNumber(3);
    EXPECT_EQ(status_.name(), L"Orv_3");
    // Logged while the number is still 3, so the line carries Orv_3 although the name is back to
    // Orv when the lines are counted.
    status_.setError(5);
    status_.setUnitNumber(0);
    EXPECT_EQ(status_.name(), L"Orv");
    EXPECT_EQ(status_.errorCode(), 0) << "a new unit number starts from a reset status";
    EXPECT_EQ(linesEndingWith(": Orv_3: error (5)"), 1u);
}

TEST_F(LoggedStatus, FirstErrorStaysUntilOk)
{
    status_.setError(5);
    // Ignored while error 5 stands, and not logged. Error 7 is taken only after setOk, which is
    // why its line appears once although it is set twice.
    status_.setError(7);
    EXPECT_EQ(status_.errorCode(), 5);
    status_.setOk();
    status_.setOk();
    EXPECT_EQ(status_.errorCode(), 0);
    status_.setError(7);
    EXPECT_EQ(status_.errorCode(), 7);
    EXPECT_EQ(linesEndingWith(": Orv: error (5)"), 1u);
    EXPECT_EQ(linesEndingWith(": Orv: error (7)"), 1u);
    EXPECT_EQ(linesEndingWith(": Orv: ok"), 1u);
}

TEST_F(LoggedStatus, InputFlagsLogAndMarkOnlyChanges)
{
    struct Case {
        void (ModuleStatus::*set)(int, bool);
        bool (ModuleStatus::*get)(int) const;
        const char* setLine;
        const char* clearLine;
    } cases[] = {
        { &ModuleStatus::setIcpError, &ModuleStatus::icpError, ": Orv_2: icp err 1", ": Orv_2: icp ok 1" },
        { &ModuleStatus::setAcOverload, &ModuleStatus::acOverload, ": Orv_2: overload ac 1",
            ": Orv_2: overload ac ok 1" },
        { &ModuleStatus::setDcOverload, &ModuleStatus::dcOverload, ": Orv_2: overload dc 1",
            ": Orv_2: overload dc ok 1" },
    };
    status_.setUnitNumber(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setLine);
        // Setting the unit number resets the status, and a reset leaves a mark that has to be
        // dropped first.
        status_.takeChanged();
        (status_.*c.set)(1, false);
        EXPECT_FALSE(status_.takeChanged());
        (status_.*c.set)(1, true);
        (status_.*c.set)(1, true);
        EXPECT_TRUE(status_.takeChanged());
        EXPECT_FALSE(status_.takeChanged());
        EXPECT_TRUE((status_.*c.get)(1));
        EXPECT_FALSE((status_.*c.get)(0));
        (status_.*c.set)(1, false);
        EXPECT_TRUE(status_.takeChanged());
        (status_.*c.set)(4, true);
        (status_.*c.set)(-1, true);
        // 4 and -1 lie outside the inputs 0 to 3 and are ignored, with no mark.
        EXPECT_FALSE(status_.takeChanged());
        EXPECT_EQ(linesEndingWith(c.setLine), 1u);
        EXPECT_EQ(linesEndingWith(c.clearLine), 1u);
    }
}

TEST_F(LoggedStatus, NonRealTimeLogsEachChangeOnce)
{
    status_.setNonRealTime(true);
    status_.setNonRealTime(true);
    status_.setNonRealTime(false);
    EXPECT_EQ(linesEndingWith(": Orv: nonRT"), 1u);
    EXPECT_EQ(linesEndingWith(": Orv: RT"), 1u);
}

TEST_F(LoggedStatus, RunStatesAndProgress)
{
    status_.takeChanged();
    EXPECT_EQ(status_.getRun().state, ModuleStatus::RunIdle);

    status_.start(1000);
    status_.start(5000);
    EXPECT_EQ(status_.getRun().state, ModuleStatus::RunRunning);
    EXPECT_EQ(status_.getRun().startTime, 1000) << "a running unit keeps its start time";
    EXPECT_TRUE(status_.takeChanged());
    status_.shiftStart(300);
    EXPECT_EQ(status_.getRun().startTime, 700);
    EXPECT_TRUE(status_.takeChanged());

    // The first count sets current and total to 10. A higher 12 changes neither, whereas 4 lowers
    // current to 4, so progress runs downwards from the total.
    status_.count(10);
    status_.count(12);
    ModuleStatus::Run run = status_.getRun();
    EXPECT_EQ(run.state, ModuleStatus::RunCounting);
    EXPECT_EQ(run.current, 10);
    EXPECT_EQ(run.total, 10);
    status_.count(4);
    EXPECT_EQ(status_.getRun().current, 4);

    status_.setValue(77);
    status_.takeChanged();
    status_.setValue(78);
    EXPECT_FALSE(status_.takeChanged()) << "the block count changes too often to redraw for";
    EXPECT_EQ(status_.value(), 78);

    EXPECT_FALSE(status_.finished());
    status_.end();
    EXPECT_TRUE(status_.finished());
    EXPECT_EQ(status_.getRun().state, ModuleStatus::RunEnded);
    EXPECT_TRUE(status_.takeChanged());
    status_.end();
    EXPECT_FALSE(status_.takeChanged());
    status_.setIdle();
    EXPECT_EQ(status_.getRun().state, ModuleStatus::RunIdle);
}

TEST_F(LoggedStatus, ResetClearsEverythingAndMarksChanged)
{
    status_.setIcpError(0, true);
    status_.setAcOverload(3, true);
    status_.setNonRealTime(true);
    status_.setWaitingForTrigger(true);
    status_.setFlag1(true);
    status_.setFlag4(true);
    status_.setError(9);
    status_.count(5);
    status_.end();
    status_.setValue(3);
    // Drops the marks from the calls above, so the next one can come only from reset().
    status_.takeChanged();

    status_.reset();
    EXPECT_TRUE(status_.takeChanged());
    EXPECT_FALSE(status_.hasIcpError());
    EXPECT_FALSE(status_.acOverload(3));
    EXPECT_FALSE(status_.nonRealTime());
    EXPECT_FALSE(status_.waitingForTrigger());
    // furtherFlag counts from 0: index 0 reads what setFlag1 sets, index 3 what setFlag4 sets.
    EXPECT_FALSE(status_.furtherFlag(0));
    EXPECT_FALSE(status_.furtherFlag(3));
    EXPECT_FALSE(status_.finished());
    EXPECT_EQ(status_.errorCode(), 0);
    EXPECT_EQ(status_.value(), 0);
    const ModuleStatus::Run run = status_.getRun();
    EXPECT_EQ(run.state, ModuleStatus::RunIdle);
    EXPECT_EQ(run.current, 0);
    EXPECT_EQ(run.total, 0);
}

TEST_F(LoggedStatus, CardStatusRecordLayout)
{
    status_.setError(-2);
    status_.setIcpError(1, true);
    status_.setWaitingForTrigger(true);
    status_.setAcOverload(0, true);
    status_.setDcOverload(3, true);
    status_.setNonRealTime(true);

    // One byte more than the record needs, so a write that ran over would show in tell().
    uint8_t bytes[CardStatus::recordBytes + 1] = {};
    StreamMem stream;
    stream.attach(bytes, sizeof bytes);
    ASSERT_TRUE(status_.cardStatus().write(stream));
    EXPECT_EQ(stream.tell(), 33);

    // The first field equals the whole length: 4 + 8 + 4 + 4 + 4 + 4 + 4 + 1 = 33 bytes. The error
    // code is signed, and the ICP, AC and DC flags take one byte per input in the order 0 to 3, so
    // their 1s sit at input 1, input 0 and input 3.
    const auto expected = testing_support::GoldenBytes()
                              .u32(33)
                              .zeros(8)
                              .i32(-2)
                              .u8(0)
                              .u8(1)
                              .u8(0)
                              .u8(0)
                              .u32(1)
                              .u8(1)
                              .u8(0)
                              .u8(0)
                              .u8(0)
                              .u8(0)
                              .u8(0)
                              .u8(0)
                              .u8(1)
                              .u8(1)
                              .bytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 33), expected);
}

// The data thread sets the input flags while the panel's thread reads and resets the status.
TEST_F(LoggedStatus, InputFlagsFromAnotherThread)
{
    std::thread data([this] {
        for (int i = 0; i < 400; ++i) {
            // Switches in groups of four: i = 0 to 3 turns the four inputs on, 4 to 7 turns them
            // off, so the flags keep changing under the reader.
            status_.setAcOverload(i % 4, (i / 4) % 2 == 0);
            // Never set to true, so the final check holds however the two threads interleave.
            status_.setIcpError(i % 4, false);
        }
    });
    for (int i = 0; i < 400; ++i) {
        status_.takeChanged();
        status_.cardStatus();
        if (i % 100 == 0) {
            status_.reset();
        }
    }
    // The check has to wait for the last write, and a std::thread that is still joinable when
    // destroyed ends the program.
    data.join();
    EXPECT_FALSE(status_.hasIcpError());
}
