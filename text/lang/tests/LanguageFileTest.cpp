/*
 * Checks how language files are split into lines and sections and how their texts reach the
 * members of registered sections. Most tests go through LanguageFileTest, whose loadSample writes
 * the content to a new file and loads it with the fixture's own Localization; the results are then
 * read from alpha and beta. Both sections have the same four keys, so a text that lands in the
 * wrong section shows up. The last tests load from several threads, or read while loading, to show
 * that a language is applied whole.
 */
#include "testing/LogCapture.h"
#include "text/lang/LanguageFile.h"
#include "text/lang/LanguageSection.h"
#include "text/lang/Localization.h"
#include "text/lang/tests/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using testing_support::TempDir;
using text_testing::ApplicationTextsTest;
using text_testing::writeLanguageFile;

namespace {

// The plain defaults are the keys in lower case, so "first" in a result means that no translation
// was applied. Format has conversions and serves the tests that compare a translation's
// conversions with those of the default.
class SampleSection : public LanguageSection {
public:
    explicit SampleSection(const wchar_t* name)
        : LanguageSection(name)
    {
        addText(First, L"First", L"first", L"a note for translators");
        addText(Second, L"Second", L"second");
        addText(Third, L"Third", L"third");
        addText(Format, L"Format", L"%d items in %s");
    }

    LocalizedText First;
    LocalizedText Second;
    LocalizedText Third;
    LocalizedText Format;
};

// A manager of two small sections; loading still sets the process-wide code page and locale, which
// the base fixture restores.
class LanguageFileTest : public ApplicationTextsTest {
protected:
    // Replaces the base SetUp without calling it, so this fixture does not register the
    // application's own sections; the base TearDown still runs.
    void SetUp() override
    {
        localization.addSection(alpha);
        localization.addSection(beta);
    }

    void loadSample(std::wstring_view content)
    {
        // The counter goes up before use, so each load in a test reads its own file: sample1.txt,
        // then sample2.txt.
        localization.load(writeLanguageFile(dir / ("sample" + std::to_string(++files) + ".txt"), content));
    }

    // The sections stand before localization so that they are destroyed after it; a load writes
    // through to them, so they must outlive it.
    SampleSection alpha{L"Alpha"};
    SampleSection beta{L"Beta"};
    Localization localization;
};

} // namespace

// The second row under "Key" is refused: a keeps "first" and b stays empty. A null key or a null
// default adds no entry either, so four calls leave one entry.
TEST(LanguageSection, RegistrationKeepsFirstKeyAndSkipsMissingKeyOrDefault)
{
    class Section : public LanguageSection {
    public:
        Section()
            : LanguageSection(L"S")
        {
            addText(a, L"Key", L"first");
            addText(b, L"Key", L"second");
            addText(c, nullptr, L"no key");
            addText(d, L"NoDefault", nullptr);
        }
        LocalizedText a, b, c, d;
    } section;

    // An ASSERT, because entries()[0] below needs the entry to exist.
    ASSERT_EQ(section.entries().size(), 1u);
    EXPECT_EQ(section.a.str(), L"first");
    EXPECT_EQ(section.b.str(), L"");
    EXPECT_EQ(section.c.str(), L"");
    EXPECT_EQ(section.d.str(), L"");
    EXPECT_EQ(section.entries()[0].note, L"");
}

// The name runs from the '[' to the first ']' after it, with its blanks: "[Common]]x]" gives
// "Common" and "[ Common ]" keeps both blanks. An empty name, a missing bracket or a ']' that
// stands only before the '[' gives no name.
TEST(LanguageFile, HeaderNames)
{
    struct Case {
        std::wstring_view line;
        std::optional<std::wstring_view> name;
    };
    for (const Case& c : std::initializer_list<Case>{
             {L"[Common]", L"Common"},
             {L"text before [Common] and after", L"Common"},
             {L"[ Common ]", L" Common "},
             {L"[Common]]x]", L"Common"},
             {L"[]", std::nullopt},
             {L"Common]", std::nullopt},
             {L"[Common", std::nullopt},
             {L"]Common[", std::nullopt},
         }) {
        EXPECT_EQ(sectionHeaderName(c.line), c.name) << std::string(c.line.begin(), c.line.end());
    }
}

