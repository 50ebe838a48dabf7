/*
 * Confines requested paths to a root folder and reads, writes and probes single files.
 * confinedPath checks the text first, then resolves the links of the folder and compares it with
 * the resolved root. The last name is left unresolved, so readWholeFile and fileExists open with
 * O_NOFOLLOW in case a link has taken that name since the check.
 */
#include "server/command/ServerFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileReplace.h"
#include "platform/RegularFile.h"

namespace r2616 {

namespace {

// Compares whole components, so /srv/app2 is not inside /srv/app although the text begins alike.
// The folder counts as inside itself.
bool isInside(const std::filesystem::path& folder, const std::filesystem::path& path)
{
    auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

// The folder with every link resolved. A folder not there yet is judged by its nearest ancestor
// that is: the missing rest holds no link and, ".." being refused, cannot lead out.
std::optional<std::filesystem::path> resolvedFolder(const std::filesystem::path& folder)
{
    std::filesystem::path existing = folder;
    std::filesystem::path missing;
    std::error_code error;
    // symlink_status does not follow links, so a dangling link ends the search as existing and
    // canonical then fails on it.
    while (!std::filesystem::exists(std::filesystem::symlink_status(existing, error))) {
        if (existing == existing.parent_path()) {
            return std::nullopt;
        }
        missing = missing.empty() ? existing.filename() : existing.filename() / missing;
        existing = existing.parent_path();
    }
    const auto resolved = std::filesystem::canonical(existing, error);
    if (error) {
        return std::nullopt;
    }
    return missing.empty() ? resolved : resolved / missing;
}

} // namespace

// The text ends at the first zero or after n bytes, so a completely filled field needs no
// terminator.
std::string fieldText(const uint8_t* field, size_t n)
{
    return std::string(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field), n));
}

std::optional<std::filesystem::path> confinedPath(const std::filesystem::path& root, const std::string& requested)
{
    std::string text = requested;
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::filesystem::path asked(text);
    if (text.empty() || asked.filename().empty()) {
        return std::nullopt;
    }
    // Whole components are compared, so a name such as "a..b" passes.
    for (const auto& part : asked) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    std::error_code error;
    const auto base = std::filesystem::canonical(root, error);
    if (error) {
        return std::nullopt;
    }
    // An absolute path is accepted too, provided its folder proves to be inside the root.
    const auto full = asked.is_absolute() ? asked : root / asked;
    const auto folder = resolvedFolder(full.parent_path());
    if (!folder || !isInside(base, *folder)) {
        return std::nullopt;
    }
    const auto file = *folder / asked.filename();
    const auto status = std::filesystem::symlink_status(file, error);
    // A link or folder under the last name is refused, while a name not there yet passes, as new
    // files need it.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return std::nullopt;
    }
    return file;
}

FileResult readWholeFile(const std::filesystem::path& file, size_t limit, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::string text;
    switch (platform::readRegularFile(file, limit, text, O_NOFOLLOW)) {
    case 0:
        break;
    case EFBIG:
        return FileResult::TooLarge;
    case EIO:
        return FileResult::CannotRead;
    default:
        return FileResult::CannotOpen;
    }
    // An empty file is not read whole.
    if (text.empty()) {
        return FileResult::CannotRead;
    }
    bytes.assign(text.begin(), text.end());
    return FileResult::Done;
}

FileResult writeWholeFile(const std::filesystem::path& file, const uint8_t* bytes, size_t count)
{
    if (count == 0) {
        // Only a file that is not there yet is made; an existing one is left whole.
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // EEXIST is no creation failure; it falls through to CannotWrite, like a file newly made
        // without content.
        if (fd < 0 && errno != EEXIST) {
            return FileResult::CannotCreate;
        }
        if (fd >= 0) {
            close(fd);
        }
        return FileResult::CannotWrite;
    }
    platform::ReplaceFailure failure = platform::ReplaceFailure::None;
    if (!platform::replaceFile(file, { reinterpret_cast<const char*>(bytes), count }, failure)) {
        return failure == platform::ReplaceFailure::Create ? FileResult::CannotCreate : FileResult::CannotWrite;
    }
    return FileResult::Done;
}

bool fileExists(const std::filesystem::path& file)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer. The type is then read
    // from the descriptor, so it belongs to the file that was opened.
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular;
}

} // namespace r2616
