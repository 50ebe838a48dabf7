#include <gtest/gtest.h>

#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/project/GraphViewSettings.h"
#include "core/project/TreeNode.h"
#include "core/result/TrendBuffer.h"
#include "core/settings/ModuleSettings.h"
#include "graph/CGraphSpectrum.h"
#include "graph/CGraphStatic.h"
#include "graph/CGraphWnd.h"
#include "graph/model/TrendWindow.h"
#include "module/analyser/page/tests/AnalyserScenarioSupport.h"
#include "testing/WaitUntil.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuMeasTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"

using namespace analyser_testing;
using guitest::pressKey;
using guitest::processEvents;

namespace {

// Saves a parameter dialog after choosing the labels of its rows.
std::function<void(QWidget&)> chooseAndSave(std::vector<std::pair<int32_t, std::wstring>> choices)
{
    return [choices](QWidget& dialog) {
        const auto& params = dynamic_cast<const ModalParamDlg&>(dialog);
        for (const auto& [row, label] : choices) {
            EXPECT_TRUE(guitest::chooseParam(params, row, label)) << "row " << row;
        }
        pressKey(vk::Left);
    };
}

} // namespace

// Global > Spectrum Settings reaches the spectra already shown: their measurements take the new
// detector and axes, and the graphs show the result with them without being opened again.
TEST(AnalyserGraphSettings, SpectrumSettingsReachTheGraphsShown)
{
    AnalyserScenario s(true);
    s.openFromLauncher(ModuleAnalyser);
    k6200::DataBuffer* buffer = s.openSetWithSpectrum(MenuAnalyzerTexts.NewSet, L"Spectra");
    ASSERT_NE(buffer, nullptr);
    s.pressAnswering(vk::Return, {});
    ASSERT_TRUE(s.waitForResult(*buffer));
    s.pressAnswering(vk::Escape, {});
    ASSERT_TRUE(s.waitForRunEnd());
    processEvents();
    auto* spectrum = dynamic_cast<CGraphSpectrum*>(s.page()->graphs()->graphAt(0));
    ASSERT_NE(spectrum, nullptr);
    const std::wstring before = spectrum->readout();
    ASSERT_NE(before.find(L";Y="), std::wstring::npos) << "the cursor read-out of the measured spectrum";
    EXPECT_EQ(before.find(L"dB"), std::wstring::npos);

    ASSERT_TRUE(s.choose(vk::F8, globalmenu::SpecSettings, { chooseAndSave({ { 1, L"P-P" }, { 3, L"dB" } }) }));
    processEvents();
    const k6200::GraphViewSettings& view = buffer->nodeRecord().view;
    EXPECT_EQ(view.detector, 2u);
    EXPECT_EQ(view.axisY, 2u);
    EXPECT_EQ(spectrum, s.page()->graphs()->graphAt(0)) << "the same graph";
    EXPECT_NE(spectrum->readout(), before);
    EXPECT_NE(spectrum->readout().find(L"dB"), std::wstring::npos) << spectrum->readout();
}

// The run-up's trend graphs count time from the start while the run-up settings' trend axis is
// "relative"; the other modules and "real time" show dates. The page takes the setting on entry
// and whenever the settings change.
TEST(AnalyserGraphSettings, TheRunupTrendAxisDecidesWhetherTrendTimesAreRelative)
{
    AnalyserScenario s;
    trendState().relativeTime = false;
    s.openFromLauncher(ModuleRunup);
    EXPECT_TRUE(trendState().relativeTime) << "relative by default";

    ASSERT_TRUE(s.choose(vk::F8, globalmenu::Runup, { chooseAndSave({ { 4, L"real time" } }) }));
    EXPECT_EQ(ModuleSettings::live().runup.trendAxe, 1);
    EXPECT_FALSE(trendState().relativeTime);
    ASSERT_TRUE(s.choose(vk::F8, globalmenu::Runup, { chooseAndSave({ { 4, L"relative" } }) }));
    EXPECT_TRUE(trendState().relativeTime);

    s.fixture().window().OpenModule(ModuleAnalyser, {});
    processEvents();
    ASSERT_NE(s.page(), nullptr);
    EXPECT_FALSE(trendState().relativeTime) << "only the run-up counts from the start";
}

// Each run starts the live trends of the graphs shown afresh, with room for 12000 rows of which
// 10000 stay when it is full, over the span of the run-up settings' "online trend minutes".
TEST(AnalyserGraphSettings, ARunStartsTheLiveTrendsOverTheOnlineTrendMinutes)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewSet, { typeText(L"Trends") }));
    pressKey(vk::Return);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"overall") }));
    ASSERT_EQ(s.page()->graphs()->pageGraphCount(), 1);
    k6200::DataBuffer& overall = *s.page()->graphs()->graphAt(0)->dataBuffer();
    EXPECT_EQ(overall.liveTrend, nullptr);

    for (const int minutes : { 7, 3 }) {
        SCOPED_TRACE(minutes);
        ModuleSettings::live().runup.onlineTrendMinutes = minutes;
        s.pressAnswering(vk::Return, {});
        ASSERT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            std::lock_guard lock(overall);
            return overall.liveTrend != nullptr && overall.liveTrend->rowCount() > 0;
        }));
        {
            std::lock_guard lock(overall);
            EXPECT_EQ(overall.liveTrend->capacity(), 12000u);
            EXPECT_EQ(overall.liveTrend->keep(), 10000u);
        }
        EXPECT_EQ(trendState().liveSpan, minutes * ticksPerMinute);
        s.pressAnswering(vk::Escape, {});
        ASSERT_TRUE(s.waitForRunEnd());
        // The next run has to make its own.
        std::lock_guard lock(overall);
        overall.liveTrend.reset();
    }
}

// On the run-up page a single-value measurement set to show its trend draws the live trend of
// the run as a chart; elsewhere it shows the value.
TEST(AnalyserGraphSettings, TheRunupChartsTheLiveTrendOfAValue)
{
    for (const int module : { ModuleRunup, ModuleAnalyser }) {
        SCOPED_TRACE(module);
        AnalyserScenario s;
        s.openFromLauncher(module);
        ASSERT_TRUE(s.choose(vk::F5, module == ModuleRunup ? MenuProjectTexts.New : MenuAnalyzerTexts.NewSet,
            { typeText(L"Chart") }));
        pressKey(vk::Return);
        ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"overall") }));
        auto* overall = dynamic_cast<CGraphStatic*>(s.page()->graphs()->graphAt(0));
        ASSERT_NE(overall, nullptr);
        overall->dataBuffer()->nodeRecord().view.display = 1;
        s.pressAnswering(vk::Return, {});
        ASSERT_TRUE(s.waitForResult(*overall->dataBuffer()));
        s.pressAnswering(vk::Escape, {});
        ASSERT_TRUE(s.waitForRunEnd());
        s.page()->graphs()->reloadAll();
        EXPECT_EQ(overall->trendShown(), module == ModuleRunup);
    }
}