// A line over the limit comes out in pieces: the first call returns exactly MaxLineUnits units,
// the second the remaining "tail". Line ends and outer blanks are removed, and "last" is returned
// although no line end follows it.
TEST(LanguageFile, LongLinesAreReadInPiecesOf1023Units)
{
    TempDir dir;
    std::wstring longLine(LanguageFile::MaxLineUnits, L'x');
    LanguageFile file(writeLanguageFile(dir / "long.txt", longLine + L"tail\r\n  next  \nlast"));

    EXPECT_EQ(file.readLine(), longLine);
    EXPECT_EQ(file.readLine(), L"tail");
    EXPECT_EQ(file.readLine(), L"next");
    EXPECT_EQ(file.readLine(), L"last");
    EXPECT_EQ(file.readLine(), std::nullopt);
}

// Reading from a file that did not open is allowed and looks like the end of a file.
TEST(LanguageFile, MissingFileIsNotOpen)
{
    TempDir dir;
    LanguageFile file(dir / "none.txt");
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.readLine(), std::nullopt);
}

// Only the first '=' divides the line, and '#' cuts off the rest as a note. Blanks are trimmed
// before the leading stars are dropped, so a star protects a leading blank: "* blank kept" gives "
// blank kept". A backslash has no escape of its own: two backslashes and an n in the file give one
// backslash and a line break. A key with nothing after '=' sets an empty text, not the default.
TEST_F(LanguageFileTest, TextsAreCleanedAsWritten)
{
    struct Case {
        std::wstring_view line;
        std::wstring_view text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {L"First=word", L"word"},
             {L"  First   =   two words   ", L"two words"},
             {L"First=word # a note for translators", L"word"},
             {L"First=#only a note", L""},
             {L"First=", L""},
             {L"First=a=b", L"a=b"},
             {L"First=**starred", L"starred"},
             {L"First=* blank kept", L" blank kept"},
             {L"First=  *x*  ", L"x*"},
             {L"First=two\\nlines", L"two\nlines"},
             {L"First=\\\\n", L"\\\n"},
             {L"First=end\\", L"end\\"},
         }) {
        loadSample(std::wstring(L"[Alpha]\n") + std::wstring(c.line) + L"\n");
        EXPECT_EQ(alpha.First.str(), c.text) << std::string(c.line.begin(), c.line.end());
    }
}

// The order in the file need not follow the order of registration. Second is absent from the
// [Beta] block, so beta keeps its default there although [Alpha] translates the same key.
TEST_F(LanguageFileTest, KeysAndSectionsInAnyOrder)
{
    loadSample(L"[Beta]\nThird=b3\nFirst=b1\n\n[Alpha]\nSecond=a2\nThird=a3\nFirst=a1\n");

    EXPECT_EQ(alpha.First.str(), L"a1");
    EXPECT_EQ(alpha.Second.str(), L"a2");
    EXPECT_EQ(alpha.Third.str(), L"a3");
    EXPECT_EQ(beta.First.str(), L"b1");
    EXPECT_EQ(beta.Second.str(), L"second");
    EXPECT_EQ(beta.Third.str(), L"b3");
}

