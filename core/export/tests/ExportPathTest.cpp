/*
 * Checks that insertBeforeExtension puts the suffix in front of the file name's last dot, or at
 * the end when there is no extension.
 */
#include "core/export/ExportPath.h"

#include <gtest/gtest.h>

TEST(ExportPath, SuffixInFrontOfTheExtension)
{
    struct Case {
        std::wstring path;
        std::wstring result;
    };
    // A name's leading dot starts no extension, but a trailing dot does, an empty one.
    const Case cases[] = {
        { L"/exp/a.uff", L"/exp/a_coh.uff" },
        { L"/exp/a", L"/exp/a_coh" },
        { L"/exp/a.b.wav", L"/exp/a.b_coh.wav" },
        { L"/exp.d/a", L"/exp.d/a_coh" }, // the folder's "." is no extension
        { L".wav", L".wav_coh" },
        { L"/exp/.wav", L"/exp/.wav_coh" },
        { L"a.", L"a_coh." },
        { L"", L"_coh" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(insertBeforeExtension(c.path, L"_coh"), c.result);
    }
}
