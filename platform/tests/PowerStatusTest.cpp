/*
 * Builds a fake power supply folder in a temporary directory and reads it back through
 * readPowerStatus. Each writeSupply call overwrites the files of one supply, so the later steps
 * change BAT0 while the mains and BAT1 entries stay. Without a battery the percentage is 100.
 */
#include "platform/PowerStatus.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/TempDir.h"

namespace {

// A null capacity leaves that file out, as for the mains entry.
void writeSupply(const std::filesystem::path& folder, const char* type, const char* capacity, const char* status)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "type") << type << "\n";
    if (capacity != nullptr) {
        std::ofstream(folder / "capacity") << capacity << "\n";
    }
    std::ofstream(folder / "status") << status << "\n";
}

} // namespace

TEST(PowerStatus, ReadsTheFirstBattery)
{
    testing_support::TempDir dir;
    EXPECT_FALSE(platform::readPowerStatus(dir / "missing").hasBattery);
    EXPECT_EQ(platform::readPowerStatus(dir / "missing").percent, 100);

    writeSupply(dir / "AC", "Mains", nullptr, "");
    writeSupply(dir / "BAT1", "Battery", "90", "Full");
    // BAT0 is created after BAT1 and must still win, so 6 rather than 90 is expected.
    writeSupply(dir / "BAT0", "Battery", "6", "Charging");
    const platform::PowerStatus status = platform::readPowerStatus(dir.path());
    EXPECT_TRUE(status.hasBattery);
    EXPECT_EQ(status.percent, 6);
    EXPECT_TRUE(status.charging);

    // A charge the kernel cannot tell counts as full, as one above 100 does.
    writeSupply(dir / "BAT0", "Battery", "unknown", "Discharging");
    EXPECT_EQ(platform::readPowerStatus(dir.path()).percent, 100);
    EXPECT_FALSE(platform::readPowerStatus(dir.path()).charging);
    writeSupply(dir / "BAT0", "Battery", "130", "Discharging");
    EXPECT_EQ(platform::readPowerStatus(dir.path()).percent, 100);
}
