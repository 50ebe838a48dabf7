/*
 * Looks a text up in the published language and falls back to its English default.
 */
#include "text/lang/LocalizedText.h"

#include "text/lang/TextSet.h"

const std::wstring& LocalizedText::str() const
{
    const TextSet* set = TextSet::current();
    const std::wstring* translation = set ? set->find(slot_) : nullptr;
    return translation ? *translation : defaultText_;
}
