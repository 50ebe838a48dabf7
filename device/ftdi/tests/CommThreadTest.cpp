/*
 * Checks the error record of CommThread against a scripted line, calling its I/O directly from the
 * test without starting the thread. Failures are switched on in the line, and the tests then read
 * errorOpen and lastErrorText to see which error was kept and whether the device's status text was
 * added.
 */
#include "device/ftdi/CommThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// A line whose reads and writes fail or fall short as told, with a status text for its faults.
class ScriptedDev : public CommDev {
public:
    bool failRead = false;
    bool failWrite = false;
    // The default accepts every length; a smaller value cuts a write short while the status stays
    // 0.
    uint32_t writeLimit = UINT32_MAX;
    std::string written;

    bool isOk() const override { return status_ == 0; }
    uint32_t status() const override { return status_; }
    std::string statusText() const override { return status_ == 0 ? "FT_OK" : "FT_IO_ERROR"; }
    bool open(const std::string&) override { return true; }
    bool close() override { return true; }
    bool read(void*, uint32_t length, uint32_t& count) override
    {
        if (failRead) {
            // 4 is FtIoError, in line with statusText. count is left untouched, so a zero seen by
            // the caller comes from CommThread.
            status_ = 4;
            return false;
        }
        count = length;
        return true;
    }
    bool write(const void* buffer, uint32_t length, uint32_t& count) override
    {
        if (failWrite) {
            status_ = 4;
            return false;
        }
        count = std::min(length, writeLimit);
        written.append(static_cast<const char*>(buffer), count);
        return true;
    }

private:
    uint32_t status_ = 0;
};

// The I/O operations are for the thread's kinds; this one exposes them.
class LineThread : public CommThread {
public:
    using CommThread::CommThread;
    using CommThread::read;
    using CommThread::writeAll;
    using CommThread::writeText;

protected:
    void run() override { }
};

} // namespace

TEST(CommThread, WritesTextWhole)
{
    ScriptedDev dev;
    LineThread thread(dev);
    thread.writeText("1;ok;");
    EXPECT_EQ(dev.written, "1;ok;");
    EXPECT_TRUE(thread.errorOpen());
    EXPECT_EQ(thread.lastErrorText(), L"");
}

TEST(CommThread, FailedReadCarriesTheDeviceStatusAndOnlyTheFirstErrorStays)
{
    ScriptedDev dev;
    dev.failRead = true;
    LineThread thread(dev);
    char buffer[4];
    uint32_t count = 7;
    thread.read(buffer, 4, count);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(thread.errorOpen());
    EXPECT_EQ(thread.lastErrorText(), L"Error read\nFT_IO_ERROR");

    // The write is set to fail as well now, yet the text must remain that of the read.
    dev.failWrite = true;
    thread.writeText("x;");
    EXPECT_EQ(thread.lastErrorText(), L"Error read\nFT_IO_ERROR");
}

TEST(CommThread, ShortWriteIsATimeoutWithoutDeviceFault)
{
    ScriptedDev dev;
    // Two of four bytes go out and the device still reports no fault, so the error text gets no
    // second line.
    dev.writeLimit = 2;
    LineThread thread(dev);
    thread.writeAll("abcd", 4);
    EXPECT_FALSE(thread.errorOpen());
    EXPECT_EQ(thread.lastErrorText(), L"Error write timeout");
}

TEST(CommThread, ErrorsFromTheOwnerUseTheSameRecord)
{
    ScriptedDev dev;
    LineThread thread(dev);
    thread.setError(L"Error set baud rate");
    thread.setError(L"Error open");
    EXPECT_EQ(thread.lastErrorText(), L"Error set baud rate");
}
