/*
 * Checks the wording of each kind of processor question listed here. The kind decides whether the
 * item text, the interface error text or both are used.
 */
#include "text/format/ProcessorQuestionText.h"

#include "core/stream/InterfaceError.h"
#include "core/thread/ProcessorQuestion.h"

#include <gtest/gtest.h>

TEST(ProcessorQuestionText, WordsEveryKind)
{
    using Kind = ProcessorQuestion::Kind;
    struct Case {
        ProcessorQuestion question;
        std::wstring_view text;
    };
    // StorageError drops the given text and words just the error, while the two Cannot kinds put
    // the item name in brackets and the error on a second line.
    for (const Case& c : std::initializer_list<Case> {
             { { Kind::Text, L"Data not loaded" }, L"Data not loaded" },
             { { Kind::StorageError, L"ignored", InterfaceError::NoSpace }, L"Not enough space" },
             { { Kind::TargetExists, L"Pump" }, L"Pump exists" },
             { { Kind::CannotCopy, L"Pump", InterfaceError::Write }, L"Cannot copy item (Pump)\nWritting error" },
             { { Kind::CannotRewrite, L"Pump", InterfaceError::ItemExists },
                 L"Cannot rewrite item (Pump)\nItem exists" },
         }) {
        EXPECT_EQ(processorQuestionText(c.question), c.text) << static_cast<int>(c.question.kind);
    }
}
