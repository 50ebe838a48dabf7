#pragma once

// Typed limits on parameter values. A check that fails appends one Error with the violated
// limit (as detail kind D) to the caller's list and returns false; it never throws. Floating
// values that are not numbers fail the lower bound, so a NaN never passes a range.

#include <cstdint>
#include <memory>

#include "core/limits/Error.h"
#include "core/limits/ValueList.h"

namespace k6100 {

template <typename T> class Limits {
public:
    virtual ~Limits() = default;
    virtual bool check(uint32_t parameter, T value, ErrorList& errors) const = 0;
};

namespace detail {

template <typename D, typename T> bool appendError(uint32_t parameter, int32_t code, T limit, ErrorList& errors)
{
    errors.push_back(
        std::make_unique<Error>(parameter, code, std::make_unique<D>(static_cast<typename D::ValueType>(limit))));
    return false;
}

} // namespace detail

// low <= v <= high.
template <typename T, typename D> class LimitsLowEqHighEq : public Limits<T> {
public:
    constexpr LimitsLowEqHighEq(T low, T high)
        : low(low)
        , high(high)
    {
    }

    bool check(uint32_t parameter, T value, ErrorList& errors) const override
    {
        if (!(value >= low)) {
            return detail::appendError<D>(parameter, BelowLow, low, errors);
        }
        if (value > high) {
            return detail::appendError<D>(parameter, AboveHigh, high, errors);
        }
        return true;
    }

    T low;
    T high;
};

// low < v <= high.
template <typename T, typename D> class LimitsLowHighEq : public Limits<T> {
public:
    constexpr LimitsLowHighEq(T low, T high)
        : low(low)
        , high(high)
    {
    }

    bool check(uint32_t parameter, T value, ErrorList& errors) const override
    {
        if (!(value > low)) {
            return detail::appendError<D>(parameter, AtOrBelowLow, low, errors);
        }
        if (value > high) {
            return detail::appendError<D>(parameter, AboveHigh, high, errors);
        }
        return true;
    }

    T low;
    T high;
};

// low < v < high.
template <typename T, typename D> class LimitsLowHigh : public Limits<T> {
public:
    constexpr LimitsLowHigh(T low, T high)
        : low(low)
        , high(high)
    {
    }

    bool check(uint32_t parameter, T value, ErrorList& errors) const override
    {
        if (!(value > low)) {
            return detail::appendError<D>(parameter, AtOrBelowLow, low, errors);
        }
        if (value >= high) {
            return detail::appendError<D>(parameter, AtOrAboveHigh, high, errors);
        }
        return true;
    }

    T low;
    T high;
};

// Any value but the forbidden one.
template <typename T, typename D> class LimitsNoEq : public Limits<T> {
public:
    constexpr explicit LimitsNoEq(T forbidden)
        : forbidden(forbidden)
    {
    }

    bool check(uint32_t parameter, T value, ErrorList& errors) const override
    {
        if (value == forbidden) {
            return detail::appendError<D>(parameter, Forbidden, forbidden, errors);
        }
        return true;
    }

    T forbidden;
};

// One of the listed values.
template <typename T> class LimitsValues : public Limits<T> {
public:
    constexpr explicit LimitsValues(ValueList<T> values)
        : values(values)
    {
    }

    bool check(uint32_t parameter, T value, ErrorList& errors) const override
    {
        if (!values.contains(value)) {
            errors.push_back(std::make_unique<Error>(parameter, NotInList, nullptr));
            return false;
        }
        return true;
    }

    ValueList<T> values;
};

// 0 (the setting is off), or within [low, high].
template <typename T, typename D> class LimitsLowEqHighEqWithZero : public LimitsLowEqHighEq<T, D> {
public:
    constexpr LimitsLowEqHighEqWithZero(T low, T high)
        : LimitsLowEqHighEq<T, D>(low, high)
    {
    }

    bool check(uint32_t parameter, T value, ErrorList& errors) const override
    {
        return value == T {} || LimitsLowEqHighEq<T, D>::check(parameter, value, errors);
    }
};

// The exempt value (often the no-value marker), or within [low, high].
template <typename T, typename D> class LimitsLowEqHighEqWithValue : public LimitsLowEqHighEq<T, D> {
public:
    constexpr LimitsLowEqHighEqWithValue(T low, T high, T exempt)
        : LimitsLowEqHighEq<T, D>(low, high)
        , exempt(exempt)
    {
    }

    bool check(uint32_t parameter, T value, ErrorList& errors) const override
    {
        return value == exempt || LimitsLowEqHighEq<T, D>::check(parameter, value, errors);
    }

    T exempt;
};

} // namespace k6100