// A block ends at the first line that gives no key: an empty line, a note, a line beginning with
// '=' or another header. Such a header is used up by ending the block, so in the second case
// First=b is not applied and beta keeps "first"; a header that follows a block needs an empty line
// before it. An unknown key is passed over and the block goes on.
TEST_F(LanguageFileTest, WhatEndsASectionBlock)
{
    struct Case {
        const char* what;
        std::wstring_view file;
        std::wstring_view alphaSecond;
        std::wstring_view betaFirst;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"empty line", L"[Alpha]\nFirst=a\n\nSecond=a2\n", L"second", L"first"},
             {"header without empty line", L"[Alpha]\nFirst=a\n[Beta]\nFirst=b\n", L"second", L"first"},
             {"comment after header", L"[Alpha]\n# note\nSecond=a2\n", L"second", L"first"},
             {"line beginning with =", L"[Alpha]\n=x\nSecond=a2\n\n[Beta]\nFirst=b\n", L"second", L"b"},
             {"unknown key does not", L"[Alpha]\nBogus=x\nSecond=a2\n\n[Beta]\nFirst=b\n", L"a2", L"b"},
             {"later key wins", L"[Alpha]\nSecond=x\nSecond=a2\n", L"a2", L"first"},
             {"comments between sections", L"; comment\n[Nope]\nFirst=n\n\nnot a header\n[Beta]\nFirst=b\n", L"second", L"b"},
             {"blanks inside brackets", L"[ Alpha ]\nSecond=a2\n", L"second", L"first"},
             {"names are case-sensitive", L"[alpha]\nSecond=a2\n\n[Beta]\nfirst=b\n", L"second", L"first"},
             {"byte-order mark and CR LF", L"\uFEFF[Alpha]\r\nSecond=a2\r\n\r\n[Beta]\r\nFirst=b\r\n", L"a2", L"b"},
         }) {
        loadSample(c.file);
        EXPECT_EQ(alpha.Second.str(), c.alphaSecond) << c.what;
        EXPECT_EQ(beta.First.str(), c.betaFirst) << c.what;
    }
}

TEST_F(LanguageFileTest, LongKeyLineContinuesAsTheNextKeyLine)
{
    // "First=" takes six units, so the text fills the first piece exactly to MaxLineUnits and
    // "Second=rest" begins the next piece, where it is read as a key line of its own.
    std::wstring text(LanguageFile::MaxLineUnits - 6, L'x');
    loadSample(L"[Alpha]\nFirst=" + text + L"Second=rest\nThird=t\n");

    EXPECT_EQ(alpha.First.str(), text);
    EXPECT_EQ(alpha.Second.str(), L"rest");
    EXPECT_EQ(alpha.Third.str(), L"t");
}

// Translations do not add up over several loads: the second file gives neither alpha.First nor
// anything for beta, so both return to English.
TEST_F(LanguageFileTest, EveryLoadStartsFromTheDefaults)
{
    loadSample(L"[Alpha]\nFirst=a1\n\n[Beta]\nFirst=b1\n");
    loadSample(L"[Alpha]\nSecond=a2\n");
    EXPECT_EQ(alpha.First.str(), L"first");
    EXPECT_EQ(alpha.Second.str(), L"a2");
    EXPECT_EQ(beta.First.str(), L"first");

    // A file that is not there resets the texts too, so a2 from the load before is gone.
    localization.load(dir / "missing.txt");
    EXPECT_EQ(alpha.Second.str(), L"second");
}

// The section registered first keeps the name: alpha gets "a1", while twin, refused under the same
// name, stays at its default. The refused sections are locals that end before localization does.
TEST_F(LanguageFileTest, SectionsWithoutNameOrWithATakenNameAreNotRegistered)
{
    SampleSection twin{L"Alpha"};
    SampleSection nameless{nullptr};
    localization.addSection(twin);
    localization.addSection(nameless);

    loadSample(L"[Alpha]\nFirst=a1\n");
    EXPECT_EQ(alpha.First.str(), L"a1");
    EXPECT_EQ(twin.First.str(), L"first");
}

TEST_F(LanguageFileTest, ConcurrentLoadsApplyOneFileWhole)
{
    // Each file gives all six texts; interleaved loads would leave a mixture (and ThreadSanitizer
    // reports them).
    auto one = writeLanguageFile(dir / "one.txt", L"[Alpha]\nFirst=1\nSecond=1\nThird=1\n\n[Beta]\nFirst=1\nSecond=1\nThird=1\n");
    auto two = writeLanguageFile(dir / "two.txt", L"[Alpha]\nFirst=2\nSecond=2\nThird=2\n\n[Beta]\nFirst=2\nSecond=2\nThird=2\n");
    std::vector<std::thread> threads;
    for (const auto& file : {one, two, one, two}) {
        // The path is captured by value, because the list it comes from ends with the loop while
        // the threads are still running.
        threads.emplace_back([this, file] {
            for (int i = 0; i < 50; ++i) {
                localization.load(file);
            }
        });
    }
    // All loads must have ended before the texts are compared, otherwise a later load could change
    // them between two checks.
    for (auto& thread : threads) {
        thread.join();
    }

    // Which load comes last is left open, so either file may win; the other five texts must then
    // come from the same file.
    std::wstring last = alpha.First;
    EXPECT_TRUE(last == L"1" || last == L"2");
    for (const LocalizedText* text : {&alpha.Second, &alpha.Third, &beta.First, &beta.Second, &beta.Third}) {
        EXPECT_EQ(text->str(), last);
    }
}

