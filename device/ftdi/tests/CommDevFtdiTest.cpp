/*
 * Checks how a CommDevFtdi drives a bridge and keeps its status, with no USB hardware. A fake
 * driver hands out fake devices, and both write the calls they get into one Calls object that the
 * test owns. The tests then look at that log and the status: the order of set-up calls, an error
 * that blocks further calls, closing by the destructor, and failed opens and closes.
 */
#include "device/ftdi/CommDevFtdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/ftdi/FtdiStatus.h"

namespace {

// A bridge that records the calls it gets and fails those it is told to.
struct Calls {
    // Shared by reference, so the log can still be read after the device that wrote to it is
    // destroyed.
    std::vector<std::string> log;
    uint32_t failRead = FtOk;
    uint32_t failClose = FtOk;
};

class RecordingDevice : public FtdiDevice {
public:
    explicit RecordingDevice(Calls& calls) : calls_(calls) {}

    uint32_t close() override { return note("close", calls_.failClose); }
    uint32_t read(void*, uint32_t length, uint32_t& count) override
    {
        // A failing read reports no bytes; a good one claims the full length but leaves the buffer
        // untouched.
        count = calls_.failRead == FtOk ? length : 0;
        return note("read", calls_.failRead);
    }
    uint32_t write(const void*, uint32_t length, uint32_t& count) override
    {
        count = length;
        return note("write");
    }
    uint32_t setTimeouts(uint32_t readMs, uint32_t writeMs) override
    {
        return note("timeouts " + std::to_string(readMs) + " " + std::to_string(writeMs));
    }
    uint32_t setUsbParameters(uint32_t, uint32_t) override { return note("usb"); }
    uint32_t setLatencyTimer(uint8_t) override { return note("latency"); }
    uint32_t setBaudRate(uint32_t baud) override { return note("baud " + std::to_string(baud)); }
    uint32_t setDataCharacteristics(uint8_t bits, uint8_t stop, uint8_t parity) override
    {
        return note("data " + std::to_string(bits) + " " + std::to_string(stop) + " " + std::to_string(parity));
    }
    uint32_t purge(uint32_t) override { return note("purge"); }

private:
    // Every device operation ends here, and the call is logged whatever its result, so failing
    // ones show up too.
    uint32_t note(const std::string& call, uint32_t result = FtOk)
    {
        calls_.log.push_back(call);
        return result;
    }
    Calls& calls_;
};

class RecordingDriver : public FtdiDriver {
public:
    explicit RecordingDriver(Calls& calls) : calls_(calls) {}

    bool isLoaded() const override { return true; }
    uint32_t listDevices(std::vector<FtdiDeviceInfo>& devices) override
    {
        devices = {{"CS0001", "Calibrator"}};
        return FtOk;
    }
    uint32_t open(const std::string& key, OpenBy by, std::unique_ptr<FtdiDevice>& device) override
    {
        // Logged before the check, so refused opens are recorded too. Only the description
        // "Calibrator" matches; the serial number CS0001 from listDevices does not, so a
        // successful open also shows which kind of key the station uses.
        calls_.log.push_back("open " + key);
        if (by != OpenBy::Description || key != "Calibrator") {
            return FtDeviceNotFound;
        }
        device = std::make_unique<RecordingDevice>(calls_);
        return FtOk;
    }

private:
    Calls& calls_;
};

} // namespace

TEST(CommDevFtdi, OpensByDescriptionAndSetsUpInOrder)
{
    Calls calls;
    RecordingDriver driver(calls);
    {
        // The inner block ends the station's life before the log is compared; nothing in it calls
        // close, so the last entry comes from the destructor.
        CommDevFtdi station(driver);
        ASSERT_TRUE(station.open("Calibrator"));
        EXPECT_EQ(station.description(), "Calibrator");
        EXPECT_TRUE(station.SetTimeouts(100, 200));
        EXPECT_TRUE(station.SetDataCharacteristics(8, 0, 0));
        EXPECT_TRUE(station.SetBaudRate(9600));
        uint8_t bytes[4] = {};
        uint32_t count = 0;
        EXPECT_TRUE(station.write(bytes, 4, count));
        EXPECT_EQ(count, 4u);
        EXPECT_TRUE(station.isOk());
        EXPECT_EQ(station.statusText(), "FT_OK");
    }
    const std::vector<std::string> expected = {
        "open Calibrator", "timeouts 100 200", "data 8 0 0", "baud 9600", "write", "close"};
    EXPECT_EQ(calls.log, expected) << "the destructor closes the open device";
}

TEST(CommDevFtdi, FirstFailureSticksWithoutTouchingTheDevice)
{
    Calls calls;
    calls.failRead = FtIoError;
    RecordingDriver driver(calls);
    CommDevFtdi station(driver);
    ASSERT_TRUE(station.open("Calibrator"));

    uint8_t bytes[8];
    // Starts away from 0, so the check below proves that the failed read set the count.
    uint32_t count = 99;
    EXPECT_FALSE(station.read(bytes, 8, count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(station.isOk());
    EXPECT_EQ(station.status(), uint32_t(FtIoError));
    EXPECT_EQ(station.statusText(), "FT_IO_ERROR");

    // The three calls below must fail from the kept status alone; the log length shows whether one
    // of them reached the device.
    const size_t callsBefore = calls.log.size();
    EXPECT_FALSE(station.write(bytes, 8, count));
    EXPECT_FALSE(station.SetBaudRate(9600));
    EXPECT_FALSE(station.SetTimeouts(1, 1));
    EXPECT_EQ(calls.log.size(), callsBefore);

    // Still true with the read failure recorded, since the device's own close gives FtOk.
    EXPECT_TRUE(station.close()) << "closing reports the close itself";
    EXPECT_EQ(calls.log.back(), "close");
}

TEST(CommDevFtdi, UnopenedOrUnknownDeviceFails)
{
    Calls calls;
    RecordingDriver driver(calls);
    CommDevFtdi station(driver);
    uint8_t byte = 0;
    uint32_t count = 0;
    // No open came before, so the error is the station's own and no device is involved.
    EXPECT_FALSE(station.write(&byte, 1, count));
    EXPECT_EQ(station.statusText(), "FT_INVALID_HANDLE");

    CommDevFtdi other(driver);
    EXPECT_FALSE(other.open("Someone else"));
    EXPECT_EQ(other.status(), uint32_t(FtDeviceNotFound));
    EXPECT_TRUE(other.close() == false) << "the failed open's status stays";
}

TEST(CommDevFtdi, FailedCloseIsReported)
{
    Calls calls;
    calls.failClose = FtIoError;
    RecordingDriver driver(calls);
    CommDevFtdi station(driver);
    ASSERT_TRUE(station.open("Calibrator"));
    EXPECT_FALSE(station.close());
    EXPECT_EQ(station.statusText(), "FT_IO_ERROR");
    EXPECT_FALSE(station.close()) << "no handle left to close";
}
