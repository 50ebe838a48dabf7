/*
 * Checks the progress text of the record graph with and without a set record length. The fixture
 * writes the length into the record parameters and binds the buffer again; the tests then set the
 * recorded amount in the buffer directly.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferRecord.h"
#include "core/measure/TypeParams.h"
#include "graph/CGraphRecord.h"
#include "graph/tests/StaticGraphFixture.h"

namespace {

struct CGraphRecordTest : StaticGraphFixture<k6200::DataBufferRecord> {
    CGraphRecordTest()
        : StaticGraphFixture(k6200::DataTypeRecord)
    {
    }
    void setLength(float minutes)
    {
        // The length is in minutes: 2.0 reads as 00:02:00, and 0 means no length to count against.
        node.content.measurement()->params.params<k6200::RecordParams>()->triggerSettings.lengthLimit = minutes;
        buffer.bind(&node);
    }
};

} // namespace

TEST_F(CGraphRecordTest, ElapsedTimeAgainstTheRecordLength)
{
    setLength(2.0f);
    Recorded<CGraphRecord> graph;
    show(graph);
    EXPECT_EQ(graph.lengthText(), L"00:02:00");
    // Ten million units make one second, so 61 seconds read as 00:01:01.
    buffer.recordedAmount = 61LL * 10000000;
    buffer.state = 1;
    const std::vector<std::string> ops = graph.drawn();
    EXPECT_EQ(graph.progressText(), L"00:01:01 / 00:02:00");
    EXPECT_TRUE(endsWith(ops, "Waiting for trigger"));
}

TEST_F(CGraphRecordTest, WithoutALengthOnlyTheElapsedTime)
{
    setLength(0.0f);
    Recorded<CGraphRecord> graph;
    show(graph);
    buffer.recordedAmount = 5LL * 10000000;
    EXPECT_EQ(graph.progressText(), L"00:00:05");
    EXPECT_FALSE(endsWith(graph.drawn(), "Waiting for trigger"));
}
