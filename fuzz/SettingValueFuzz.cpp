// One value text of a settings file, byte by byte, given to every parser the settings readers use:
// the locale-free number readers and the stream readers of the profile sections. A value a parser
// takes must come back the same from the text the settings writers make of it.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <string>

#include "core/settings/IniStream.h"
#include "core/settings/IniValue.h"
#include "core/settings/NumberText.h"
#include "fuzz/FuzzTarget.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A value the stream reader takes (it throws when there is none) must read back from its text.
template <typename T> void streamRoundTrip(std::wstring_view text, T (*parse)(std::wstring_view), std::wstring (*write)(T))
{
    T value {};
    try {
        value = parse(text);
    } catch (const std::ios_base::failure&) {
        return;
    }
    try {
        if (parse(write(value)) == value) {
            return;
        }
    } catch (const std::ios_base::failure&) {
    }
    fail("a profile value does not read back");
}

void run(fuzz::Input input)
{
    const std::wstring text(input.begin(), input.end());

    if (const auto value = parseLeadingInt(text); value && parseLeadingInt(iniIntText(*value)) != value) {
        fail("an integer setting does not read back");
    }
    if (const auto value = parseLeadingDouble(text);
        value && std::isfinite(*value) && parseLeadingDouble(iniDoubleText(*value)) != value) {
        fail("a number setting does not read back");
    }
    parseLeadingFloat(text);

    streamRoundTrip(text, parseIntText, intToStreamText);
    streamRoundTrip(text, parseFlagText, flagToStreamText);
    double value = 0.0;
    try {
        value = parseDoubleText(text);
    } catch (const std::ios_base::failure&) {
        return;
    }
    // Written with six digits: what is read back differs, but must be a number again.
    try {
        if (std::isfinite(value)) {
            parseDoubleText(doubleToStreamText(value));
        }
    } catch (const std::ios_base::failure&) {
        fail("a number profile value does not read back");
    }
}

const fuzz::Registration registration("SettingValue", run);

} // namespace
