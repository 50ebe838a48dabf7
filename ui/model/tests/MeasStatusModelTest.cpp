/*
 * Checks what is shown while a measurement runs and what is reported at its end. MeasStatusModel
 * is given pointers to the units' ModuleStatus objects; refresh turns their present states and the
 * free disc space in bytes into windows, a status line, a read percentage and a stop request. A
 * test therefore changes the units, calls refresh and then looks at the model. finish collects the
 * closing messages, and a small countdown model is checked separately.
 */
#include "ui/model/MeasStatusModel.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/instrument/ModuleStatus.h"
#include "core/settings/GlobalSettings.h"
#include "device/engine/RunIndicators.h"
#include "testing/LogCapture.h"

namespace {

// 20 * 2^30 bytes, which the status line shows as 20.0GB. The 64-bit type is needed because the
// value does not fit in 32 bits.
constexpr uint64_t plentyOfSpace = uint64_t(20) << 30;

// Owns the units, which must outlive the models that point to them. Tests change the shared live
// settings, so these are copied before each test and put back after it.
class StatusPanel : public testing::Test {
protected:
    void SetUp() override { saved = GlobalSettings::live(); }
    void TearDown() override { GlobalSettings::live() = saved; }

    // Appends count units and returns pointers to the new ones alone. Indices into statuses thus
    // run on over several calls, and since each unit is allocated by itself, its address stays
    // valid when the vector grows.
    std::vector<k6200::ModuleStatus*> make(int count)
    {
        std::vector<k6200::ModuleStatus*> result;
        for (int i = 0; i < count; ++i) {
            statuses.push_back(std::make_unique<k6200::ModuleStatus>());
            statuses.back()->setUnitNumber(i);
            // Clears the mark left by the setup, so that the first refresh does not take a new
            // unit for one that changed.
            statuses.back()->takeChanged();
            result.push_back(statuses.back().get());
        }
        return result;
    }

    GlobalSettings saved;
    testing_support::LogCapture log;
    std::vector<std::unique_ptr<k6200::ModuleStatus>> statuses;
};

} // namespace

TEST_F(StatusPanel, UnitWindowsFollowTheirStates)
{
    MeasStatusModel single(make(1), false);
    EXPECT_EQ(single.windows()[0].title, L"") << "a single unit has no letter";

    MeasStatusModel panel(make(2), true);
    EXPECT_EQ(panel.windows()[0].title, L"A");
    EXPECT_EQ(panel.windows()[1].title, L"B");
    // statuses[0] belongs to the single model above, so the units of this panel are at 1 and 2.
    k6200::ModuleStatus& a = *statuses[1];
    k6200::ModuleStatus& b = *statuses[2];

    a.start(int64_t(37) * 10000000 + 5000000); // settling, 37.5 s left
    b.setIdle();
    panel.refresh(plentyOfSpace);
    EXPECT_TRUE(panel.windows()[0].shown);
    EXPECT_EQ(panel.windows()[0].status, L"Device Initialisation");
    // One second is 10000000 units, and the half second left over is dropped, not rounded up.
    EXPECT_EQ(panel.windows()[0].detail, L"37s");
    EXPECT_FALSE(panel.windows()[1].shown) << "measuring without a waiting indicator";

    b.setWaitingForTrigger(true);
    panel.refresh(plentyOfSpace);
    EXPECT_EQ(panel.windows()[1].status, L"Waiting for trigger");
    EXPECT_TRUE(panel.windows()[0].shown) << "a status that did not change keeps its window";
    // The trigger flag is still set, so both waits are present at once.
    b.setFurtherFlag(WaitingForRetrigFlag, true);
    panel.refresh(plentyOfSpace);
    EXPECT_EQ(panel.windows()[1].status, L"Waiting for retrig") << "retrig wins over trigger";

    b.setError(2);
    panel.refresh(plentyOfSpace);
    EXPECT_TRUE(panel.windows()[1].shown);
    EXPECT_NE(panel.windows()[1].status, L"Waiting for retrig");
    EXPECT_EQ(panel.windows()[1].detail, L"");
}

