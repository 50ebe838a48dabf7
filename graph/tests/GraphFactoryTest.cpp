/*
 * Checks which graph class the factory makes for each numeric measurement type, in the live and in
 * the trend view. A table of types drives all three tests: the first attaches each graph to a
 * buffer without a result, the second gives it one and reads the header text, the third compares
 * the trend classes. The tests fill a factory of their own, so they do not depend on what the
 * shared one holds. Types that get no buffer are checked by class alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/tests/BufferFixture.h"
#include "graph/CGraphBinary.h"
#include "graph/CGraphCepstrum.h"
#include "graph/CGraphFresp.h"
#include "graph/CGraphMorav.h"
#include "graph/CGraphOctave.h"
#include "graph/CGraphOrbit.h"
#include "graph/CGraphRecord.h"
#include "graph/CGraphSpectrum.h"
#include "graph/CGraphSpectrumViews.h"
#include "graph/CGraphStaticFOrbit.h"
#include "graph/CGraphStaticGaps.h"
#include "graph/CGraphStaticOrda.h"
#include "graph/CGraphStaticPhaseShift.h"
#include "graph/CGraphStaticUltrasound.h"
#include "graph/CGraphStaticWideband.h"
#include "graph/CGraphTime.h"
#include "graph/CGraphZELT.h"
#include "graph/GraphFactory.h"
#include "graph/tests/GraphTestApplication.h"
#include "core/units/DisplayUnits.h"
#include "text/format/NumberText.h"
#include <mutex>

namespace {

// The header's right side with a result: the averages done of the total, the speed.
enum Header { Nothing, Speed, AveragesAndSpeed };

// The type_info objects live as long as the program, so holding a reference is sound. Rows that
// leave out the header get Nothing.
struct Row {
    int type;
    const std::type_info& kind;
    int heightClass; // in the live view, without a result
    Header header = Nothing;
};

// Covers types 1 to 28 except 4, 5 and 13, the spectra, which the last test lists with separate
// live and trend classes. Types 9 and 10 share a class but not a height class, so the height
// depends on the measurement type too.
const Row rows[] = {
    { 1, typeid(CGraphStaticWideband), 0 },
    { 2, typeid(CGraphTime), 1, AveragesAndSpeed },
    { 3, typeid(CGraphOrbit), 2, AveragesAndSpeed },
    { 6, typeid(CGraphStaticWideband), 0 },
    { 7, typeid(CGraphZELT), 1, Speed },
    { 8, typeid(CGraphZELT), 1, Speed },
    { 9, typeid(CGraphStaticOrda), 2, AveragesAndSpeed },
    { 10, typeid(CGraphStaticOrda), 0, AveragesAndSpeed },
    { 11, typeid(CGraphFresp), 1, AveragesAndSpeed },
    { 12, typeid(CGraphStaticWideband), 0 },
    { 14, typeid(CGraphTime), 1, AveragesAndSpeed },
    { 15, typeid(CGraphStaticWideband), 0 },
    { 16, typeid(CGraphStaticGaps), 0, AveragesAndSpeed },
    { 17, typeid(CGraphStaticWideband), 0 },
    { 18, typeid(CGraphBinary), 0 },
    { 19, typeid(CGraphOctave), 1, AveragesAndSpeed },
    { 20, typeid(CGraphStaticWideband), 0 },
    { 21, typeid(CGraphStaticWideband), 0 },
    { 22, typeid(CGraphCepstrum), 1, AveragesAndSpeed },
    { 23, typeid(CGraphMorav), 4, Speed },
    { 24, typeid(CGraphStaticPhaseShift), 0 },
    { 25, typeid(CGraphRecord), 0 },
    { 26, typeid(CGraphStaticWideband), 0 },
    { 27, typeid(CGraphStaticUltrasound), 0 },
    { 28, typeid(CGraphStaticFOrbit), 2, AveragesAndSpeed },
};

} // namespace

TEST(GraphFactoryTest, EachTypeMakesItsKindWithItsHeightClassAndNothingToDoWithoutAResult)
{
    graphTestApplication();
    GraphFactory factory;
    registerGraphKinds(factory);
    // Declared outside the loop, so the page outlives the graphs attached to it.
    QWidget page;
    for (const Row& row : rows) {
        k6200::TreeNode node;
        buffer_testing::makeMeasurementNode(node, static_cast<k6200::DataType>(row.type), 50);
        std::unique_ptr<CGraph> graph = factory.create(row.type, false);
        ASSERT_TRUE(graph) << row.type;
        // typeid of the object compares the exact class; a graph derived from the expected one
        // would fail.
        EXPECT_EQ(typeid(*graph), row.kind) << row.type;
        EXPECT_TRUE(factory.create(row.type, true)) << "trend view of " << row.type;
        // A type that is only defined, neither kept nor measured, has no buffer to bind.
        std::unique_ptr<k6200::DataBuffer> buffer = k6200::CreateDataBuffer(&node);
        // Placed after the class checks, so a type without a buffer still has both its views
        // tested and skips only the checks that need an attached graph.
        if (!buffer)
            continue;
        graph->Attach(&page, buffer.get());
        EXPECT_EQ(graph->heightClass(), row.heightClass) << row.type;
        // With no result there are no values to move over or zoom into, so every one of these has
        // to be refused.
        EXPECT_FALSE(graph->canMoveCursor()) << row.type;
        EXPECT_FALSE(graph->canZoom()) << row.type;
        EXPECT_FALSE(graph->canShift()) << row.type;
        EXPECT_FALSE(graph->canMoveSecondCursor()) << row.type;
    }
    // 0 and 29 lie just outside the table's range on either side and must give null.
    EXPECT_FALSE(factory.create(0, false));
    EXPECT_FALSE(factory.create(29, false));
}

TEST(GraphFactoryTest, TheHeaderShowsTheAveragesAndTheSpeedOfAResultWhereTheKindHasThem)
{
    graphTestApplication();
    GraphFactory factory;
    registerGraphKinds(factory);
    QWidget page;
    page.resize(600, 400);
    for (const Row& row : rows) {
        k6200::TreeNode node;
        buffer_testing::makeMeasurementNode(node, static_cast<k6200::DataType>(row.type), 50);
        std::unique_ptr<k6200::DataBuffer> buffer = k6200::CreateDataBuffer(&node);
        if (!buffer)
            continue;
        {
            // The inner block frees the buffer's lock before the graph is attached and reloaded,
            // since graphs read the result under that same lock.
            std::lock_guard lock(*buffer);
            const ResultHeader header = buffer_testing::processorHeader(*buffer, 0);
            buffer->resize(header.dataLength);
            buffer->storeResult(header, false);
        }
        std::unique_ptr<CGraph> graph = factory.create(row.type, false);
        graph->Attach(&page, buffer.get());
        graph->showAt(QRect(0, 0, 600, 400), 0);
        graph->Reload();
        const std::wstring text = graph->headerRightText();
        // Built with the program's own formatter and current unit name, so the expectation follows
        // the display unit in use. The test result is expected to carry a speed of 25.0.
        const std::wstring speed = speedText(25.0, 4, true) + k6200::speedUnitName();
        // Works both ways: rows marked Nothing fail if a speed does appear.
        EXPECT_EQ(text.ends_with(speed), row.header != Nothing) << row.type << " " << QString::fromStdWString(text).toStdString();
        // The count must open the text, as in one average done of a total. A row marked for
        // averages still expects none if its measurement's parameters do not allow averaging, so
        // both conditions are needed.
        EXPECT_EQ(text.find(L"1/") == 0, row.header == AveragesAndSpeed && node.content.measurement()->params.isAveragingApplicable())
            << row.type << " " << QString::fromStdWString(text).toStdString();
    }
}

TEST(GraphFactoryTest, EveryTypeHasItsGraphInTheLiveAndTheTrendView)
{
    graphTestApplication();
    GraphFactory factory;
    registerGraphKinds(factory);
    struct Views {
        int type;
        const std::type_info& live;
        const std::type_info& trend;
    };
    // The spectra are the kinds whose trend view is another class; the two-channel spectrum and
    // the two-channel bearing check, defined but never measured, still show as their kinds.
    const Views spectra[] = {
        { 4, typeid(CGraphSpectrum), typeid(CGraphSpectrumViews) },
        { 5, typeid(CGraphSpectrum), typeid(CGraphSpectrum) },
        { 13, typeid(CGraphSpectrum), typeid(CGraphSpectrumViews) },
    };
    for (const Views& v : spectra) {
        const std::unique_ptr<CGraph> live = factory.create(v.type, false);
        const std::unique_ptr<CGraph> trend = factory.create(v.type, true);
        // Checked before the comparison, because typeid of a dereferenced null pointer throws and
        // would hide which type failed.
        ASSERT_TRUE(live && trend) << v.type;
        EXPECT_EQ(typeid(*live), v.live) << v.type;
        EXPECT_EQ(typeid(*trend), v.trend) << v.type;
    }
    // For the remaining types the trend view is the same class as the live one, so the table's
    // single column serves both.
    for (const Row& row : rows) {
        const std::unique_ptr<CGraph> trend = factory.create(row.type, true);
        ASSERT_TRUE(trend) << row.type;
        EXPECT_EQ(typeid(*trend), row.kind) << row.type;
    }
}
