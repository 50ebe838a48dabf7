/*
 * Turns the version numbers into digit text, built once for the whole process, and leaves a
 * one-character stamp file in a data folder.
 */
#include "core/paths/ProgramVersion.h"

#include <cerrno>

#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/textfile/StringUtils.h"
#include "core/util/Printf.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

std::wstring formatVersionText(const FileVersion& version)
{
    if (version.build != 0) {
        return printfText(std::wstring_view(L"%02d%02d%02d"), version.major, version.minor, version.build);
    }
    return printfText(std::wstring_view(L"%02d%02d"), version.major, version.minor);
}

const std::wstring& versionText()
{
    static const std::wstring text = formatVersionText(programFileVersion);
    return text;
}

void writeVersionFile(std::wstring_view folder)
{
    const std::wstring file = pathJoin(folder, versionFileName);
    if (!platform::replaceFile(platform::fsPath(file), "2")) {
        // Kept before the logging, whose own calls may change errno.
        const int error = errno;
        Log::instance().print(0, L"Version stamp %s not written (%s)", file, formatSystemError(error));
    }
}

} // namespace k6200
