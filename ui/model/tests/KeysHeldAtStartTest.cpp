/*
 * Checks that the instrument keys held at start are logged in a fixed order, whatever order they
 * are passed in.
 */
#include "ui/model/KeysHeldAtStart.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include "testing/LogCapture.h"

TEST(KeysHeldAtStart, EachHeldInstrumentKeyIsLoggedInTheKeysOrder)
{
    testing_support::LogCapture log;
    // Unordered, with keys the instrument does not have (F4, A) in between.
    logKeysHeldAtStart({ KEY_TAB, KEY_A, KEY_F10, KEY_ESC, KEY_F4, KEY_UP, KEY_F2, KEY_ENTER });
    const std::string text = log.text();
    size_t at = 0;
    for (const std::string line : { "F2 pressed", "F10 pressed", "Up pressed", "Enter pressed", "Escape pressed",
             "Tab pressed" }) {
        // Searching on from the end of the previous match makes a line that comes too early count
        // as missing. After the loop, at lies behind the last expected line.
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in order in\n" << text;
        at = found + line.size();
    }
    EXPECT_EQ(text.find("F4"), std::string::npos);
    EXPECT_EQ(text.find(" pressed", at), std::string::npos) << "no other key";
}
