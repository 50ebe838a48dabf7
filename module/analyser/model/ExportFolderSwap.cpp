/*
 * Replaces a folder as a whole: new content is built in a sibling folder, which takes the target's
 * name only on commit. Call begin, fill the fresh folder, then commit once; without a successful
 * commit the destructor deletes the fresh folder.
 */
#include "module/analyser/model/ExportFolderSwap.h"

#include <filesystem>
#include <system_error>

#include "platform/FsPath.h"

namespace k6200 {

namespace {

// A sibling of the target that does not exist yet.
std::filesystem::path freeSibling(const std::filesystem::path& target, const char* suffix)
{
    // For a target "out" this tries "out~new0", then "out~new1". Staying beside the target lets
    // the later rename avoid a copy.
    for (int i = 0;; ++i) {
        std::filesystem::path candidate = target;
        candidate += suffix + std::to_string(i);
        std::error_code error;
        if (!std::filesystem::exists(candidate, error) && !error) {
            return candidate;
        }
    }
}

} // namespace

ExportFolderSwap::ExportFolderSwap(std::wstring target)
    : target_(std::move(target))
{
}

ExportFolderSwap::~ExportFolderSwap()
{
    if (!committed_ && !fresh_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(platform::fsPath(fresh_), error);
    }
}

bool ExportFolderSwap::begin()
{
    const std::filesystem::path fresh = freeSibling(platform::fsPath(target_), "~new");
    std::error_code error;
    // False without an error means the folder already existed, which also counts as failure.
    if (!std::filesystem::create_directories(fresh, error)) {
        return false;
    }
    fresh_ = platform::widePath(fresh);
    return true;
}

bool ExportFolderSwap::commit()
{
    if (fresh_.empty() || committed_) {
        return false;
    }
    const std::filesystem::path target = platform::fsPath(target_);
    std::error_code error;
    std::filesystem::path old;
    if (std::filesystem::exists(target, error)) {
        old = freeSibling(target, "~old");
        std::filesystem::rename(target, old, error);
        if (error) {
            return false;
        }
    }
    // A folder, not a file: it takes the target's name by rename once the earlier one stepped aside.
    std::filesystem::rename(platform::fsPath(fresh_), target, error);
    if (error) {
        // Puts the earlier folder back under its name when the new one could not take it.
        if (!old.empty()) {
            std::filesystem::rename(old, target, error);
        }
        return false;
    }
    committed_ = true;
    // The swap already counts as done; leftovers of the old folder don't change the result.
    if (!old.empty()) {
        std::filesystem::remove_all(old, error);
    }
    return true;
}

} // namespace k6200
