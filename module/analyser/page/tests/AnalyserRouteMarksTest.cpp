#include <gtest/gtest.h>

#include "core/paths/PathTable.h"
#include "core/project/NodeContent.h"
#include "core/project/ProjectAnalyser.h"
#include "core/project/TreeNode.h"
#include "module/analyser/page/tests/AnalyserScenarioSupport.h"
#include "text/sections/MenuProjectTexts.h"
#include "ui/model/ListGlyph.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CSelectDialog.h"

using namespace analyser_testing;
using guitest::pressKey;
using guitest::processEvents;

namespace {

// The mark of the list's item that starts with the label; -1 when there is none.
int glyphOf(const CSelectDialog* list, const std::wstring& label)
{
    for (int i = 0; list != nullptr && i < list->count(); ++i) {
        if (list->item(i).label.rfind(label, 0) == 0) {
            return list->item(i).glyph;
        }
    }
    return -1;
}

} // namespace

// The route list marks a route whose measurements are all measured with a tick, or with a cross
// when one measured faulty; the machines of the route are marked the same way by their points.
TEST(AnalyserRouteMarks, RoutesAndMachinesShowWhetherTheyAreMeasured)
{
    AnalyserScenario s;
    ASSERT_TRUE(s.makeRouteWithSpectrum(L"Round"));
    ScreenModulAnalyser* page = s.page();
    // Up to the route list: the route is written as it closes.
    for (int i = 0; i < 4 && page->list() != nullptr && page->list()->title != L"Route List"; ++i) {
        pressKey(vk::Escape);
    }
    ASSERT_NE(page->list(), nullptr);
    ASSERT_EQ(page->list()->title, L"Route List");
    const std::wstring root = page->mode().localFolder(k6200::PathTable::current().dataFolder);
    s.fixture().window().OpenModule(ModuleLauncher, {});
    processEvents();

    const struct {
        uint8_t state;
        uint8_t glyph;
    } cases[] = {
        { 0, listglyph::None },
        { k6200::MeasurementRecord::ResultStored, listglyph::Tick },
        { k6200::MeasurementRecord::ResultStored | k6200::MeasurementRecord::ResultFaulty, listglyph::Cross },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        {
            k6200::ProjectAnalyser project;
            ASSERT_EQ(project.open(root, L"Round"), 0);
            for (const auto& node : project.nodes) {
                if (k6200::MeasurementRecord* measurement = node->content.measurement()) {
                    measurement->measuredState = c.state;
                }
            }
            ASSERT_EQ(project.save(), 0);
        }
        s.fixture().window().OpenModule(ModuleRoute, {});
        processEvents();
        page = s.page();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->list(), nullptr);
        EXPECT_EQ(page->list()->title, L"Route List");
        EXPECT_EQ(glyphOf(page->list(), L"Round"), c.glyph);
        s.savePicture("route-list-marked");
        pressKey(vk::Return);
        ASSERT_NE(page->list(), nullptr);
        EXPECT_EQ(page->list()->title, L"Machine List");
        EXPECT_EQ(glyphOf(page->list(), L"Fan"), c.glyph);
        s.fixture().window().OpenModule(ModuleLauncher, {});
        processEvents();
    }
}
