#include "core/paths/PictureFile.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/files/PathText.h"
#include "platform/FsPath.h"

namespace k6200 {

bool PictureFile::find(std::wstring_view folder, std::wstring_view baseName)
{
    const std::pair<Kind, std::wstring_view> candidates[] = { { Bitmap, L".bmp" }, { Metafile, L".svg" } };
    for (const auto& [candidateKind, extension] : candidates) {
        std::wstring candidate = pathJoin(folder, std::wstring(baseName).append(extension));
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(platform::fsPath(candidate), error))) {
            kind = candidateKind;
            path = std::move(candidate);
            return true;
        }
    }
    path.clear();
    return false;
}

} // namespace k6200
