#include <gtest/gtest.h>

#include <filesystem>

#include "core/buffer/DataBuffer.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/page/tests/AnalyserScenarioSupport.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/MeasStatusPanel.h"

using namespace analyser_testing;
using guitest::pressKey;

namespace {

size_t fileCount(const std::filesystem::path& folder)
{
    if (!std::filesystem::is_directory(folder)) {
        return 0;
    }
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

} // namespace

TEST(AnalyserScenario, ANewSetIsMeasuredAndSaved)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_NE(page->list(), nullptr);
    EXPECT_EQ(page->list()->id(), ScreenModulAnalyser::ProjectList);
    EXPECT_EQ(page->list()->title, L"Project List");
    s.savePicture("analyser-project-list-empty");

    s.choose(vk::F5, 2, { typeText(L"Pump") });
    const std::filesystem::path project = s.dataFolder() / "Orvanalyser" / "Pump";
    EXPECT_TRUE(std::filesystem::exists(project / "script"));
    ASSERT_NE(page->list(), nullptr);
    ASSERT_EQ(page->list()->count(), 1);
    EXPECT_EQ(page->list()->item(0).label, L"Pump:");
    EXPECT_EQ(page->list()->item(0).valueText, L"S") << "a project that is one set";

    pressKey(vk::Return);
    EXPECT_EQ(page->title(), L"Pump");
    ASSERT_NE(page->graphs(), nullptr) << "a single set shows its graphs at once";
    EXPECT_EQ(page->list(), nullptr);

    s.choose(vk::F7, 1, { defineType(L"spectrum") });
    ASSERT_EQ(page->graphs()->pageGraphCount(), 1);
    k6200::DataBuffer* spectrum = page->graphs()->selectedGraph()->dataBuffer();
    EXPECT_EQ(spectrum->dataType(), k6200::DataTypeSpec);
    s.savePicture("analyser-set-before-run");

    s.pressAnswering(vk::Return, {});
    EXPECT_TRUE(page->isMeasuring());
    ASSERT_TRUE(s.waitForResult(*spectrum));
    s.savePicture("analyser-set-during-run");
    s.pressAnswering(vk::Escape, {});
    ASSERT_TRUE(s.waitForRunEnd());
    s.savePicture("analyser-set-after-run");

    s.choose(vk::F5, 29);
    EXPECT_EQ(fileCount(project / "data"), 1u);
}
