#include "core/paths/PictureFile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"

namespace k6200 {

bool PictureFile::find(std::wstring_view folder, std::wstring_view baseName)
{
    const std::pair<Kind, std::wstring_view> candidates[] = { { Bitmap, L".bmp" }, { Metafile, L".svg" } };
    for (const auto& [candidateKind, extension] : candidates) {
        std::wstring candidate = pathJoin(folder, std::wstring(baseName).append(extension));
        const std::filesystem::path file = platform::fsPath(candidate);
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::status(file, error))) {
            kind = candidateKind;
            path = std::move(candidate);
            return true;
        }
        // A link that leads nowhere or round in a loop holds no picture, but someone put it there:
        // the log says why it is passed over for the next place.
        std::error_code linkError;
        if (error && std::filesystem::is_symlink(std::filesystem::symlink_status(file, linkError))) {
            const std::string why = error.value() == ENOENT ? "a link that leads nowhere" : error.message();
            Log::instance().print(0, L"Error loading picture %s: %s", candidate, platform::fromUtf8(why));
        }
    }
    path.clear();
    return false;
}

} // namespace k6200
