#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

// Creating folders and files; results are interface error codes.
namespace k6200 {

// Not a name the data disc's file system would silently change or refuse: not empty, not ending
// in white space or a dot.
bool isCreatableName(std::wstring_view path);
// One folder, not its parents. A name ending in white space or a dot is refused with 12 untried.
// Its name is not yet on the disc: for a folder inside a job's temporary, which the job puts on
// the disc whole, or one whose job syncs it itself.
int32_t makeDirectory(std::wstring_view path);
// As makeDirectory, and the new folder is on the disc with its name in the folder that holds it
// before this returns: what is stored in it later outlasts a power loss with it. When that sync
// fails the folder is taken away again and the result is 24.
int32_t makeDirectoryOnDisc(std::wstring_view path);
// The folder and those above it that are missing, each made by makeDirectoryOnDisc from the top
// down; no error when the folder is there. A file in the place of one of them is an error.
int32_t makeDirectoriesOnDisc(std::wstring_view path);
// True when the folder exists or was made by makeDirectoryOnDisc; false for a file of that name.
bool ensureDirectory(std::wstring_view path);
// A new empty file; 9 when it exists.
int32_t createEmptyFile(std::wstring_view path);
// Creates folder/name empty unless it exists; 0 or the stream's error.
int32_t createFileIfMissing(std::wstring_view folder, std::wstring_view name);
// The code for the system's last error (errno): not found 11, exists 9, bad name 12, else fallback.
int32_t errorFromLastError(int32_t fallback);

FILE* openTextFile(std::wstring_view path);
void closeTextFile(FILE* file);

} // namespace k6200
