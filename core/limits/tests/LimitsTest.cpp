/*
 * Runs the limit classes over tables of values and compares what they report with what is
 * expected. A row holds a ready-made check, bound to its limits and value by checking, with the
 * error code, detail kind and limit it should give. The test loop passes a fresh error list to the
 * row's check, then kindOf and limitOf take the resulting detail apart. A last test keeps one list
 * across several checks to show that they add to it.
 */
#include "core/limits/Limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/util/NoValue.h"
#include "core/util/OrdersParam.h"

using namespace k6100;

namespace {

// The detail class an error carried, as a value that can stand in a table and be compared. None
// stands for a null detail.
enum class Kind { None, Int, Double, Freq };

// One table row. kind and limit are compared only in the range table; the value-list test wants a
// null detail instead.
struct Case {
    std::string name;
    std::function<bool(uint32_t, ErrorList&)> check;
    // The error codes start at 1, which leaves 0 free to mean that no error is expected.
    int32_t code; // 0: passes
    Kind kind;
    double limit;
};

// The three detail classes are siblings, so at most one cast succeeds and the order of the tests
// does not matter. A detail of some other class would give None, the same as no detail.
Kind kindOf(const ErrorDetail* detail)
{
    if (detail == nullptr) {
        return Kind::None;
    }
    if (dynamic_cast<const ErrorDetailLimitInt*>(detail) != nullptr) {
        return Kind::Int;
    }
    if (dynamic_cast<const ErrorDetailLimitFreq*>(detail) != nullptr) {
        return Kind::Freq;
    }
    return dynamic_cast<const ErrorDetailLimitDouble*>(detail) != nullptr ? Kind::Double : Kind::None;
}

// Needs a detail: the range test calls it only for errors that carry a limit. An int limit is
// widened to double, which is exact, so one expected column serves all kinds.
double limitOf(const ErrorDetail* detail)
{
    if (auto* i = dynamic_cast<const ErrorDetailLimitInt*>(detail)) {
        return i->limit;
    }
    if (auto* f = dynamic_cast<const ErrorDetailLimitFreq*>(detail)) {
        return f->limit;
    }
    // The reference form of the cast throws std::bad_cast for an unknown detail class, so a new
    // class must be added here as well as in kindOf.
    return dynamic_cast<const ErrorDetailLimitDouble&>(*detail).limit;
}

// Hides the value type, so that rows for uint8_t, int, float, double and OrdersParam fit in one
// table. The limits are held by reference and must outlive the returned function; the value is
// copied.
template <typename L, typename T> std::function<bool(uint32_t, ErrorList&)> checking(const L& limits, T value)
{
    return [&limits, value](uint32_t parameter, ErrorList& errors) { return limits.check(parameter, value, errors); };
}

// NaN compares false with everything. The range checks test the lower bound as !(value >= low) or
// !(value > low), so NaN is reported there, with the lower limit as detail.
const float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// These stay at namespace scope because the functions made by checking refer to them.
const LimitsLowEqHighEq<uint8_t, ErrorDetailLimitInt> byteRange(0, 2);
const LimitsLowEqHighEq<int, ErrorDetailLimitInt> intRange(-5, 5);
const LimitsLowEqHighEq<float, ErrorDetailLimitFreq> floatFreqRange(1.0f, 12800.0f);
const LimitsLowEqHighEq<float, ErrorDetailLimitDouble> floatRange(0.5f, 0.75f);
const LimitsLowEqHighEq<double, ErrorDetailLimitFreq> doubleFreqRange(0.5, 2000.0);
const LimitsLowHighEq<float, ErrorDetailLimitDouble> openLow(0.0f, 10.0f);
const LimitsLowHigh<double, ErrorDetailLimitDouble> openRange(0.0, 1000000.0);
// The forbidden value is compared with ==, under which -0.0f equals 0.0f. Both are refused, while
// a value as small as 1e-30f passes.
const LimitsNoEq<float, ErrorDetailLimitDouble> notZero(0.0f);
// Zero passes before the range is looked at. 0.25 lies between zero and the lower bound and fails
// with 0.5 as the limit.
const LimitsLowEqHighEqWithZero<double, ErrorDetailLimitFreq> offOrRange(0.5, 2000.0);
// The exempt value is accepted by equality first; other values go through the range test, so 361
// reports 360.
const LimitsLowEqHighEqWithValue<float, ErrorDetailLimitDouble> phaseOrNone(-180.0f, 360.0f, kNoValueFloat);

} // namespace

