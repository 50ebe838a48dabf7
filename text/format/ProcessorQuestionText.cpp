/*
 * Turns a job's question into the text shown to the user, with the question's kind choosing how.
 * Depending on the kind, a language text is filled in, the error code is put into words, or the
 * question's own text is handed back as it stands.
 */
#include "text/format/ProcessorQuestionText.h"

#include "core/thread/ProcessorQuestion.h"
#include "core/util/Printf.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MessagesTexts.h"

namespace {

std::wstring cannotText(const std::wstring& message, const ProcessorQuestion& question)
{
    // The failed action comes first, the item in brackets, and the reason from the error code on a
    // second line.
    return printfText(
        std::wstring_view(L"%s (%s)\n%s"), message, question.text, interfaceErrorText(question.code));
}

} // namespace

std::wstring processorQuestionText(const ProcessorQuestion& question)
{
    // Text leaves the switch at once, and a kind without a case ends at the same return.
    switch (question.kind) {
    case ProcessorQuestion::Kind::Text:
        break;
    case ProcessorQuestion::Kind::StorageError:
        return interfaceErrorText(question.code);
    case ProcessorQuestion::Kind::TargetExists:
        return printfText(std::wstring_view(CommonTexts.Exists), question.text);
    case ProcessorQuestion::Kind::CannotCopy:
        return cannotText(MessagesTexts.CannotCopyItem, question);
    case ProcessorQuestion::Kind::CannotRewrite:
        return cannotText(MessagesTexts.CannotRewriteItem, question);
    }
    return question.text;
}
