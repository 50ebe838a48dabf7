/*
 * Answers questions about a module from one constant table and reads the start module out of a
 * setting text. The lookups by id go through a range-checked row access, so an unknown id gives an
 * empty text or false. The parser splits the setting at slashes, normalises the first token and
 * searches the same table for it.
 */
#include "ui/model/ModuleTable.h"

#include <array>

namespace {

struct ModuleRow {
    std::wstring_view openingText;
    bool takesProject;
    std::wstring_view keyName;
};

// The row index is the module id, so the rows must stay in ModuleId order.
constexpr std::array<ModuleRow, ModuleCount> modules = { {
    { L"", false, L"" },
    { L"opening analyzer", true, L"analyzer" },
    { L"opening route", true, L"route" },
    { L"opening runup", true, L"runup" },
    { L"opening balancer", true, L"balancer" },
    { L"opening recorder", true, L"recorder" },
    { L"opening stethoscope", false, L"stethoscope" },
    { L"opening lubri", false, L"lubri" },
    { L"opening morav", false, L"morav" },
    { L"opening octave", false, L"octave" },
    { L"opening calib", false, L"calib" },
    { L"opening bumptest", false, L"bumptest" },
    { L"opening wex", true, L"wex" },
    { L"opening tests", false, L"" },
    { L"opening ultrasound", false, L"" },
} };

const ModuleRow* row(int id)
{
    return id >= 0 && id < ModuleCount ? &modules[static_cast<size_t>(id)] : nullptr;
}

// Returns a view into the given text, which must outlive it. The last search cannot fail once a
// non-blank was found: for " a b " first is 1, last is 3 and the length is 3.
std::wstring_view trimmed(std::wstring_view text)
{
    constexpr std::wstring_view blanks = L" \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::wstring_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::wstring_view moduleOpeningText(int id)
{
    const ModuleRow* r = row(id);
    return r != nullptr ? r->openingText : std::wstring_view {};
}

bool moduleTakesProject(int id)
{
    const ModuleRow* r = row(id);
    return r != nullptr && r->takesProject;
}

StartModule parseStartModule(std::wstring_view openSetting)
{
    // Tokens as the separator-skipping tokenizer gives them: leading slashes are skipped.
    std::wstring_view rest = openSetting;
    // Cuts the next token off rest. "//route/P1/x" gives "route", then "P1"; the "x" is never
    // read.
    auto nextToken = [&rest]() {
        const size_t start = rest.find_first_not_of(L'/');
        if (start == std::wstring_view::npos) {
            rest = {};
            return std::wstring_view {};
        }
        rest.remove_prefix(start);
        const size_t end = rest.find(L'/');
        std::wstring_view token = rest.substr(0, end);
        rest = end == std::wstring_view::npos ? std::wstring_view {} : rest.substr(end + 1);
        return token;
    };
    std::wstring name(trimmed(nextToken()));
    for (wchar_t& c : name) {
        // Only A to Z are folded, 32 being their distance to the small letters.
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c + 32);
        }
    }
    StartModule start;
    start.project = trimmed(nextToken());
    // The comparison is exact, so key names must be in lower case. Without a match the id stays at
    // the launcher, but the project is still returned.
    for (int id = 0; id < ModuleCount; ++id) {
        if (modules[static_cast<size_t>(id)].keyName == name) {
            start.id = id;
            break;
        }
    }
    return start;
}
