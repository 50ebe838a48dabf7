/*
 * Words a yes/no question by the number of items: above one the count is put into countQuestion
 * and name is ignored, otherwise verb and name are used.
 */
#include "module/common/page/ItemsQuestion.h"

#include "core/util/Printf.h"
#include "text/lang/LocalizedText.h"
#include "ui/dialogs/CMsgDlg.h"

bool askAboutItems(const LocalizedText& verb, const LocalizedText& countQuestion, size_t count, const std::wstring& name)
{
    const std::wstring question = count > 1 ? printfText(std::wstring_view(countQuestion.str()), static_cast<int>(count))
                                            : printfText(std::wstring_view(L"%s %s?"), verb.str(), name);
    return askYesNo(question);
}
