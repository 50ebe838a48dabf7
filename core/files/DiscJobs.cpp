#include "core/files/DiscJobs.h"

#include <filesystem>
#include <system_error>

#include "core/files/FileCopy.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/ILongProcessListener.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

void beginProgress(ILongProcessListener* listener, const std::vector<std::wstring>& paths)
{
    if (listener == nullptr) {
        return;
    }
    uint64_t total = 0;
    for (const std::wstring& path : paths) {
        addPathSize(total, path);
    }
    listener->begin(total);
    listener->onProgress();
}

} // namespace

Importer::Importer(
    std::wstring sourceFolder, std::wstring targetFolder, std::wstring markerName, std::vector<DirEntry> entries)
    : source_(std::move(sourceFolder))
    , target_(std::move(targetFolder))
    , marker_(std::move(markerName))
    , entries_(std::move(entries))
{
}

int Importer::run()
{
    std::vector<std::wstring> sources;
    for (const DirEntry& entry : entries_) {
        sources.push_back(pathJoin(source_, entry.name));
    }
    beginProgress(listener_, sources);
    for (const DirEntry& entry : entries_) {
        const std::wstring from = pathJoin(source_, entry.name);
        const std::wstring to = pathJoin(target_, entry.name);
        // The disc is the local folder itself: the project is already in place, only its marker goes.
        if (isSameEntry(from, to)) {
            if (const int32_t code = takeMarkerOff(from); code != InterfaceError::NoError) {
                return code;
            }
            continue;
        }
        if (!hasSpaceFor(from, target_)) {
            return InterfaceError::NoSpace;
        }
        // The local project stays as it was until the copy is whole, and is replaced only once the
        // disc's marker is gone for good: a marker left on a locked or failing stick would have the
        // project taken again at the next import, over what was measured into it since.
        const int32_t copied = copyEntry(from, to, listener_, &errorInfo_, [&](const std::wstring& copy) {
            const int32_t code = takeMarkerOff(copy);
            return code != InterfaceError::NoError ? code : takeMarkerOff(from);
        });
        if (isCancelled(listener_)) {
            return InterfaceError::NoError;
        }
        if (copied != InterfaceError::NoError) {
            return copied;
        }
    }
    return entries_.empty() ? InterfaceError::Unknown : InterfaceError::NoError;
}

int32_t Importer::takeMarkerOff(const std::wstring& folder) const
{
    if (marker_.empty()) {
        return InterfaceError::NoError;
    }
    const int32_t code = deleteFileIn(folder, marker_);
    if (code != InterfaceError::NoError) {
        return code;
    }
    // A stick pulled right after must not bring the marker back.
    return platform::syncFolder(platform::fsPath(folder)) ? InterfaceError::NoError : InterfaceError::Write;
}

Copier::Copier(
    std::wstring sourceFolder, std::wstring targetFolder, std::vector<std::wstring> names, bool checkFileSize)
    : source_(std::move(sourceFolder))
    , target_(std::move(targetFolder))
    , names_(std::move(names))
    , checkFileSize_(checkFileSize)
{
}

int Copier::run()
{
    std::vector<std::wstring> sources;
    for (const std::wstring& name : names_) {
        sources.push_back(pathJoin(source_, name));
    }
    beginProgress(listener_, sources);
    bool copiedAny = false;
    for (const std::wstring& name : names_) {
        const std::wstring from = pathJoin(source_, name);
        if (!pathExists(from)) {
            continue;
        }
        const std::wstring to = pathJoin(target_, name);
        const bool inPlace = isSameEntry(from, to);
        if (!inPlace && ((checkFileSize_ && !fitsFileSizeLimit(from)) || !hasSpaceFor(from, target_))) {
            return InterfaceError::NoSpace;
        }
        const int32_t code = copyEntry(from, to, listener_, &errorInfo_);
        if (isCancelled(listener_)) {
            return InterfaceError::NoError;
        }
        if (code != InterfaceError::NoError) {
            return code;
        }
        copiedAny = true;
    }
    return copiedAny ? InterfaceError::NoError : InterfaceError::Unknown;
}

Deleter::Deleter(
    std::wstring firstFolder, std::wstring secondFolder, std::vector<std::wstring> names, EntryDeletion deleteSecond)
    : first_(std::move(firstFolder))
    , second_(std::move(secondFolder))
    , names_(std::move(names))
    , deleteSecond_(std::move(deleteSecond))
{
}

std::vector<std::wstring> Deleter::foldersInUse() const
{
    // The disc being the local folder itself (the data folder given as the disc), its entries go
    // once, the way the second folder's go.
    if (!first_.empty() && !second_.empty() && isSameEntry(first_, second_)) {
        return { second_ };
    }
    std::vector<std::wstring> folders;
    for (const std::wstring& folder : { first_, second_ }) {
        if (!folder.empty()) {
            folders.push_back(folder);
        }
    }
    return folders;
}

int Deleter::run()
{
    const std::vector<std::wstring> folders = foldersInUse();
    std::vector<std::wstring> paths;
    for (const std::wstring& folder : folders) {
        for (const std::wstring& name : names_) {
            paths.push_back(pathJoin(folder, name));
        }
    }
    beginProgress(listener_, paths);
    for (const std::wstring& name : names_) {
        for (size_t i = 0; i < folders.size(); ++i) {
            // The second folder, when there is one, is the last in use.
            const bool inSecond = !second_.empty() && i + 1 == folders.size();
            const int32_t code = deleteEntry(folders[i], name, inSecond);
            if (isCancelled(listener_)) {
                return InterfaceError::NoError;
            }
            if (code != InterfaceError::NoError) {
                return code;
            }
        }
    }
    return InterfaceError::NoError;
}

int32_t Deleter::deleteEntry(const std::wstring& folder, const std::wstring& name, bool inSecond)
{
    const std::wstring path = pathJoin(folder, name);
    if (!inSecond || !deleteSecond_) {
        return deletePath(path, listener_);
    }
    // What is gone already needs no deleting.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(platform::fsPath(path), error))) {
        return InterfaceError::NoError;
    }
    uint64_t size = 0;
    addPathSize(size, path);
    const int32_t code = deleteSecond_(name);
    if (listener_ != nullptr) {
        listener_->done += size;
        listener_->onProgress();
    }
    return code;
}

} // namespace k6200
