#include "core/stream/QueuedWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/stream/InterfaceError.h"
#include "testing/HeldSync.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

using k6200::QueuedWriter;

namespace {

std::vector<uint8_t> piece(size_t length, uint8_t first)
{
    std::vector<uint8_t> bytes(length);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

} // namespace

// Pieces of every size up to the largest, many times round the queue and split over parts, reach
// the writer whole and in order, however the queue's end falls between them.
TEST(QueuedWriter, HandsEveryPieceOverWholeAndInOrder)
{
    std::vector<std::vector<uint8_t>> written;
    QueuedWriter writer;
    ASSERT_TRUE(writer.start(QueuedWriter::capacityFor(3, 40), {}, [&](std::span<const uint8_t> bytes) {
        written.emplace_back(bytes.begin(), bytes.end());
        return int32_t { 0 };
    }));
    ASSERT_GE(writer.largestPiece(), 40u);
    std::vector<std::vector<uint8_t>> handed;
    for (int i = 0; i < 300; ++i) {
        const std::vector<uint8_t> bytes = piece(static_cast<size_t>(i % 41), static_cast<uint8_t>(i));
        const size_t half = bytes.size() / 2;
        ASSERT_TRUE(writer.putWaiting({ { bytes.data(), half }, { bytes.data() + half, bytes.size() - half } }));
        handed.push_back(bytes);
    }
    EXPECT_FALSE(writer.put({ piece(writer.largestPiece() + 1, 0) })) << "never fits";
    const QueuedWriter::Ending ending = writer.finish();
    EXPECT_EQ(ending.error, 0);
    EXPECT_TRUE(ending.synced);
    EXPECT_EQ(written, handed);
    EXPECT_FALSE(writer.put({ piece(1, 0) })) << "finished";
}

// After a write fails, nothing more is written (the stream would have a gap), the failure is told
// to the hands that give more, and what was queued behind it is not waited for.
TEST(QueuedWriter, AFailedWriteEndsTheWritingAndIsTold)
{
    int writes = 0;
    QueuedWriter writer;
    ASSERT_TRUE(writer.start(QueuedWriter::capacityFor(100, 8), {}, [&](std::span<const uint8_t>) {
        return ++writes == 2 ? int32_t { InterfaceError::Write } : int32_t { 0 };
    }));
    for (int i = 0; i < 50; ++i) {
        if (!writer.put({ piece(8, 0) })) {
            break;
        }
    }
    const QueuedWriter::Ending ending = writer.finish();
    EXPECT_EQ(ending.error, InterfaceError::Write);
    EXPECT_TRUE(ending.synced);
    EXPECT_EQ(writes, 2);
}

// A pipe cannot be synced: the failure tells that the writer synced at the interval after it
// wrote, with nobody waiting for it, and it stays told until the end.
TEST(QueuedWriter, SyncsAtIntervalsOnItsOwnThreadAndKeepsAFailure)
{
    int ends[2] = { -1, -1 };
    ASSERT_EQ(::pipe(ends), 0);
    QueuedWriter writer;
    EXPECT_EQ(writer.finish().error, 0) << "nothing started";
    ASSERT_TRUE(writer.start(QueuedWriter::capacityFor(2, 8), { ends[1] }, [&](std::span<const uint8_t> bytes) {
        return ::write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())
            ? int32_t { 0 }
            : int32_t { InterfaceError::Write };
    }));
    ASSERT_TRUE(writer.put({ piece(8, 0) }));
    ASSERT_TRUE(testing_support::waitUntil([&] { return writer.error() != 0; }));
    EXPECT_FALSE(writer.put({ piece(8, 0) }));
    const QueuedWriter::Ending ending = writer.finish();
    EXPECT_EQ(ending.error, InterfaceError::Write);
    EXPECT_FALSE(ending.synced);
    ::close(ends[0]);
    ::close(ends[1]);
}

// The end's sync is the caller's own, after every piece was written, so that what it writes next
// (a record's tail) follows it.
TEST(QueuedWriter, FinishSyncsTheFilesOnTheCallersThread)
{
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "stream";
    std::vector<testing_support::DiscCall> trace;
    const int code = testing_support::runNotingSyncs(
        [&] {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
            QueuedWriter writer;
            writer.start(QueuedWriter::capacityFor(2, 8), { fd }, [&](std::span<const uint8_t> bytes) {
                return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())
                    ? int32_t { 0 }
                    : int32_t { InterfaceError::Write };
            });
            const bool handed = writer.put({ piece(7, 0) });
            const QueuedWriter::Ending ending = writer.finish();
            ::close(fd);
            return handed && ending.error == 0 && ending.synced && std::filesystem::file_size(file) == 7 ? 0 : 1;
        },
        trace);
    ASSERT_EQ(code, 0);
    const auto synced = std::count_if(trace.begin(), trace.end(), [&](const testing_support::DiscCall& call) {
        return call.kind == testing_support::DiscCall::Kind::Sync && call.path == std::filesystem::canonical(file);
    });
    EXPECT_EQ(synced, 1);
}

// Where the file system serves one sync at a time and each takes seconds, the end waits for the
// interval's sync under way and its own, not for the rest of the interval's: its own covers the
// files the interval had not reached.
TEST(QueuedWriter, AFinishDuringAnIntervalsSyncLeavesTheRestToTheLastSync)
{
    testing_support::TempDir dir;
    std::vector<int> files;
    for (const char* name : { "a", "b", "c" }) {
        files.push_back(::open((dir.path() / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
        ASSERT_GE(files.back(), 0);
    }
    QueuedWriter writer;
    ASSERT_TRUE(writer.start(QueuedWriter::capacityFor(2, 8), files, [&](std::span<const uint8_t> bytes) {
        for (const int file : files) {
            if (::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
                return int32_t { InterfaceError::Write };
            }
        }
        return int32_t { 0 };
    }));
    testing_support::HeldSync held(testing_support::HeldSync::Kind::UntilRelease);
    ASSERT_TRUE(writer.put({ piece(8, 0) }));
    ASSERT_TRUE(testing_support::waitUntil([&] { return held.holding() == 1; })) << "the interval's sync of the first file";
    QueuedWriter::Ending ending;
    std::thread finishing([&] { ending = writer.finish(); });
    // The finish is asked for while the first file's sync lasts.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    held.release();
    finishing.join();
    EXPECT_EQ(held.begun(), 1 + 3) << "the interval's sync of the first file, then the end's of each";
    EXPECT_EQ(ending.error, 0);
    EXPECT_TRUE(ending.synced);
    for (const int file : files) {
        EXPECT_EQ(::lseek(file, 0, SEEK_END), 8);
        ::close(file);
    }
}
