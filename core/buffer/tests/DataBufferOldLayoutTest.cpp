/*
 * Checks the conversion between data buffers and their older byte layouts. For each kind that has
 * such a layout, a filled buffer is exported, the layout is imported into a second buffer, and
 * exporting that one must give the same bytes. Further tests cover the refusal of a foreign
 * layout, the byte positions of orbit data, and the phases of a spectrum, which an import leaves
 * in place.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferOrbit.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/old/DataBufferOld.h"
#include "core/buffer/old/DataBufferOldArray.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/buffer/tests/KindCases.h"

using namespace buffer_testing;
using namespace k6200;

namespace {

std::vector<uint8_t> layoutBytes(const DataBufferOld& old)
{
    const uint8_t* data = old.getData();
    // A layout without data gives an empty vector, so a null pointer does not reach the range
    // constructor.
    return data == nullptr ? std::vector<uint8_t> {} : std::vector<uint8_t>(data, data + old.getByteSize());
}

// Not every type has an old layout.
std::vector<KindCase> kindsWithOldLayout()
{
    std::vector<KindCase> kinds;
    for (const KindCase& kind : kKinds) {
        if (createOldDataBuffer(kind.type) != nullptr) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

struct OldLayoutRoundTrip : ::testing::TestWithParam<KindCase> { };

TEST_P(OldLayoutRoundTrip, LayoutTakenBackGivesTheSameLayout)
{
    std::unique_ptr<DataBufferOld> layout = createOldDataBuffer(GetParam().type);
    ASSERT_NE(layout, nullptr);
    TreeNode node;
    makeMeasurementNode(node, GetParam().type);
    auto source = CreateDataBuffer(&node);
    fillResult(*source);
    ASSERT_TRUE(source->exportToOld(*layout));
    const std::vector<uint8_t> exported = layoutBytes(*layout);
    // Two empty exports would compare equal at the end, so the first one must hold bytes.
    EXPECT_GT(exported.size(), 0u);

    TreeNode otherNode;
    makeMeasurementNode(otherNode, GetParam().type);
    auto target = CreateDataBuffer(&otherNode);
    ASSERT_TRUE(target->importFromOld(*layout));
    EXPECT_EQ(target->header.dataLength, source->header.dataLength);
    auto again = createOldDataBuffer(GetParam().type);
    ASSERT_TRUE(target->exportToOld(*again));
    EXPECT_EQ(layoutBytes(*again), exported);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, OldLayoutRoundTrip, ::testing::ValuesIn(kindsWithOldLayout()), kindCaseName);

TEST(OldLayout, KindsRefuseTheLayoutOfAnotherType)
{
    TreeNode node;
    makeMeasurementNode(node, DataTypeWideband);
    auto buffer = CreateDataBuffer(&node);
    auto spectrumLayout = createOldDataBuffer(DataTypeSpec);
    EXPECT_FALSE(buffer->exportToOld(*spectrumLayout));
    EXPECT_FALSE(buffer->importFromOld(*spectrumLayout));
}

TEST(OldLayout, OrbitFlagsGoIntoBothHalves)
{
    TreeNode node;
    makeMeasurementNode(node, DataTypeOrbit);
    DataBufferOrbit orbit;
    orbit.bind(&node);
    orbit.header.dataLength = 2;
    orbit.resize(2);
    orbit.a = { 1.0, 2.0 };
    orbit.b = { 3.0, 4.0 };
    orbit.flags = { 7, 9 };
    DataBufferOldOrbit layout;
    ASSERT_TRUE(orbit.exportToOld(layout));
    const std::vector<uint8_t> bytes = layoutBytes(layout);
    // Each value takes 9 bytes, a flag byte and then an 8-byte double, and each half holds two
    // values: 2 * 2 * 9 = 36. The flags of the a half therefore sit at 0 and 9, and the same flags
    // appear again in the b half at 18 and 27.
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[9], 9);
    EXPECT_EQ(bytes[18], 7);
    EXPECT_EQ(bytes[27], 9);
    EXPECT_EQ(layout.b(1), 4.0);
}

TEST(OldLayout, SpectrumKeepsItsPhasesOnImport)
{
    TreeNode node;
    makeMeasurementNode(node, DataTypeSpec);
    DataBufferSpec spectrum;
    spectrum.bind(&node);
    spectrum.resize(3);
    double* phase = spectrum.writablePhases();
    phase[0] = 10.0;
    phase[1] = 20.0;
    phase[2] = 30.0;
    DataBufferOldSpec layout;
    layout.resize(2);
    layout.setAmplitude(0, 1.5);
    layout.setAmplitude(1, 2.5);
    ASSERT_TRUE(spectrum.importFromOld(layout));
    EXPECT_EQ(spectrum.header.dataLength, 2u);
    EXPECT_EQ(spectrum.amplitude[1], 2.5);
    EXPECT_EQ(spectrum.phases()[1], 20.0);
}

} // namespace