TEST(Limits, RangeChecksAsATable)
{
    // The rows sit on and just beyond the bounds, where the closed and open forms differ: 10
    // passes (0,10], but 1000000 fails (0,1000000) with AtOrAboveHigh.
    const Case cases[] = {
        { "byte 2 in [0,2]", checking(byteRange, uint8_t { 2 }), 0, Kind::None, 0 },
        { "byte 0 in [0,2]", checking(byteRange, uint8_t { 0 }), 0, Kind::None, 0 },
        { "byte 3 above [0,2]", checking(byteRange, uint8_t { 3 }), AboveHigh, Kind::Int, 2 },
        { "int -6 below [-5,5]", checking(intRange, -6), BelowLow, Kind::Int, -5 },
        { "int 6 above [-5,5]", checking(intRange, 6), AboveHigh, Kind::Int, 5 },
        { "float 0.9 below [1,12800] Hz", checking(floatFreqRange, 0.9f), BelowLow, Kind::Freq, 1 },
        { "float 12800 in [1,12800] Hz", checking(floatFreqRange, 12800.0f), 0, Kind::None, 0 },
        { "float NaN in [1,12800] Hz", checking(floatFreqRange, kFloatNaN), BelowLow, Kind::Freq, 1 },
        { "float 0.8 above [0.5,0.75]", checking(floatRange, 0.8f), AboveHigh, Kind::Double, 0.75 },
        { "double 2000.5 above [0.5,2000] Hz", checking(doubleFreqRange, 2000.5), AboveHigh, Kind::Freq, 2000 },
        { "float 0 at (0,10]", checking(openLow, 0.0f), AtOrBelowLow, Kind::Double, 0 },
        { "float 10 in (0,10]", checking(openLow, 10.0f), 0, Kind::None, 0 },
        { "float 10.5 above (0,10]", checking(openLow, 10.5f), AboveHigh, Kind::Double, 10 },
        { "float NaN in (0,10]", checking(openLow, kFloatNaN), AtOrBelowLow, Kind::Double, 0 },
        { "double 1000000 at (0,1000000)", checking(openRange, 1000000.0), AtOrAboveHigh, Kind::Double, 1000000 },
        { "double -1 below (0,1000000)", checking(openRange, -1.0), AtOrBelowLow, Kind::Double, 0 },
        { "double NaN in (0,1000000)", checking(openRange, kNaN), AtOrBelowLow, Kind::Double, 0 },
        { "double 999999.5 in (0,1000000)", checking(openRange, 999999.5), 0, Kind::None, 0 },
        { "float 0 forbidden", checking(notZero, 0.0f), Forbidden, Kind::Double, 0 },
        { "float -0 forbidden", checking(notZero, -0.0f), Forbidden, Kind::Double, 0 },
        { "float 1e-30 allowed", checking(notZero, 1e-30f), 0, Kind::None, 0 },
        { "double 0 off", checking(offOrRange, 0.0), 0, Kind::None, 0 },
        { "double 0.25 below [0.5,2000] with 0", checking(offOrRange, 0.25), BelowLow, Kind::Freq, 0.5 },
        { "double 3000 above [0.5,2000] with 0", checking(offOrRange, 3000.0), AboveHigh, Kind::Freq, 2000 },
        { "float no-value exempt", checking(phaseOrNone, kNoValueFloat), 0, Kind::None, 0 },
        { "float 361 above [-180,360]", checking(phaseOrNone, 361.0f), AboveHigh, Kind::Double, 360 },
        { "float -181 below [-180,360]", checking(phaseOrNone, -181.0f), BelowLow, Kind::Double, -180 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list per row, so that the size test below counts this row's errors alone.
        ErrorList errors;
        // 42 means nothing to the check; it has to come back unchanged in the error.
        bool passed = c.check(42, errors);
        EXPECT_EQ(passed, c.code == 0);
        if (c.code == 0) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        // An assertion that ends the test, because the lines below index the first error.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0]->parameter, 42u);
        EXPECT_EQ(errors[0]->code, c.code);
        EXPECT_EQ(kindOf(errors[0]->detail.get()), c.kind);
        EXPECT_DOUBLE_EQ(limitOf(errors[0]->detail.get()), c.limit);
    }
}

TEST(Limits, ValueLists)
{
    // ValueList keeps a pointer and a count, not a copy, so these arrays have to live as long as
    // the lists built on them.
    static const float rates[] = { 1.28f, 2.56f };
    static const int counts[] = { 256, 512, 1024 };
    // Neither entry is { 0, 10 }, though both of its numbers occur in the list, so a match must
    // cover the whole pair.
    static const OrdersParam orders[] = { { 0, 5 }, { 1, 10 } };
    const LimitsValues<float> rateList(rates);
    const LimitsValues<int> countList(counts);
    const LimitsValues<OrdersParam> orderList(orders);
    // The default list has a null pointer and count 0. contains tests the pointer first, so it
    // refuses all values, 0 included.
    const LimitsValues<int> emptyList(ValueList<int> {});

    // nextafter gives the very next float above 2.56f. It is refused because membership is exact
    // equality without tolerance.
    const Case cases[] = {
        { "float in list", checking(rateList, 2.56f), 0, Kind::None, 0 },
        { "float near but not in list", checking(rateList, std::nextafter(2.56f, 3.0f)), NotInList, Kind::None, 0 },
        { "int in list", checking(countList, 1024), 0, Kind::None, 0 },
        { "int not in list", checking(countList, 768), NotInList, Kind::None, 0 },
        { "orders in list", checking(orderList, OrdersParam { 1, 10 }), 0, Kind::None, 0 },
        { "orders differing in one value", checking(orderList, OrdersParam { 0, 10 }), NotInList, Kind::None, 0 },
        { "empty list, 0", checking(emptyList, 0), NotInList, Kind::None, 0 },
        { "empty list, 256", checking(emptyList, 256), NotInList, Kind::None, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorList errors;
        EXPECT_EQ(c.check(7, errors), c.code == 0);
        ASSERT_EQ(errors.size(), c.code == 0 ? 0u : 1u);
        if (c.code != 0) {
            EXPECT_EQ(errors[0]->parameter, 7u);
            EXPECT_EQ(errors[0]->code, NotInList);
            // A list has no single limit to report, so the detail stays null.
            EXPECT_EQ(errors[0]->detail, nullptr);
        }
    }
    EXPECT_FALSE(ValueList<int> {}.contains(0));
}

TEST(Limits, ChecksOnlyAppend)
{
    ErrorList errors;
    // Calls through the base class, so that the virtual check is the one used.
    const Limits<double>& limits = openRange;
    EXPECT_FALSE(limits.check(1, -1.0, errors));
    EXPECT_TRUE(limits.check(2, 5.0, errors));
    EXPECT_FALSE(limits.check(3, 2e6, errors));
    // The passing check of 5.0 adds nothing, so parameters 1 and 3 end up next to each other, in
    // the order of the calls.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0]->parameter, 1u);
    EXPECT_EQ(errors[0]->code, AtOrBelowLow);
    EXPECT_EQ(errors[1]->parameter, 3u);
    EXPECT_EQ(errors[1]->code, AtOrAboveHigh);
}
