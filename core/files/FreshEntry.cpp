#include "core/files/FreshEntry.h"

#include "core/files/FileCopy.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/stream/InterfaceError.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"

namespace k6200 {

FreshEntry::FreshEntry(std::wstring target)
    : target_(std::move(target))
    , temporary_(platform::widePath(platform::temporarySibling(platform::fsPath(target_))))
{
    // What earlier processes, stopped part way, left beside the target under its temporary names.
    for (const std::filesystem::path& leftover : platform::leftoversOf(platform::fsPath(target_))) {
        deletePath(platform::widePath(leftover), nullptr);
    }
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
    if (isExistingFolder(temporary_) && isExistingFolder(target_)) {
        // Drops the temporary itself when it cannot take the place.
        const int32_t code = replaceFolderWith(temporary_, target_);
        placed_ = code == InterfaceError::NoError;
        return code;
    }
    const int32_t code = movePath(temporary_, target_);
    placed_ = code == InterfaceError::NoError;
    drop();
    return code;
}

int32_t FreshEntry::addNew()
{
    const int32_t code
        = isCreatableName(target_) ? movePathNoReplace(temporary_, target_) : InterfaceError::InvalidName;
    placed_ = code == InterfaceError::NoError;
    drop();
    return code;
}

void FreshEntry::drop()
{
    if (!placed_) {
        deletePath(temporary_, nullptr);
    }
}

} // namespace k6200
