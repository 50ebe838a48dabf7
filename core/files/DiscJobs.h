#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/files/DirListing.h"
#include "core/thread/LongProcess.h"

// The disc operations run under a progress dialog: importing project folders, copying entries
// between folders and deleting them. A copy is written beside its target and takes the target's
// place only once whole, so a failure, a cancel or a crash leaves the target as it was.
namespace k6200 {

// Copies the listed folders from source into target, each replacing a target folder of its name
// once the copy is whole. With a marker name, that exchange file is taken off the copy and, for
// good, off the source before the copy takes the target's place: a source whose marker cannot be
// taken off (a write-protected or failing disc) is not imported, and none is imported twice.
class Importer : public LongProcess {
public:
    Importer(
        std::wstring sourceFolder, std::wstring targetFolder, std::wstring markerName, std::vector<DirEntry> entries);
    int run() override;

private:
    // 0 also when there is no marker to take off.
    int32_t takeMarkerOff(const std::wstring& folder) const;

    std::wstring source_;
    std::wstring target_;
    std::wstring marker_;
    std::vector<DirEntry> entries_;
};

// Copies the named files and folders that exist in source into target. With the size check, a file
// too large for the data disc's file system stops the job with 23.
class Copier : public LongProcess {
public:
    Copier(std::wstring sourceFolder, std::wstring targetFolder, std::vector<std::wstring> names, bool checkFileSize);
    int run() override;

private:
    std::wstring source_;
    std::wstring target_;
    std::vector<std::wstring> names_;
    bool checkFileSize_;
};

// Deletes each named entry from the first folder and then, when that worked, from the second.
// Either folder may be empty, meaning none; two that are one folder count as the second alone.
// An entry that is gone already counts as deleted. The entries of the second folder go through
// deleteSecond when one is given (a project page's own deletion of its projects), else as files or
// trees.
class Deleter : public LongProcess {
public:
    // An interface error code.
    using EntryDeletion = std::function<int32_t(const std::wstring& name)>;

    Deleter(std::wstring firstFolder, std::wstring secondFolder, std::vector<std::wstring> names,
        EntryDeletion deleteSecond = {});
    int run() override;

private:
    std::vector<std::wstring> foldersInUse() const;
    int32_t deleteEntry(const std::wstring& folder, const std::wstring& name, bool inSecond);

    std::wstring first_;
    std::wstring second_;
    std::vector<std::wstring> names_;
    EntryDeletion deleteSecond_;
};

} // namespace k6200
