#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace k6100 {

// What an error says about the limit that was violated. Frequencies get their own kind so the
// message can show them in the user's frequency unit.
class ErrorDetail {
public:
    virtual ~ErrorDetail() = default;
};

class ErrorDetailLimitInt : public ErrorDetail {
public:
    using ValueType = int32_t;
    explicit ErrorDetailLimitInt(int32_t limit)
        : limit(limit)
    {
    }
    int32_t limit;
};

class ErrorDetailLimitDouble : public ErrorDetail {
public:
    using ValueType = double;
    explicit ErrorDetailLimitDouble(double limit)
        : limit(limit)
    {
    }
    double limit;
};

// A limit in Hz.
class ErrorDetailLimitFreq : public ErrorDetail {
public:
    using ValueType = double;
    explicit ErrorDetailLimitFreq(double limit)
        : limit(limit)
    {
    }
    double limit;
};

enum ErrorCode : int32_t {
    NotInList = 1, // no detail
    AtOrAboveHigh = 2, // the upper limit
    AboveHigh = 3, // the upper limit
    AtOrBelowLow = 4, // the lower limit
    BelowLow = 5, // the lower limit
    Forbidden = 6, // the forbidden value
};

// One violation: the parameter as the caller named it, what was violated, and the limit.
class Error {
public:
    Error(uint32_t parameter, int32_t code, std::unique_ptr<ErrorDetail> detail)
        : parameter(parameter)
        , code(code)
        , detail(std::move(detail))
    {
    }
    virtual ~Error() = default;

    uint32_t parameter;
    int32_t code;
    std::unique_ptr<ErrorDetail> detail;
};

// The caller owns and empties the list; checks only append.
using ErrorList = std::vector<std::unique_ptr<Error>>;

} // namespace k6100
