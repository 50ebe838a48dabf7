// An INI profile ("file", "section", "key", "value" as parts of the input): the key and the
// section are read, then the value is written. A write that succeeds must read back.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/Profile.h"
#include "testing/TempDir.h"

namespace {

// Names and values byte by byte, so every file encoding can hold them.
std::wstring latin1(fuzz::Input bytes)
{
    return std::wstring(bytes.begin(), bytes.end());
}

bool printableAscii(std::wstring_view text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x20 && c < 0x7F; });
}

std::wstring trimmed(std::wstring_view text)
{
    const size_t first = text.find_first_not_of(L" \t");
    return first == std::wstring_view::npos ? std::wstring()
                                            : std::wstring(text.substr(first, text.find_last_not_of(L" \t") - first + 1));
}

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 4);
    testing_support::TempDir folder;
    const auto file = folder / "settings.ini";
    testing_support::writeBytes(file, { parts[0].begin(), parts[0].end() });
    const std::wstring section = latin1(parts[1]);
    const std::wstring key = latin1(parts[2]);
    const std::wstring value = latin1(parts[3]);

    platform::readProfileString(file, section, key, L"");
    platform::readProfileSection(file, section);
    if (!platform::writeProfileString(file, section, key, value)) {
        return;
    }
    // Other characters may change with the encoding the file is taken to be in.
    if (printableAscii(section) && printableAscii(key) && printableAscii(value)
        && platform::readProfileString(file, section, key, L"\x1 none") != trimmed(value)) {
        std::fprintf(stderr, "a value written to a profile does not read back\n");
        std::abort();
    }
}

const fuzz::Registration registration("Profile", run);

} // namespace