// A translation must take the same values in the same order as the default, since "%s items in %d"
// would make a printf-style call read the number as a pointer. Width and precision may differ, and
// %% takes no value. A missing or extra conversion, %n, '*', another length such as %ld, numbered
// arguments, a lone '%' at the end and a huge width are refused, and the English text stays.
TEST_F(LanguageFileTest, TranslatedFormatsMustTakeTheSameValues)
{
    struct Case {
        std::wstring_view translation;
        bool accepted;
    };
    for (const Case& c : std::initializer_list<Case>{
             {L"%d položek v %s", true},
             {L"%5d items in %-10.3s", true},
             {L"%d items in %s, 100%%", true},
             {L"%s items in %d", false},
             {L"%d items", false},
             {L"%d items in %s%n", false},
             {L"%d items in %s %d", false},
             {L"%*d items in %s", false},
             {L"%ld items in %s", false},
             {L"%d items in %s, 100%", false},
             {L"%1$d items in %2$s", false},
             {L"%999999999d items in %s", false},
         }) {
        loadSample(L"[Alpha]\nFormat=" + std::wstring(c.translation) + L"\n");
        // The first case has letters outside ASCII, so the message is converted to UTF-8 instead
        // of being copied unit by unit.
        EXPECT_EQ(alpha.Format.str(), c.accepted ? c.translation : L"%d items in %s") << platform::toUtf8(c.translation);
    }

    // A text that is no format is never used as one, so its translation may hold anything.
    loadSample(L"[Alpha]\nFirst=50% %s %n\n");
    EXPECT_EQ(alpha.First.str(), L"50% %s %n");
}

// The two loads refuse three translations, two of them for [Alpha] Format. The log names that key
// once, so loading faulty files again does not fill it with repeats.
TEST_F(LanguageFileTest, RefusedTranslationIsLoggedOncePerKey)
{
    testing_support::LogCapture log;
    loadSample(L"[Alpha]\nFormat=%s\n\n[Beta]\nFormat=%n\n");
    loadSample(L"[Alpha]\nFormat=%s %s\n");

    const std::string text = log.text();
    auto count = [&](const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("[Alpha] Format"), 1u);
    EXPECT_EQ(count("[Beta] Format"), 1u);
    EXPECT_EQ(alpha.Format.str(), L"%d items in %s");
}

// Only one.txt translates Second, so after two.txt it is "second" again and both values are right
// for a reader. First and Second are checked separately because a load may fall between the two
// reads. The texts for First differ in length and wording, so a half-changed one would match none
// of them.
TEST_F(LanguageFileTest, ReadersDuringALanguageChangeSeeWholeTexts)
{
    auto one = writeLanguageFile(dir / "one.txt", L"[Alpha]\nFirst=jedna jedna jedna jedna\nSecond=1\n");
    auto two = writeLanguageFile(dir / "two.txt", L"[Alpha]\nFirst=zwei zwei zwei zwei zwei zwei\nThird=2\n");
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done) {
                const std::wstring first = alpha.First;
                // Held by reference on purpose: a load may replace the language before the
                // comparison, and the text referred to must still be valid.
                const std::wstring& second = alpha.Second.str();
                if (first != L"first" && first != L"jedna jedna jedna jedna" && first != L"zwei zwei zwei zwei zwei zwei") {
                    ++torn;
                }
                if (second != L"second" && second != L"1") {
                    ++torn;
                }
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        // Begins with two.txt at i = 0 and ends with one.txt at i = 199, which is why First is the
        // text of one.txt at the end.
        localization.load(i % 2 ? one : two);
    }
    // Must come before the joins, as the readers loop until they see it.
    done = true;
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(alpha.First.str(), L"jedna jedna jedna jedna");
}
