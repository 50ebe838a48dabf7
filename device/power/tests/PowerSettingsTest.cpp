/*
 * Checks the display requests against a scheme that records its calls and returns a chosen result.
 * PowerSettings is one object for the whole process, so the test begins and ends with init, which
 * drops whatever scheme is bound.
 */
#include "device/power/PowerSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/LogCapture.h"

namespace {

class RecordingScheme : public DisplayPowerScheme {
public:
    RecordingScheme(std::vector<std::string>& calls, int32_t result) : calls_(calls), result_(result) {}
    int32_t writeAcValueIndex(uint32_t value) override { return record("ac " + std::to_string(value)); }
    int32_t writeDcValueIndex(uint32_t value) override { return record("dc " + std::to_string(value)); }
    int32_t setActive() override { return record("active"); }

private:
    int32_t record(std::string call)
    {
        calls_.push_back(std::move(call));
        return result_;
    }
    // Refers to the test's own list, which therefore stays readable after the scheme is destroyed
    // and has to outlive it.
    std::vector<std::string>& calls_;
    int32_t result_;
};

} // namespace

TEST(PowerSettings, RequestsReachABoundSchemeOnly)
{
    testing_support::LogCapture log;
    PowerSettings& settings = PowerSettings::instance();
    EXPECT_TRUE(settings.init());
    EXPECT_TRUE(log.contains("Initializing power management"));
    settings.forMeasurement(); // nothing bound: no effect

    std::vector<std::string> calls;
    settings.bind(std::make_unique<RecordingScheme>(calls, 0));
    settings.forMeasurement();
    settings.forIdle();
    // Each request writes both values before it activates the scheme.
    EXPECT_EQ(calls, (std::vector<std::string> { "ac 0", "dc 0", "active", "ac 1", "dc 1", "active" }));
    EXPECT_FALSE(log.contains("ERROR"));

    // Every failing step is logged, and the later ones are still tried.
    calls.clear();
    // Replaces the succeeding scheme; a result other than 0 counts as an error, so 5 makes all
    // three steps fail.
    settings.bind(std::make_unique<RecordingScheme>(calls, 5));
    settings.forIdle();
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_TRUE(log.contains("PowerWriteACValueIndex ERROR"));
    EXPECT_TRUE(log.contains("PowerWriteDCValueIndex ERROR"));
    EXPECT_TRUE(log.contains("PowerSetActiveScheme ERROR"));

    // A new start forgets the scheme.
    settings.init();
    calls.clear();
    settings.forIdle();
    EXPECT_TRUE(calls.empty());
}
