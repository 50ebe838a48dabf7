#include "core/paths/ProgramVersion.h"

#include "core/files/PathText.h"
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
    platform::replaceFile(platform::fsPath(pathJoin(folder, versionFileName)), "2");
}

} // namespace k6200
