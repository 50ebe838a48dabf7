#include "core/stream/IntervalSync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "testing/SyncTrace.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

using k6200::IntervalSync;

// A pipe cannot be synced: the failure tells that the thread synced on its own, with nobody
// waiting for it, and it stays told until the end.
TEST(IntervalSync, SyncsOnItsOwnThreadAtIntervalsAndKeepsAFailure)
{
    int ends[2] = { -1, -1 };
    ASSERT_EQ(::pipe(ends), 0);
    IntervalSync sync;
    EXPECT_TRUE(sync.finish()) << "nothing being synced";
    sync.start({ ends[1] });
    ASSERT_TRUE(testing_support::waitUntil([&] { return sync.failed(); }));
    EXPECT_FALSE(sync.finish());
    ::close(ends[0]);
    ::close(ends[1]);
}

// The end's sync is the caller's own, so that what it writes next (a record's tail) follows it.
TEST(IntervalSync, FinishSyncsTheFilesOnTheCallersThread)
{
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "stream";
    std::vector<testing_support::DiscCall> trace;
    const int code = testing_support::runNotingSyncs(
        [&] {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
            IntervalSync sync;
            sync.start({ fd });
            const bool written = ::write(fd, "samples", 7) == 7;
            const bool synced = sync.finish();
            ::close(fd);
            return written && synced ? 0 : 1;
        },
        trace);
    ASSERT_EQ(code, 0);
    const auto synced = std::count_if(trace.begin(), trace.end(), [&](const testing_support::DiscCall& call) {
        return call.kind == testing_support::DiscCall::Kind::Sync && call.path == std::filesystem::canonical(file);
    });
    EXPECT_EQ(synced, 1);
}
