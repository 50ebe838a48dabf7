#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

// Replaces the whole content of a file so that a crash or a failed write leaves either the old
// file or the new one, never a torn one: the bytes go to a fresh file beside it, which is synced
// and then renamed over the old name. A new file gets the usual permissions, a replaced one keeps
// its own. The fresh file has a side name of the job (SideName.h), a form nobody gives a file of
// their own. Such temporary files that stopped jobs left beside the file are removed.
// False when any step fails; the old file is then untouched, unless only the sync of the folder
// after the rename failed: the new bytes then have the name but are not known to be on the disc.
bool replaceFile(const std::filesystem::path& file, std::string_view bytes);

enum class ReplaceFailure { None, Create, Write };
// As above; a failure tells whether the new file could not be created beside the old one, or its
// bytes could not be written and put in the old one's place.
bool replaceFile(const std::filesystem::path& file, std::string_view bytes, ReplaceFailure& failure);

// Removes the temporary files that stopped jobs left in the folder and every folder below it, and
// no other file (links to folders are not followed); their paths, in no order.
std::vector<std::filesystem::path> removeLeftoversBelow(const std::filesystem::path& folder);

// The fresh entries beside the file, of its own name, that stopped jobs left there.
std::vector<std::filesystem::path> leftoversOf(const std::filesystem::path& file);
// The fresh entries of any name that stopped jobs left in the folder. Neither counts the entries of
// a job that left its plan of placing them (SideKind::Plan): they are its plan's to complete or undo.
std::vector<std::filesystem::path> leftoversIn(const std::filesystem::path& folder);
// The name is a side name of a job (of any kind, also of the earlier form or being removed).
bool isTemporaryName(std::string_view name);

// Waits until the folder's entries (files made, renamed or removed in it) are on the disc: only
// then do they outlast a power loss. False when that fails.
bool syncFolder(const std::filesystem::path& folder);
// The same for the folder that holds entry: a rename of entry outlasts a power loss only then.
bool syncFolderOf(const std::filesystem::path& entry);
// Waits until the file, or the folder with every file and folder below it, is on the disc, the
// deepest first; links are not followed, and nothing but files and folders is synced. False when
// any of them fails to sync, or entry is neither a file nor a folder.
bool syncTree(const std::filesystem::path& entry);

} // namespace platform
