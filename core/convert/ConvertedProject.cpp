#include "core/convert/ConvertedProject.h"

#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/stream/InterfaceError.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

std::wstring conversionWorkPath(std::wstring_view folder, std::wstring_view name)
{
    return uniqueNumberedPath(folder, ensureSuffix(name, L"_tmp"));
}

int32_t replaceByConverted(std::wstring_view folder, std::wstring_view name, std::wstring_view work)
{
    // The converted copy is on the disc before it takes the project's name.
    if (!platform::syncTree(platform::fsPath(work))) {
        return InterfaceError::Conversion;
    }
    const std::wstring project = pathJoin(folder, name);
    const std::wstring backup = uniqueNumberedPath(folder, ensureSuffix(name, L"_back"));
    if (backup.empty() || movePathNoReplace(project, backup) != InterfaceError::NoError) {
        return InterfaceError::Conversion;
    }
    if (movePathNoReplace(work, project) != InterfaceError::NoError) {
        movePath(backup, project);
        return InterfaceError::Conversion;
    }
    // The names too, before the job says done; until then they are not known to be on the disc.
    return platform::syncFolder(platform::fsPath(folder)) ? InterfaceError::NoError : InterfaceError::Write;
}

} // namespace k6200
