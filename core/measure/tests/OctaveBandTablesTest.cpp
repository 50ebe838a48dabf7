/*
 * Checks the stored filter coefficients by computing their frequency response instead of comparing
 * them with reference coefficients. gainDb evaluates one record at one frequency. The first test
 * uses it at the centre and both band edges for four resolutions; the second holds the one-band
 * and three-band records against the classOne limits, after breakpoint has moved each limit to the
 * width of the band. Frequencies are in Hz at a sampling rate of 65536.
 */
#include "core/measure/OctaveBandTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

constexpr double rate = 65536.0;

// A record is the centre frequency followed by five second-order sections of six coefficients,
// numerator before denominator, so the last section starts at index 1 + 6 * 4 = 25. The gain is
// the magnitude of the product of the section responses, taken on the unit circle.
double gainDb(const OctaveBandTables::Record& record, double frequency)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * frequency / rate);
    std::complex<double> h = 1.0;
    for (int s = 0; s < 5; ++s) {
        const double* t = record.data() + 1 + 6 * s;
        h *= (t[0] + t[1] * z1 + t[2] * z1 * z1) / (t[3] + t[4] * z1 + t[5] * z1 * z1);
    }
    return 20.0 * std::log10(std::abs(h));
}

// Relative-attenuation limits of class 1 fractional-octave filters at the octave filter's
// breakpoints G^x (G = 2); where the editions of the standard differ, the stricter value. The
// maximum beyond G^4 holds up to half the sampling rate.
struct Limit {
    double exponent; // x of G^x, above the mid-band frequency
    // Limits are attenuations in dB, so -0.3 permits a slight gain.
    double minimum;
    double maximum;
};
constexpr Limit classOne[] = {
    { 0.0, -0.3, 0.3 },
    { 1.0 / 8, -0.3, 0.4 },
    { 1.0 / 4, -0.3, 0.6 },
    { 3.0 / 8, -0.3, 1.3 },
    { 1.0 / 2, 2.0, 5.0 },
    { 1.0, 17.5, INFINITY },
    { 2.0, 42.0, INFINITY },
    { 3.0, 61.0, INFINITY },
    { 4.0, 70.0, INFINITY },
};

// The octave breakpoint G^x moved to a 1/b-octave filter, above (upper) or below the mid-band.
double breakpoint(double exponent, int bands, bool upper)
{
    const double octave = std::pow(2.0, exponent);
    // Scales the distance from the centre so that G^(1/2) lands on the filter's own band edge. For
    // three bands the factor is 0.1225 / 0.4142 = 0.2957 and exponent 1 gives 1.2957; for one band
    // the factor is 1 and G^x stays as it is.
    const double scaled = 1.0 + (std::pow(2.0, 1.0 / (2.0 * bands)) - 1.0) / (std::sqrt(2.0) - 1.0) * (octave - 1.0);
    return upper ? scaled : 1.0 / scaled;
}

} // namespace

TEST(OctaveBandTables, HoldTheBandPassesOfEveryResolution)
{
    const std::vector<std::vector<double>> centres = {
        { 16000 },
        { 12699.2, 16000, 20158.7 },
        { 11645.2, 12337.7, 13071.3, 13848.6, 14672.1, 15544.5, 16468.8, 17448.1, 18485.6, 19584.9, 20749.4, 21983.3 },
        { 11478.3, 11814.6, 12160.8, 12517.1, 12883.9, 13261.5, 13650.0, 14050.0, 14461.7, 14885.5, 15321.7, 15770.6,
            16232.7, 16708.4, 17198.0, 17701.9, 18220.6, 18754.5, 19304.1, 19869.7, 20452.0, 21051.2, 21668.1, 22303 },
    };
    int records = 0;
    for (const auto& expected : centres) {
        const int bands = static_cast<int>(expected.size());
        const auto table = OctaveBandTables::forBands(bands);
        ASSERT_EQ(table.size(), expected.size());
        for (int k = 0; k < bands; ++k, ++records) {
            const auto& record = table[k];
            EXPECT_EQ(record[0], expected[k]);
            for (int s = 0; s < 5; ++s) {
                const double* t = record.data() + 1 + 6 * s;
                // With b1 = 0 and b2 = -b0 a section has its zeros at 0 Hz and at half the
                // sampling rate, so it blocks both ends of the spectrum.
                EXPECT_EQ(t[1], 0.0);
                EXPECT_EQ(t[2], -t[0]);
                EXPECT_EQ(t[3], 1.0);
            }
            const double edge = std::pow(2.0, 1.0 / (2.0 * bands));
            EXPECT_NEAR(gainDb(record, record[0]), 0.0, 1e-6) << bands << " " << k;
            EXPECT_NEAR(gainDb(record, record[0] / edge), -3.0, 0.1) << bands << " " << k;
            EXPECT_NEAR(gainDb(record, record[0] * edge), -3.0, 0.1) << bands << " " << k;
        }
    }
    // 1 + 3 + 12 + 24 records, which also proves that no resolution was passed over.
    EXPECT_EQ(records, 40);
    EXPECT_TRUE(OctaveBandTables::forBands(2).empty());
}

TEST(OctaveBandTables, OctaveAndThirdOctaveBandsMeetClassOne)
{
    for (int bands : { 1, 3 }) {
        for (const auto& record : OctaveBandTables::forBands(bands)) {
            const double centre = record[0];
            for (const Limit& limit : classOne) {
                for (bool upper : { true, false }) {
                    const double f = centre * breakpoint(limit.exponent, bands, upper);
                    // A sampled filter's response mirrors at half the rate: for the octave band at
                    // 16000 Hz the upper G^2 point is 64000 Hz, where gainDb would return the gain
                    // at 1536 Hz.
                    if (f >= rate / 2) {
                        continue;
                    }
                    const double attenuation = -gainDb(record, f);
                    EXPECT_GE(attenuation, limit.minimum) << bands << " bands, " << centre << " Hz at " << f;
                    EXPECT_LE(attenuation, limit.maximum) << bands << " bands, " << centre << " Hz at " << f;
                }
            }
            // Far out the attenuation stays at least that of G^4.
            for (double f = centre * breakpoint(4.0, bands, true); f < rate / 2; f *= 1.01) {
                EXPECT_GE(-gainDb(record, f), 70.0) << centre << " at " << f;
            }
            for (double f = centre * breakpoint(4.0, bands, false); f > 1.0; f /= 1.05) {
                EXPECT_GE(-gainDb(record, f), 70.0) << centre << " at " << f;
            }
        }
    }
}
