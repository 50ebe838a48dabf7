/*
 * Turns interface error codes into exceptions, so callers can chain stream calls and test the
 * stream once at the end.
 */
#include "module/wex/model/WexException.h"

#include <utility>

#include "core/stream/Stream.h"

namespace wex {

Exception::Exception(int32_t code, std::string text, std::string sourceName, int32_t line)
    : code_(code), text_(std::move(text)), sourceName_(std::move(sourceName)), line_(line)
{
}

void fail(int32_t code, int32_t line)
{
    throw Exception(code, {}, projectSourceName, line);
}

void checkStream(const k6200::Stream& stream, int32_t line)
{
    // The code stays set after the first failure, so one check covers all calls before it.
    if (stream.error() != InterfaceError::NoError) {
        fail(stream.error(), line);
    }
}

} // namespace wex
