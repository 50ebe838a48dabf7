/*
 * Finds the row of a code by searching the table from the front and gives its text, or
 * AbsentValueText when there is none. The first of several rows with the same code wins.
 */
#include "text/format/CodeTable.h"

#include "text/format/ReturnedText.h"

#include "core/util/AbsentValueText.h"
#include "text/lang/LocalizedText.h"

const CodeText* findCode(BoundCode code, std::span<const CodeText> table)
{
    if (!code.present()) {
        return nullptr;
    }
    for (const CodeText& row : table) {
        if (row.code == code.value()) {
            return &row;
        }
    }
    return nullptr;
}

std::wstring_view codeText(const CodeText& row)
{
    // A language text takes precedence over the fixed one. The view owns no characters.
    return row.text ? std::wstring_view(*row.text) : row.fixed;
}

void writeCodeText(std::wstring& out, BoundCode code, std::span<const CodeText> table)
{
    const CodeText* row = findCode(code, table);
    out = row ? codeText(*row) : AbsentValueText;
}

std::wstring lookedUpCodeText(BoundCode code, std::span<const CodeText> table)
{
    return returnedText(writeCodeText, code, table);
}
