/*
 * Checks the prefix search over a list of labels: the lowest matching index is returned, and -1
 * when no label matches.
 */
#include "ui/model/PrefixSearch.h"

#include <gtest/gtest.h>

TEST(PrefixSearch, FindsTheFirstLabelBeginningWithTheTextIgnoringCase)
{
    const std::vector<std::wstring> labels { L"6204", L"6205-2RS", L"NU 206", L"nu 207", L"NUP 208" };
    struct Case {
        const wchar_t* prefix;
        int found;
    };
    const Case cases[] = { { L"", 0 }, { L"62", 0 }, { L"6205", 1 }, { L"nu", 2 }, { L"NU 207", 3 }, { L"nup", 4 },
        { L"6205-2RS1", -1 }, { L"x", -1 } };
    for (const Case& c : cases) {
        EXPECT_EQ(findByPrefix(labels, c.prefix), c.found) << c.prefix;
    }
    // An empty prefix matches the first label, so an empty list has nothing to return but -1.
    EXPECT_EQ(findByPrefix({}, L""), -1);
    EXPECT_EQ(topRowForFound(3), 0);
    // Row 12 gives top row 7, five rows above it; row 3 has fewer above it, so its top stays at 0.
    EXPECT_EQ(topRowForFound(12), 7);
}
