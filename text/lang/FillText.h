#pragma once

#include "core/util/Printf.h"
#include "text/lang/LocalizedText.h"

#include <string>
#include <string_view>

// A language text used as a printf format. The language manager refuses a translation of a format
// whose conversions differ from its English text's, so the values that fit the English text fit
// every language. Pass language texts among the values with .str().
template <typename... Args> std::wstring fillText(const LocalizedText& format, const Args&... args)
{
    return printfText(std::wstring_view(format.str()), args...);
}
