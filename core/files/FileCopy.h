#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/files/FileErrorInfo.h"

namespace k6200 {

class ILongProcessListener;

// Copies one file, overwriting the target, with its bytes reported to the listener while it runs.
// A cancel through the listener stops the copy, removes the partial target and fails it with 24.
// The first failure of a job goes to errorInfo when one is given.
int32_t copyFile(
    std::wstring_view source, std::wstring_view target, ILongProcessListener* listener, FileErrorInfo* errorInfo);

// Copies everything under source into the existing folder target. Symbolic links are skipped: the
// copy never leaves the source tree. Returns 0 at once when the listener is cancelled.
int32_t copyDirectoryTree(
    std::wstring_view source, std::wstring_view target, ILongProcessListener* listener, FileErrorInfo* errorInfo);

// A file or a folder tree in the place of target, copied beside it first (FreshEntry): an earlier
// target of that name stays as it was until the copy is whole, and a cancelled or failed copy
// leaves nothing behind. With beforePlacing, the whole copy, given by its path, takes the target's
// place only when beforePlacing gives 0; its code otherwise, and the target stays as it was.
using BeforePlacing = std::function<int32_t(const std::wstring& copy)>;
int32_t copyEntry(std::wstring_view from, std::wstring_view to, ILongProcessListener* listener,
    FileErrorInfo* errorInfo, const BeforePlacing& beforePlacing = {});

// Replaces target so that a crash leaves the old or the new file, never a torn one: the copy goes to
// target + ".tmp", the old file steps aside as target + ".bck", the copy takes its name. A target
// that is not there yet is copied beside it (FreshEntry). Either way the copy is on the disc before
// it takes the name and the name before the result is 0: only then may the caller delete the source.
int32_t copyFileSafely(std::wstring_view source, std::wstring_view target, ILongProcessListener* listener);
// Brings back a consistent target after an interrupted copyFileSafely.
void recoverSafeCopy(std::wstring_view target);

} // namespace k6200