TEST_F(StatusPanel, StatusLineAndDrainingProgress)
{
    MeasStatusModel panel(make(2), true);
    k6200::ModuleStatus& a = *statuses[0];
    k6200::ModuleStatus& b = *statuses[1];
    panel.refresh(plentyOfSpace);
    EXPECT_EQ(panel.statusLine(), L"Measuring;RT;20.0GB");
    a.setValue(3);
    b.setValue(7);
    b.setNonRealTime(true);
    panel.refresh(plentyOfSpace);
    // One unit that is not in real time is enough to turn RT into nonRT for the whole line.
    EXPECT_EQ(panel.statusLine(), L"Measuring;nonRT;7;20.0GB") << "the count of the last unit";

    // The first counts set the totals, and later ones say how much is left: 750 of 1000 is 25
    // percent read, 200 of 400 is 50, and the lower figure is shown.
    a.count(1000);
    b.count(400);
    a.count(750); // a quarter read
    b.count(200); // half read
    panel.refresh(plentyOfSpace);
    EXPECT_TRUE(panel.readNoticeShown());
    EXPECT_EQ(panel.readPercent(), 25) << "the slowest unit";
    a.count(0);
    b.count(100);
    panel.refresh(plentyOfSpace);
    // The first unit is done, and the second has 100 of 400 left, so 75 percent are read.
    EXPECT_EQ(panel.readPercent(), 75);
    // 300 of 400 left would be 25 percent, but the display stays at 75.
    b.count(300); // a count never goes back up in the percentage shown
    panel.refresh(plentyOfSpace);
    EXPECT_EQ(panel.readPercent(), 75);

    MeasStatusModel plain(make(1), false);
    // This model was made with false, so no space at all neither shows in the line nor asks for a
    // stop.
    plain.refresh(0);
    EXPECT_EQ(plain.statusLine(), L"Measuring;RT");
    EXPECT_FALSE(plain.stopRequested());
}

TEST_F(StatusPanel, LittleDiscSpaceStopsTheRunAndIsReportedFirst)
{
    MeasStatusModel tight(make(1), true);
    // 0.9 GiB is already too little for the run to go on.
    tight.refresh(static_cast<uint64_t>(0.9 * (uint64_t(1) << 30)));
    EXPECT_TRUE(tight.stopRequested());
    EXPECT_TRUE(tight.noSpace());
    // The line ends after the semicolon, with no figure for the space.
    EXPECT_EQ(tight.statusLine(), L"Measuring;RT;");
    std::vector<MeasStatusModel::EndMessage> messages;
    EXPECT_FALSE(tight.finish(messages, false)) << "the space message alone leaves the page its own";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"Not enough space");
    EXPECT_EQ(messages[0].answers, answer::Ok);
}

TEST_F(StatusPanel, EndOfRunMessagesInOrder)
{
    GlobalSettings::live().stopIfIcpError = true;
    MeasStatusModel panel(make(2), false);
    k6200::ModuleStatus& a = *statuses[0];
    k6200::ModuleStatus& b = *statuses[1];
    a.setFurtherFlag(EndOfDataFlag, true);
    a.setFurtherFlag(WriteErrorFlag, true);
    b.setError(19);
    b.setIcpError(0, true);
    std::vector<MeasStatusModel::EndMessage> messages;
    EXPECT_TRUE(panel.finish(messages, false));
    // Two messages come from each unit: end of data and the write error from a, error 19 and the
    // ICP error from b.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].text, L"End of Record");
    EXPECT_EQ(messages[2].text, L"Memory size required by measurements is higher then available memory. Decrease number of samples or lines.");
    EXPECT_EQ(messages[3].text, L"ICP error");
    for (const MeasStatusModel::EndMessage& message : messages) {
        EXPECT_EQ(message.answers, answer::Ok) << "OK alone closes them";
    }

    messages.clear();
    panel.finish(messages, true);
    EXPECT_NE(messages.front().text, L"End of Record") << "a record batch goes on with the next record";
}

TEST_F(StatusPanel, IcpWarningOnceUnlessTheRunStopsForIt)
{
    GlobalSettings::live().stopIfIcpError = false;
    MeasStatusModel panel(make(1), false);
    k6200::ModuleStatus& a = *statuses[0];
    a.setIcpError(1, true);
    panel.refresh(plentyOfSpace);
    EXPECT_TRUE(panel.icpWarningOpen());
    EXPECT_TRUE(panel.isRunning());
    EXPECT_FALSE(panel.stopRequested());
    panel.closeRunWindows(); // "Continue"
    // The error goes away and comes back, so there is a new change to see; the warning stays
    // closed only because it was already given in this run.
    a.setIcpError(1, false);
    a.setIcpError(1, true);
    panel.refresh(plentyOfSpace);
    EXPECT_FALSE(panel.icpWarningOpen()) << "not again in this run";

    GlobalSettings::live().stopIfIcpError = true;
    MeasStatusModel stopping(make(1), false);
    // make appends, so the last unit is the one that belongs to stopping.
    statuses.back()->setIcpError(0, true);
    stopping.refresh(plentyOfSpace);
    EXPECT_TRUE(stopping.stopRequested());
    EXPECT_FALSE(stopping.icpWarningOpen());
}

TEST(CountDown, ShowsSecondsOfTheTotal)
{
    CountDownModel countDown;
    // 0.2 rounds to 0, which is raised to 1; 12.6 below rounds to 13.
    countDown.init(0.2);
    EXPECT_EQ(countDown.text(), L"0s/1s") << "a total of 0 shows a total of 1";
    countDown.init(12.6);
    // refresh tells whether the shown seconds changed: 0 is what init left, 4 is new.
    EXPECT_FALSE(countDown.refresh(0));
    EXPECT_TRUE(countDown.refresh(4));
    EXPECT_EQ(countDown.text(), L"4s/13s");
}
