/*
 * Runs SemicolonTokenizer over lines of semicolon-separated fields and checks what it reads, when
 * it refuses and what it does to the line. A table drives the reading test: each case sets one
 * tokenizer on a copy of its line, performs the steps in order and then compares the whole line. A
 * second test follows the position through findQuote(), skipField() and rewind(). The tokenizer
 * works directly in the caller's buffer, so the line must stay in place while it is used.
 */
#include "core/export/SemicolonTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Read { Int, Double, Quoted };

// One read and its outcome. When ok is false the value is not compared, so number and text may
// keep their defaults.
struct Step {
    Read read;
    bool ok;
    double number = 0; // for Int and Double
    std::wstring text = {}; // for Quoted
};

struct TokenizerCase {
    const char* name;
    std::wstring line;
    std::vector<Step> steps;
    // The line once the steps have run; empty when it stays as it was.
    std::wstring lineAfter = {};
};

// Nine characters fit and ten are refused, so one place of the capacity is not available for text.
constexpr size_t quotedCapacity = 10;

const std::vector<TokenizerCase>& cases()
{
    // Numbers are read leniently: a field with no leading number, such as "x", "abc12" or an empty
    // one, reads as 0 and succeeds, and " 12abc" gives 12. Failure means that no field is left, as
    // after the last separator in "2,5;". Quoted text is stricter and needs both quotes inside its
    // own field.
    static const std::vector<TokenizerCase> table = {
        { "every kind of field", L"1;\"two words\";2,5;x;;7",
            { { Read::Int, true, 1 }, { Read::Quoted, true, 0, L"two words" }, { Read::Double, true, 2.5 },
                { Read::Double, true, 0 }, { Read::Double, true, 0 }, { Read::Int, true, 7 }, { Read::Int, false } },
            L"1;\"two words\";2.5;x;;7" },
        { "text around the quotes", L"ab\"6204 2RS\"cd;5",
            { { Read::Quoted, true, 0, L"6204 2RS" }, { Read::Int, true, 5 } } },
        { "unquoted text", L"6204;5", { { Read::Quoted, false } } },
        { "closing quote beyond the field", L"\"6204;5\"", { { Read::Quoted, false } } },
        { "empty quoted text", L"\"\";3", { { Read::Quoted, true, 0, L"" }, { Read::Int, true, 3 } } },
        { "text that just fits", L"\"123456789\"", { { Read::Quoted, true, 0, L"123456789" } } },
        { "text one too long", L"\"1234567890\"", { { Read::Quoted, false } } },
        { "signs, blanks, exponents and trailing letters", L" -3,25e1;+4; 12abc;abc12",
            { { Read::Double, true, -32.5 }, { Read::Int, true, 4 }, { Read::Int, true, 12 }, { Read::Int, true, 0 },
                { Read::Int, false } },
            L" -3.25e1;+4; 12abc;abc12" },
        { "commas turned only in the field read", L"1,5;2,5", { { Read::Double, true, 1.5 } }, L"1.5;2,5" },
        { "integer stops at a decimal comma", L"2,5;", { { Read::Int, true, 2 }, { Read::Int, false } } },
        { "empty line", L"", { { Read::Int, false }, { Read::Double, false }, { Read::Quoted, false } } },
    };
    return table;
}

TEST(SemicolonTokenizer, ReadsTheCasesOfTheTable)
{
    for (const TokenizerCase& c : cases()) {
        SCOPED_TRACE(c.name);
        // A copy, because readDouble() turns a decimal comma into a point within the line itself
        // and the table is shared and constant.
        std::wstring line = c.line;
        SemicolonTokenizer tokenizer;
        tokenizer.init(line.data());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = c.steps[i];
            switch (step.read) {
            case Read::Int: {
                // Starts at a value no case expects, so a read that reports success without
                // storing anything is caught even where 0 is right.
                int32_t value = -1;
                // Ends the test on a mismatch, since the later steps depend on where this read
                // left the tokenizer.
                ASSERT_EQ(tokenizer.readInt(value), step.ok);
                if (step.ok) {
                    EXPECT_EQ(value, step.number);
                }
                break;
            }
            case Read::Double: {
                double value = -1;
                ASSERT_EQ(tokenizer.readDouble(value), step.ok);
                if (step.ok) {
                    EXPECT_DOUBLE_EQ(value, step.number);
                }
                break;
            }
            case Read::Quoted: {
                // Not empty, so that the case with empty quoted text proves the string was really
                // replaced.
                std::wstring value = L"unchanged";
                ASSERT_EQ(tokenizer.readQuoted(value, quotedCapacity), step.ok);
                if (step.ok) {
                    EXPECT_EQ(value, step.text);
                }
                break;
            }
            }
        }
        EXPECT_EQ(line, c.lineAfter.empty() ? c.line : c.lineAfter);
    }
}

TEST(SemicolonTokenizer, MovesBetweenFieldsAndQuotes)
{
    // The separators are at 2 and 6, the quote at 4 and the end at 8. skipField() returns the
    // position it started from and then moves past the next separator, so each result below shows
    // where the call before it had stopped.
    std::wstring line = L"ab;c\"d;e";
    SemicolonTokenizer tokenizer;
    tokenizer.init(line.data());

    EXPECT_FALSE(tokenizer.findQuote());
    // A field without a quote leaves the tokenizer at its separator.
    EXPECT_EQ(tokenizer.skipField(), line.data() + 2);
    // Stops just behind the quote, at 5, and the next skipField() returns that.
    EXPECT_TRUE(tokenizer.findQuote());
    EXPECT_EQ(tokenizer.skipField(), line.data() + 5);
    EXPECT_EQ(tokenizer.skipField(), line.data() + 7);
    // The last field ends at the line's end and stays there.
    EXPECT_EQ(tokenizer.skipField(), line.data() + 8);
    EXPECT_EQ(tokenizer.skipField(), line.data() + 8);

    tokenizer.rewind();
    EXPECT_EQ(tokenizer.skipField(), line.data());
}

} // namespace
