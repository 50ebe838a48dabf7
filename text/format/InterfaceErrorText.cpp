/*
 * Looks up the text of an error code in a table, replacing codes outside 0 to Count - 1 before
 * they index it.
 */
#include "text/format/InterfaceErrorText.h"

#include "core/stream/InterfaceError.h"
#include "text/sections/InterfaceErrorTexts.h"

void writeInterfaceErrorText(int32_t code, std::wstring& out)
{
    bool known = code >= 0 && code < InterfaceError::Count;
    out = InterfaceErrorTexts.texts[known ? code : InterfaceError::Unknown];
}

std::wstring interfaceErrorText(int32_t code)
{
    std::wstring text;
    writeInterfaceErrorText(code, text);
    return text;
}
