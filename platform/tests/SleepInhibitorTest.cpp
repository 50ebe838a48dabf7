#include "platform/SleepInhibitor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Machines without a login manager (containers, build servers) run the program all the same.
TEST(SleepInhibitor, NoLockWithoutALoginManager)
{
    const char* saved = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    const std::string previous = saved != nullptr ? saved : "";
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/orv-test-bus", 1);
    EXPECT_EQ(platform::SleepInhibitor::take("sleep:idle", "test"), nullptr);
    if (saved != nullptr) {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", previous.c_str(), 1);
    } else {
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }
}
