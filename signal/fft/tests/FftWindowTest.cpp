/*
 * Checks window shapes through the products they leave in a block, both into a second array and in
 * place, and a fade-in through the samples it scales. A window object holds one set of
 * coefficients that each setter replaces, and it touches the data only when the block length
 * matches. The fade remembers its position between calls, so its blocks are fed in stream order.
 */
#include "signal/fft/FftWindow.h"
#include "signal/fft/HannFadeIn.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FftWindow, ShapesMultiplyTheBlock)
{
    struct Case {
        const char* name;
        void (*set)(FftWindow&);
        // The coefficients themselves; their number is also the block length.
        std::vector<double> expected;
    };
    // Hann is 1 - cos(2 pi i / (n - 1)), so sample 1 of 4 gives 1 - cos(120 deg) = 1.5. The
    // rectangle with 2 and 3 is 1 from sample 2 to sample 5 inclusive. The exponential is 0.5^(i -
    // start), which begins at 0.5^2 = 0.25 for start -2, and is 0 before a positive start.
    const std::vector<Case> cases = {
        { "hann 4", [](FftWindow& w) { w.setHann(4); }, { 0, 1.5, 1.5, 0 } },
        { "transient", [](FftWindow& w) { w.setRectangle(10, 2, 3); }, { 0, 0, 1, 1, 1, 1, 0, 0, 0, 0 } },
        { "exponential before start", [](FftWindow& w) { w.setExponential(3, -2, 0.5); }, { 0.25, 0.125, 0.0625 } },
        { "exponential from 1", [](FftWindow& w) { w.setExponential(4, 1, 0.5); }, { 0, 1, 0.5, 0.25 } },
    };
    for (const Case& c : cases) {
        FftWindow window;
        c.set(window);
        const int n = static_cast<int>(c.expected.size());
        ASSERT_EQ(window.count(), n) << c.name;
        std::vector<double> in(n, 2.0);
        // A sample skipped instead of multiplied by 0 would still read -1.
        std::vector<double> out(n, -1.0);
        window.apply(in.data(), out.data(), n);
        std::vector<double> inPlace(n, 2.0);
        window.applyInPlace(inPlace.data(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_DOUBLE_EQ(out[i], 2.0 * c.expected[i]) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(inPlace[i], 2.0 * c.expected[i]) << c.name << " " << i;
        }
    }
}

TEST(FftWindow, NoWindowCopiesAndAWrongLengthLeavesTheOutput)
{
    const std::vector<double> in = { 1, 2, 3, 4 };
    std::vector<double> out(4, 0.0);
    FftWindow window;
    window.apply(in.data(), out.data(), 4);
    EXPECT_EQ(out, in);

    window.setHann(8);
    window.setNone();
    // Cleared so that the copy from the first call cannot satisfy the check.
    out.assign(4, 0.0);
    window.apply(in.data(), out.data(), 4);
    EXPECT_EQ(out, in) << "setNone drops the coefficients";

    // Five coefficients do not fit a block of 4: apply writes nothing and applyInPlace changes
    // nothing.
    window.setHann(5);
    out.assign(4, -1.0);
    window.apply(in.data(), out.data(), 4);
    EXPECT_EQ(out, std::vector<double>(4, -1.0));
    std::vector<double> x = in;
    window.applyInPlace(x.data(), 4);
    EXPECT_EQ(x, in);

    // A smaller window reuses the array; a larger one grows it.
    window.setHann(3);
    EXPECT_EQ(window.count(), 3);
    window.setHann(16);
    EXPECT_EQ(window.count(), 16);
    EXPECT_DOUBLE_EQ(window.coefficients()[15], 0.0);
}

TEST(HannFadeIn, RisesOverNSamplesThenPassesUnchanged)
{
    HannFadeIn fade;
    fade.init(3);
    // 0.5 (1 - cos(2 pi i / 5)) for i = 0, 1, 2; the window of length 6 peaks between 2 and 3.
    std::vector<double> first(2, 1.0);
    fade.apply(first.data(), 2);
    EXPECT_DOUBLE_EQ(first[0], 0.0);
    EXPECT_NEAR(first[1], 0.3454915028125263, 1e-15);

    // This block starts at fade sample 2, whose factor is 0.5 (1 - cos(144 deg)) = 0.9045; a fade
    // that restarted per block would give 0 here.
    std::vector<double> second(3, 4.0);
    fade.apply(second.data(), 3);
    EXPECT_NEAR(second[0], 4.0 * 0.9045084971874737, 1e-14);
    EXPECT_EQ(second[1], 4.0) << "sample n and later are unchanged";
    EXPECT_EQ(second[2], 4.0);
    EXPECT_TRUE(fade.done());

    std::vector<double> later(2, 5.0);
    fade.apply(later.data(), 2);
    EXPECT_EQ(later, std::vector<double>(2, 5.0));
}
