/*
 * Tests opening and bounded reading of regular files against a table of other things a path can
 * name. Calls that might block on a pipe run inside endsWithoutWaitingOnPipes, so that a blocking
 * open shows up as a failed assertion. Each table row gives the expected errno value, with 0 for
 * success.
 */
#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "testing/PipeWait.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

// Only a regular file opens, in blocking mode with the status flags asked for; a pipe, a device and
// a folder are refused at once, for reading as for appending.
TEST(RegularFile, OpensOnlyARegularFileAndThatBlocking)
{
    testing_support::TempDir dir;
    std::ofstream(dir / "file") << "bytes";
    testing_support::makePipeInPlaceOf(dir / "pipe");
    fs::create_directory(dir / "folder");
    const struct {
        fs::path path;
        int error; // 0 when it opens
    } entries[] = {
        { dir / "file", 0 },
        { dir / "pipe", EINVAL },
        { "/dev/null", EINVAL },
        { dir / "folder", EISDIR },
        { dir / "missing", ENOENT },
    };
    // Reading alone and appending are both tried, since opening a pipe or a folder behaves
    // differently depending on the access mode.
    for (int flags : { O_RDONLY, O_RDWR | O_APPEND }) {
        for (const auto& entry : entries) {
            SCOPED_TRACE(entry.path.string() + " flags " + std::to_string(flags));
            int fd = -1;
            int error = 0;
            ASSERT_TRUE(testing_support::endsWithoutWaitingOnPipes(
                [&] {
                    fd = platform::openRegularFile(entry.path, flags);
                    // Saved at once, because later calls, including those of the helper, may
                    // change errno.
                    error = errno;
                },
                { dir / "pipe" }));
            if (entry.error != 0) {
                EXPECT_EQ(fd, -1);
                EXPECT_EQ(error, entry.error);
                continue;
            }
            ASSERT_GE(fd, 0);
            const int status = ::fcntl(fd, F_GETFL);
            // The descriptor must end up blocking, with appending set exactly when it was asked
            // for, and must not pass to programs started later.
            EXPECT_EQ(status & O_NONBLOCK, 0);
            EXPECT_EQ(status & O_APPEND, flags & O_APPEND);
            EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
            ::close(fd);
        }
    }
}

// A whole file up to its bound; anything else refused at once with the reason, and nothing read.
TEST(RegularFile, ReadsAWholeFileWithinItsBoundAndRefusesTheRest)
{
    testing_support::TempDir dir;
    std::ofstream(dir / "file") << "bytes";
    // Six bytes, one more than the bound of 5 used below, while "bytes" fills that bound exactly.
    std::ofstream(dir / "large") << "bytes!";
    fs::create_symlink(dir / "file", dir / "link");
    // Links are followed by default, so the check has to apply to the target: this one is a device
    // that yields bytes without end.
    fs::create_symlink("/dev/zero", dir / "zero");
    testing_support::makePipeInPlaceOf(dir / "pipe");
    fs::create_directory(dir / "folder");
    const struct {
        fs::path path;
        int extraFlags;
        int error; // 0 when it is read
        const char* reason;
    } entries[] = {
        { dir / "file", 0, 0, "" },
        { dir / "link", 0, 0, "" },
        { dir / "link", O_NOFOLLOW, ELOOP, "" },
        { dir / "large", 0, EFBIG, "larger than 5 bytes" },
        { dir / "pipe", 0, EINVAL, "not a regular file" },
        { dir / "zero", 0, EINVAL, "not a regular file" },
        { dir / "folder", 0, EISDIR, "a folder, not a file" },
        { dir / "missing", 0, ENOENT, "" },
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.path.string() + " flags " + std::to_string(entry.extraFlags));
        // Starts filled to show that a refused read clears the old content instead of leaving it
        // to be taken for the file's.
        std::string bytes = "old";
        int error = -1;
        ASSERT_TRUE(testing_support::endsWithoutWaitingOnPipes(
            [&] { error = platform::readRegularFile(entry.path, 5, bytes, entry.extraFlags); }, { dir / "pipe" }));
        EXPECT_EQ(error, entry.error);
        EXPECT_EQ(bytes, entry.error == 0 ? "bytes" : "");
        // An empty reason marks rows whose message text is not compared.
        if (*entry.reason != '\0') {
            EXPECT_EQ(platform::readFailureText(error, 5), entry.reason);
        }
    }
}
