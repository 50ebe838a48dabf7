/*
 * Exercises the file class on a real file while the process log goes to a folder of its own, so
 * each test can check both the file's bytes and what was logged. Success must log nothing;
 * failures must log the path and the errno value.
 */
#include "core/textfile/Win32File.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/log/Log.h"
#include "testing/TempDir.h"

using testing_support::readBytes;
using testing_support::TempDir;

namespace {

// Sends the process log into a temporary folder for one test and gives back what it holds.
class LoggedFiles : public testing::Test {
protected:
    LoggedFiles() { Log::instance().open(logs_.path().wstring(), L"test"); }
    // Runs before the members are destroyed, so the log folder still exists during this call.
    ~LoggedFiles() override { Log::instance().beginExport(); }

    std::string logText() const
    {
        auto bytes = readBytes(logs_ / "test_(1).txt");
        return { bytes.begin(), bytes.end() };
    }

    TempDir logs_;
    TempDir dir_;
};

} // namespace

TEST_F(LoggedFiles, WritesSeeksAndFlushes)
{
    auto path = dir_ / "values.txt";
    Win32File file;
    ASSERT_TRUE(file.open(path, Win32File::ReadWrite, Win32File::Creation::CreateAlways));
    ASSERT_TRUE(file.write("abcd", 4));
    // Three back from the end of "abcd" is offset 1, so the X replaces the "b". The next seek
    // returns to the end, where the "e" extends the file.
    ASSERT_TRUE(file.seek(-3, Win32File::Origin::End));
    ASSERT_TRUE(file.write("X", 1));
    ASSERT_TRUE(file.seek(0, Win32File::Origin::End));
    ASSERT_TRUE(file.write("e", 1));
    // The file is still open when its bytes are read back by path, so they must be flushed first.
    ASSERT_TRUE(file.flush());
    EXPECT_EQ(readBytes(path), (std::vector<unsigned char> { 'a', 'X', 'c', 'd', 'e' }));
    EXPECT_EQ(logText(), "");
}

TEST_F(LoggedFiles, FailuresAreLoggedWithPathAndErrorNumber)
{
    auto path = dir_ / "values.txt";
    Win32File file;
    ASSERT_TRUE(file.open(path, Win32File::Write, Win32File::Creation::CreateNew));
    // The file now exists, hence EEXIST. The failed open also closes the object, so the write
    // after it fails with EBADF, yet its log line still names the path.
    EXPECT_FALSE(file.open(path, Win32File::Write, Win32File::Creation::CreateNew));
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.write("a", 1));
    EXPECT_FALSE(file.open(dir_ / "missing" / "v.txt", Win32File::Read, Win32File::Creation::OpenExisting));
    std::string log = logText();
    EXPECT_NE(log.find("File open error " + path.string() + " " + std::to_string(EEXIST)), std::string::npos) << log;
    EXPECT_NE(log.find("File write error " + path.string() + " " + std::to_string(EBADF)), std::string::npos) << log;
    EXPECT_NE(log.find("/missing/v.txt " + std::to_string(ENOENT)), std::string::npos) << log;
}
