/*
 * Checks lookups in a table of band and rate steps, by requested band or by rate. A request
 * between two steps takes the higher one, so 30 gives band 50 at rate 128. A request above the
 * last step fails but still delivers that step.
 */
#include "core/util/BandTable.h"

#include <gtest/gtest.h>

TEST(BandTable, FindsTheFirstStepNotBelowTheRequest)
{
    const struct {
        double request;
        bool found;
        int32_t band, rate;
    } cases[] = {
        { 0, true, 25, 64 },
        { 25, true, 25, 64 },
        { 30, true, 50, 128 },
        { 400, true, 400, 1024 },
        { 401, true, 800, 2048 },
        { 3200, true, 3200, 8192 },
        { 3276800, true, 3276800, 8388608 },
        { 3276801, false, 3276800, 8388608 },
    };
    for (const auto& c : cases) {
        // -1 occurs nowhere in the expected results, so an output left unwritten shows up, even in
        // the failing case.
        int32_t band = -1;
        int32_t rate = -1;
        EXPECT_EQ(findBandStep(c.request, &band, &rate), c.found) << c.request;
        EXPECT_EQ(band, c.band) << c.request;
        EXPECT_EQ(rate, c.rate) << c.request;
        EXPECT_EQ(samplingRateForBand(c.request), c.rate) << c.request;
    }
}

TEST(BandTable, FindsByRate)
{
    int32_t band = -1;
    int32_t rate = -1;
    EXPECT_TRUE(findRateStep(1000, &band, &rate));
    EXPECT_EQ(band, 400);
    EXPECT_EQ(rate, 1024);
    // One above the last rate: the search fails yet writes the last band. Either output pointer
    // may be null.
    EXPECT_FALSE(findRateStep(8388609, &band, nullptr));
    EXPECT_EQ(band, 3276800);
    EXPECT_TRUE(findRateStep(64, nullptr, &rate));
    EXPECT_EQ(rate, 64);
}

TEST(BandTable, RateDivisorCodes)
{
    const std::pair<uint8_t, int32_t> cases[]
        = { { 0, 4 }, { 1, 8 }, { 2, 16 }, { 3, 32 }, { 4, 64 }, { 5, 4 }, { 255, 4 } };
    for (auto [code, divisor] : cases) {
        EXPECT_EQ(rateDivisorFromCode(code), divisor) << int(code);
    }
}
