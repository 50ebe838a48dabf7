/*
 * Checks the status names and the run-time loading of the USB bridge library. The load tests use
 * local FtdiLibrary objects rather than the shared instance, and cover a missing file, a file
 * without the needed functions, and the installed library if there is one.
 */
#include "device/ftdi/FtdiLibrary.h"

#include <gtest/gtest.h>

#include "device/ftdi/CommDevFtdi.h"
#include "device/ftdi/FtdiStatus.h"

TEST(FtdiStatus, NamesInDriverOrder)
{
    EXPECT_EQ(ftdiStatusName(FtOk), "FT_OK");
    EXPECT_EQ(ftdiStatusName(FtDeviceNotFound), "FT_DEVICE_NOT_FOUND");
    EXPECT_EQ(ftdiStatusName(FtIoError), "FT_IO_ERROR");
    EXPECT_EQ(ftdiStatusName(FtOtherError), "FT_OTHER_ERROR");
    EXPECT_EQ(ftdiStatusName(19), "FT_DEVICE_LIST_NOT_READY");
    EXPECT_EQ(ftdiStatusName(20), "Unknown ftdi status");
    EXPECT_EQ(ftdiStatusName(0xFFFFFFFF), "Unknown ftdi status");
}

TEST(FtdiLibrary, MissingLibraryLeavesNoUnitAndTellsWhy)
{
    FtdiLibrary library;
    library.Load("libftdi1-not-installed.so.2");
    EXPECT_FALSE(library.isLoaded());
    EXPECT_NE(library.loadFailure().find("libftdi1-not-installed.so.2"), std::string::npos) << library.loadFailure();

    // The stale entry shows that the list is cleared even when the call fails.
    std::vector<FtdiDeviceInfo> devices{{"stale", "stale"}};
    EXPECT_NE(library.listDevices(devices), FtOk);
    EXPECT_TRUE(devices.empty());

    std::unique_ptr<FtdiDevice> device;
    EXPECT_EQ(library.open("FT123456", FtdiDriver::OpenBy::SerialNumber, device), FtDeviceNotFound);
    EXPECT_EQ(device, nullptr);

    CommDevFtdi station(library);
    EXPECT_FALSE(station.open("Calibrator"));
    EXPECT_EQ(station.statusText(), "FT_DEVICE_NOT_FOUND");
}

TEST(FtdiLibrary, LibraryWithoutTheFunctionsIsUnloadedAgain)
{
    FtdiLibrary library;
    // The C math library opens without error but has no ftdi functions, so loading fails at the
    // first name looked up, ftdi_new.
    library.Load("libm.so.6");
    EXPECT_FALSE(library.isLoaded());
    EXPECT_NE(library.loadFailure().find("ftdi_new"), std::string::npos) << library.loadFailure();
}

TEST(FtdiLibrary, InstalledLibraryLoadsAndFindsNoAbsentUnit)
{
    FtdiLibrary library;
    library.Load();
    // Without the library installed the test is skipped, not failed, so the rest runs only where
    // it exists.
    if (!library.isLoaded()) {
        GTEST_SKIP() << "no USB bridge library here: " << library.loadFailure();
    }
    EXPECT_TRUE(library.loadFailure().empty());
    std::unique_ptr<FtdiDevice> device;
    EXPECT_NE(library.open("no unit has this serial", FtdiDriver::OpenBy::SerialNumber, device), FtOk);
    EXPECT_EQ(device, nullptr);

    library.Unload();
    EXPECT_FALSE(library.isLoaded());
    library.Load("libftdi1-not-installed.so.2");
    EXPECT_FALSE(library.isLoaded()) << "a failed load leaves nothing of the earlier one";
}

TEST(FtdiLibrary, OneLibraryPerProcess)
{
    EXPECT_EQ(&FtdiLibrary::instance(), &FtdiLibrary::instance());
}
