#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/page/tests/AnalyserScenarioSupport.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/SourceDir.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuMeasTexts.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/CSelectDialog.h"

using namespace analyser_testing;
using guitest::pressKey;

namespace {

// The labels of the page's measurement menu with whether each can be chosen.
std::map<std::wstring, bool> measMenu(ScreenModulAnalyser& page)
{
    std::map<std::wstring, bool> items;
    pressKey(vk::F7);
    if (const CDrwListBox* menu = page.menu()) {
        for (int i = 0; i < menu->count(); ++i) {
            items[menu->item(i).label] = menu->item(i).selectable;
        }
        pressKey(vk::Escape);
    }
    return items;
}

uint32_t nodeOf(const CGraph* graph)
{
    return graph != nullptr ? static_cast<uint32_t>(graph->nodeNumber()) : 0;
}

} // namespace

// While the record preview strip has the keys, no graph has the focus: the measurement menu
// offers nothing that works on the selected measurement, only new ones; a new one takes the keys.
TEST(AnalyserMeasMenu, TheRecordPreviewTakesTheSelectionsItemsAway)
{
    AnalyserScenario s;
    const std::filesystem::path records = platform::fsPath(k6200::PathTable::current().recorderFolder);
    std::filesystem::create_directories(records);
    std::filesystem::copy(testing_support::sourceDir() / "resources/sample/Orvrecorder/Sample", records / "Sample",
        std::filesystem::copy_options::recursive);
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser& page = *s.page();
    ASSERT_TRUE(s.choose(vk::F8, globalmenu::SignalSource));
    CSelectDialog* sources = page.subList();
    ASSERT_NE(sources, nullptr);
    while (sources->selectedText() != L"Sample" && sources->selectedIndex() + 1 < sources->count()) {
        pressKey(vk::Down);
    }
    pressKey(vk::Return);
    ASSERT_TRUE(k6200::InstrumentState::instance().hasRecordUnit());
    ASSERT_NE(s.openSetWithSpectrum(MenuAnalyzerTexts.NewSet, L"Preview"), nullptr);
    CGraphWnd& graphs = *page.graphs();
    ASSERT_NE(graphs.previewLayer(), nullptr);

    const std::vector<std::wstring> selectionItems
        = { MenuMeasTexts.Copy.str(), MenuMeasTexts.Info.str(), MenuMeasTexts.Edit.str(), MenuMeasTexts.Delete.str() };
    for (const bool preview : { false, true }) {
        SCOPED_TRACE(preview);
        for (int i = 0; i < 9 && (graphs.editState().mode == ModeRecordPreview) != preview; ++i) {
            pressKey(vk::Tab);
        }
        ASSERT_EQ(graphs.editState().mode == ModeRecordPreview, preview);
        ASSERT_NE(graphs.selectedGraph(), nullptr) << "the graph stays selected";
        const std::map<std::wstring, bool> items = measMenu(page);
        EXPECT_TRUE(items.at(MenuMeasTexts.NewBasic.str()));
        EXPECT_TRUE(items.at(MenuMeasTexts.NewAdvanced.str()));
        for (const std::wstring& item : selectionItems) {
            EXPECT_EQ(items.at(item), !preview) << platform::toUtf8(item);
        }
    }

    // A measurement added meanwhile is selected with the keys.
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"spectrum") }));
    ASSERT_EQ(graphs.pageGraphCount(), 2);
    EXPECT_EQ(graphs.selectedIndex(), 1);
    EXPECT_NE(graphs.editState().mode, ModeRecordPreview);
    EXPECT_TRUE(graphs.graphHasFocus());
}

// Deleting a measurement takes its graph away and selects the one below it, or the one above
// when it was the last.
TEST(AnalyserMeasMenu, DeletingAMeasurementSelectsItsNeighbour)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ASSERT_NE(s.openSetWithSpectrum(MenuAnalyzerTexts.NewSet, L"Three"), nullptr);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"spectrum") }));
    }
    ScreenModulAnalyser& page = *s.page();
    CGraphWnd& graphs = *page.graphs();
    ASSERT_EQ(graphs.pageGraphCount(), 3);
    const uint32_t second = nodeOf(graphs.graphAt(1));
    const uint32_t third = nodeOf(graphs.graphAt(2));
    pressKey(vk::Up);
    ASSERT_EQ(graphs.selectedIndex(), 1);

    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.Delete, { press(vk::Return) }));
    ASSERT_EQ(graphs.pageGraphCount(), 2);
    EXPECT_EQ(page.controller().setBuffers()->size(), 2u);
    EXPECT_NE(nodeOf(graphs.graphAt(0)), second);
    EXPECT_NE(nodeOf(graphs.graphAt(1)), second);
    EXPECT_EQ(nodeOf(graphs.selectedGraph()), third) << "the one below";

    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.Delete, { press(vk::Return) }));
    ASSERT_EQ(graphs.pageGraphCount(), 1);
    EXPECT_EQ(graphs.selectedIndex(), 0) << "the one above";
}

// Edited into another kind, a measurement gets a new buffer: its graph is made again for it, in
// its place and selected, and the graph of the old buffer is gone first.
TEST(AnalyserMeasMenu, AnEditedMeasurementOfAnotherKindGetsItsGraphAgain)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ASSERT_NE(s.openSetWithSpectrum(MenuAnalyzerTexts.NewSet, L"Edited"), nullptr);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"spectrum") }));
    CGraphWnd& graphs = *s.page()->graphs();
    pressKey(vk::Up);
    ASSERT_EQ(graphs.selectedIndex(), 0);
    const uint32_t second = nodeOf(graphs.graphAt(1));

    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.Edit, { defineType(L"time") }));
    ASSERT_EQ(graphs.pageGraphCount(), 2);
    EXPECT_EQ(graphs.selectedIndex(), 0);
    ASSERT_NE(graphs.selectedDataBuffer(), nullptr);
    EXPECT_EQ(graphs.selectedDataBuffer()->dataType(), k6200::DataTypeTime);
    EXPECT_EQ(nodeOf(graphs.graphAt(1)), second);
}
