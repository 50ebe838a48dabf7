#include "core/files/FreshEntry.h"

#include "core/files/FileCopy.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/stream/InterfaceError.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

FreshEntry::FreshEntry(std::wstring target)
    : target_(std::move(target))
    , temporary_(platform::widePath(platform::temporarySibling(platform::fsPath(target_))))
{
    const std::filesystem::path folder = platform::fsPath(target_).parent_path();
    clearLeftoversIn(folder.empty() ? L"." : platform::widePath(folder));
}

FreshEntry::~FreshEntry()
{
    drop();
}

int32_t FreshEntry::makeFolder()
{
    if (!isCreatableName(target_)) {
        return InterfaceError::InvalidName;
    }
    return makeDirectory(temporary_);
}

int32_t FreshEntry::replace()
{
    if (!platform::syncTree(platform::fsPath(temporary_))) {
        drop();
        return InterfaceError::Write;
    }
    if (isExistingFolder(temporary_) && isExistingFolder(target_)) {
        // Drops the temporary itself when it cannot take the place, and syncs the folder.
        const int32_t code = replaceFolderWith(temporary_, target_);
        placed_ = code == InterfaceError::NoError;
        return code;
    }
    return placed(movePath(temporary_, target_));
}

int32_t FreshEntry::addNew()
{
    if (!isCreatableName(target_)) {
        drop();
        return InterfaceError::InvalidName;
    }
    if (!platform::syncTree(platform::fsPath(temporary_))) {
        drop();
        return InterfaceError::Write;
    }
    return placed(movePathNoReplace(temporary_, target_));
}

int32_t FreshEntry::placed(int32_t moved)
{
    placed_ = moved == InterfaceError::NoError;
    drop();
    if (placed_ && !platform::syncFolderOf(platform::fsPath(target_))) {
        return InterfaceError::Write;
    }
    return moved;
}

void FreshEntry::drop()
{
    if (!placed_) {
        deletePath(temporary_, nullptr);
    }
}

void clearLeftoversIn(std::wstring_view folder)
{
    recoverReplacedFolders(folder);
    for (const std::filesystem::path& leftover : platform::leftoversIn(platform::fsPath(folder))) {
        deletePath(platform::widePath(leftover), nullptr);
    }
}

} // namespace k6200
