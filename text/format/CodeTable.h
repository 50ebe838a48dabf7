#pragma once

// The lookup that every enumeration text shares: a code's row gives a language text, or a fixed
// text that is never translated; a missing variable or a code without a row gives "???".

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/format/BoundCode.h"

class LocalizedText;

struct CodeText {
    int64_t code;
    const LocalizedText* text = nullptr;
    std::wstring_view fixed = {};
};

// The row of the code; null for a missing variable or a code without a row.
const CodeText* findCode(BoundCode code, std::span<const CodeText> table);
// The row's text.
std::wstring_view codeText(const CodeText& row);
void writeCodeText(std::wstring& out, BoundCode code, std::span<const CodeText> table);
// The same text, returned.
std::wstring lookedUpCodeText(BoundCode code, std::span<const CodeText> table);
