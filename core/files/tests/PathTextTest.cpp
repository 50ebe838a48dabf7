/*
 * Checks the path and name text functions against literal inputs and expected results. Most cases
 * are plain string work that needs no disc. The numbered-name test does use one: it fills a
 * temporary folder step by step, so each of its expectations depends on the entries made before
 * it.
 */
#include "core/files/PathText.h"

#include <gtest/gtest.h>

#include "core/files/tests/FilesTestSupport.h"
#include "platform/WideText.h"

namespace {

using namespace k6200;

TEST(PathTextTest, JoinAddsOneSeparatorWithoutChecking)
{
    EXPECT_EQ(pathJoin(L"/media/data", L"x"), L"/media/data/x");
    // An empty side brings no separator, so the other side comes back unchanged, while a separator
    // already ending the left side is kept and doubled.
    EXPECT_EQ(pathJoin(L"", L"x"), L"x");
    EXPECT_EQ(pathJoin(L"x", L""), L"x");
    EXPECT_EQ(pathJoin(L"/media/", L"x"), L"/media//x");
    std::wstring joined;
    joinPathText(L"a", L"b", joined);
    EXPECT_EQ(joined, L"a/b");
}

TEST(PathTextTest, SplittingAtTheLastSeparator)
{
    EXPECT_EQ(parentPath(L"/a/b/c.bin"), L"/a/b");
    EXPECT_EQ(parentPath(L"c.bin"), L"");
    EXPECT_EQ(fileNameOf(L"/a/b/c.bin"), L"c.bin");
    EXPECT_EQ(fileNameOf(L"c.bin"), L"c.bin");
    // Only the last dot of the last part counts: "c.tar.gz" loses just ".gz", and the dot in the
    // folder "b.d" is ignored.
    EXPECT_EQ(baseNameOf(L"/a/b.d/c.tar.gz"), L"c.tar");
    EXPECT_EQ(baseNameOf(L"/a/b.d/c"), L"c");

    struct Case {
        const wchar_t* text;
        bool split;
        const wchar_t* folder;
        const wchar_t* name;
    };
    // A lone separator at the start is no split: "/root" comes back whole as the folder, just like
    // text without a separator.
    const Case cases[] = {
        { L"a/b", true, L"a", L"b" },
        { L"a/b/c", true, L"a/b", L"c" },
        { L"plain", false, L"plain", L"" },
        { L"/root", false, L"/root", L"" },
    };
    for (const Case& c : cases) {
        // Both outputs start filled, so the cases without a split also prove that the name is
        // emptied rather than left as it was.
        std::wstring folder = L"old";
        std::wstring name = L"old";
        EXPECT_EQ(splitPath(c.text, folder, name), c.split) << c.text;
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
    }
}

TEST(PathTextTest, CopyNamesCarryTheSuffixOnce)
{
    EXPECT_EQ(makeCopyName(L"pump"), L"pump_copy");
    EXPECT_EQ(makeCopyName(L"pump_copy"), L"pump_copy");
    // What follows the suffix is cut off, so a copy of a copy gets the same name again; the result
    // alone is not a free name.
    EXPECT_EQ(makeCopyName(L"pump_copy2"), L"pump_copy");
    EXPECT_EQ(ensureSuffix(L"a.tmp.tmp", L".tmp"), L"a.tmp");
    EXPECT_TRUE(hasSuffix(L"a.err", L".err"));
    EXPECT_FALSE(hasSuffix(L"a.ERR", L".err"));
}

TEST(PathTextTest, NameValidation)
{
    struct Case {
        const wchar_t* name;
        bool folder;
        bool file;
    };
    const Case cases[] = {
        { L"pump", true, true },
        { L"pump.1", false, true },
        { L".hidden", false, false },
        { L"  .hidden", false, false },
        { L"   ", false, false },
        { L"", false, false },
        { L"a/b", false, false },
        { L"a\\b", false, false },
        { L"a:b", false, false },
        { L"a*", false, false },
        { L"a?", false, false },
        { L"a\"b", false, false },
        { L"a<b>", false, false },
        { L"a|b", false, false },
        { L"Lager \u00fc", true, true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidFolderName(c.name), c.folder) << "folder " << platform::toUtf8(c.name);
        EXPECT_EQ(isValidFileName(c.name), c.file) << "file " << platform::toUtf8(c.name);
    }
    // The length bounds the check: with 2 the "x" at index 2 is not looked at, with 3 it is.
    EXPECT_TRUE(isAllWhiteSpace(L" \tx", 2));
    EXPECT_FALSE(isAllWhiteSpace(L" \tx", 3));
    EXPECT_TRUE(firstNonSpaceIs(L"  .a", 4, L'.'));
    EXPECT_FALSE(firstNonSpaceIs(L"  ", 2, L'.'));
}

TEST(PathTextTest, UniqueNumberedNamesTakeTheFirstFreeNumberAndGrowPastTwoDigits)
{
    testing_support::TempDir folder;
    const std::wstring path = files_test::wide(folder.path());
    EXPECT_EQ(uniqueNumberedName(path, L"Pump"), L"Pump01");
    std::filesystem::create_directory(folder.path() / "Pump01");
    files_test::writeFile(folder.path() / "Pump02", 1);
    EXPECT_EQ(uniqueNumberedName(path, L"Pump"), L"Pump03") << "files count as taken too";
    EXPECT_EQ(uniqueNumberedPath(path, L"Pump"), path + L"/Pump03");
    // Numbers 1 and 2 are taken already, so this fills the rest of the two-digit range, padded as
    // the function pads.
    for (int n = 3; n <= 99; ++n) {
        std::filesystem::create_directory(folder.path() / ((n < 10 ? "Pump0" : "Pump") + std::to_string(n)));
    }
    EXPECT_EQ(uniqueNumberedName(path, L"Pump"), L"Pump100");
    EXPECT_EQ(uniqueNumberedPath(path, L"Pump"), path + L"/Pump100") << "work and backup names count on too";
    for (int n = 100; n <= 9999; ++n) {
        files_test::writeFile(folder.path() / ("Pump" + std::to_string(n)), 0);
    }
    // An empty result means no number was free; the path is then empty too, not the bare folder.
    EXPECT_EQ(uniqueNumberedName(path, L"Pump"), L"") << "the search ends after 9999";
    EXPECT_EQ(uniqueNumberedPath(path, L"Pump"), L"");
}

} // namespace
