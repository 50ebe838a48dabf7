#include "core/textfile/TextFileLines.h"

#include "core/textfile/UnicodeTextFile.h"
#include "core/util/CodePages.h"
#include "platform/FileReplace.h"
#include "platform/LineBreaks.h"
#include "platform/WideText.h"

bool writeTextFile(const std::filesystem::path& path, const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (const std::wstring& line : lines) {
        text += line;
        text += L"\r\n";
    }
    // The conversion writes "?" for a character the code page lacks; reading back tells.
    std::string bytes;
    std::wstring readBack;
    if (!wideToMultiByte(text, SystemAnsiCodePage, bytes) || !multiByteToWide(bytes, SystemAnsiCodePage, readBack)
        || readBack != text) {
        bytes = "\xEF\xBB\xBF" + platform::toUtf8(text);
    }
    // Never truncated in place: a crash or a full disc leaves the earlier text whole.
    return platform::replaceFile(path, bytes);
}

bool readTextFile(const std::filesystem::path& path, std::vector<std::wstring>& lines, size_t maxBytes)
{
    UnicodeTextFile file;
    std::wstring text;
    if (!file.openRead(path, 0) || file.length() < 0 || static_cast<uint64_t>(file.length()) > maxBytes
        || !file.readAll(text)) {
        lines.clear();
        return false;
    }
    std::vector<std::wstring> read = platform::splitAtLineBreaks(text);
    lines.insert(lines.end(), read.begin(), read.end());
    return true;
}
