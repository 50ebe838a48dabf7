/*
 * Stores a result by hand, then sets up another channel and checks that nothing of the first is
 * left.
 */
#include "module/faultexpert/model/MoravExpert.h"

#include <gtest/gtest.h>

#include "core/result/ResultHeader.h"

namespace {

TEST(MoravExpert, ANewChannelGivesANewNodeAndAnEmptyBuffer)
{
    MoravExpert expert;
    expert.setup(0);
    {
        // The block frees the lock before speedHz() takes it, and ends the reference before
        // setup() replaces the buffer.
        k6200::DataBufferMorav& buffer = expert.buffer();
        std::lock_guard guard(buffer);
        ResultHeader header;
        header.averages = 1;
        header.speed = 25.0;
        buffer.storeResult(header, false);
    }
    EXPECT_DOUBLE_EQ(expert.speedHz(), 25.0);
    expert.setup(3);
    EXPECT_EQ(expert.channel(), 3);
    EXPECT_EQ(*expert.node().content.measurement()->params.getChannel1(), 3);
    EXPECT_EQ(expert.node().content.measurement()->params.dataType(), k6200::DataTypeMorav);
    EXPECT_FALSE(expert.buffer().hasResult);
    EXPECT_EQ(expert.speedHz(), 0.0);
}

} // namespace
