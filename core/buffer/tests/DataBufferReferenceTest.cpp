/*
 * Checks what loadReference attaches to a buffer. A buffer first writes its own content as the
 * single record of the node's reference file, then loads it back, and the dynamic type of the
 * result shows which kind of reference was made. A missing file and a kind without a reference
 * both count as success and leave the pointer null.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/project/NodeFiles.h"
#include "core/result/ReferenceSpectrum.h"
#include "core/result/ReferenceValue.h"

using namespace buffer_testing;
using namespace k6200;

namespace {

// The node's reference file holds one saved result, as the PC database program writes it.
void writeReference(DataBuffer& buffer, const std::wstring& folder)
{
    ResultHeader header = processorHeader(buffer, 1);
    // The header goes into the record together with the data, so its size is set before writeData
    // runs.
    header.dataSize = buffer.getDataSize(header.dataLength);
    ASSERT_EQ(
        saveResultRecord(platform::fsPath(refFilePath(buffer.getNode()->id, folder)), buffer.getNode()->id, stamp(1),
            header, buffer.nodeParams(), buffer.sensors, [&buffer](Stream& s) { return buffer.writeData(s); }),
        0);
}

TEST(ReferenceLoad, MissingFileLeavesNoReference)
{
    FolderFixture f;
    TreeNode node;
    makeMeasurementNode(node, DataTypeWideband);
    auto buffer = CreateDataBuffer(&node);
    EXPECT_TRUE(buffer->loadReference(f.folder));
    EXPECT_EQ(buffer->reference, nullptr);
}

TEST(ReferenceLoad, ValueKindsLoadAValue)
{
    FolderFixture f;
    TreeNode node;
    makeMeasurementNode(node, DataTypeWideband);
    DataBufferStatic buffer;
    buffer.bind(&node);
    buffer.value = 3.5;
    writeReference(buffer, f.folder);
    EXPECT_TRUE(buffer.loadReference(f.folder));
    auto* value = dynamic_cast<ReferenceValue*>(buffer.reference.get());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->value, 3.5);
}

TEST(ReferenceLoad, SpectrumLoadsASpectrumAndOtherArrayKindsNothing)
{
    FolderFixture f;
    TreeNode node;
    makeMeasurementNode(node, DataTypeSpec);
    uint32_t lines = 3;
    // Set before bind, which derives the data length from the line count: 3 lines give 4 values.
    node.content.measurement()->params.setLineCount(&lines);
    DataBufferSpec spectrum;
    spectrum.bind(&node);
    spectrum.resize(spectrum.header.dataLength);
    spectrum.amplitude = { 1.0, 2.0, 3.0, 4.0 };
    writeReference(spectrum, f.folder);
    EXPECT_TRUE(spectrum.loadReference(f.folder));
    auto* reference = dynamic_cast<ReferenceSpectrum*>(spectrum.reference.get());
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->data, (std::vector<double> { 1.0, 2.0, 3.0, 4.0 }));

    // This node gets the same default id as the spectrum node, so the reference file written above
    // lies at its path too. The load still succeeds and attaches nothing, because the kind
    // decides.
    TreeNode timeNode;
    makeMeasurementNode(timeNode, DataTypeTime);
    auto time = CreateDataBuffer(&timeNode);
    EXPECT_TRUE(time->loadReference(f.folder));
    EXPECT_EQ(time->reference, nullptr);
}

} // namespace
