/*
 * A device folder with an unusable event0 file, or no folder at all, gives an empty key list.
 */
#include "platform/HeldKeys.h"

#include <gtest/gtest.h>

#include "testing/TempDir.h"

TEST(HeldKeys, NoReadableInputDeviceHoldsNoKey)
{
    testing_support::TempDir devices;
    testing_support::writeBytes(devices / "event0", { 1, 2, 3 });
    EXPECT_TRUE(platform::heldKeyCodes(devices.path()).empty());
    EXPECT_TRUE(platform::heldKeyCodes(devices / "missing").empty());
}
