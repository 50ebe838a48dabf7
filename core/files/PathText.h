#pragma once

#include <string>
#include <string_view>

// Paths are wide strings joined with '/'. These functions work on the text; only uniqueNumberedName
// and uniqueNumberedPath look at the disc.
namespace k6200 {

// a + "/" + b, without checking whether a ends with a separator already; an empty part gives the other.
std::wstring pathJoin(std::wstring_view a, std::wstring_view b);
void joinPathText(std::wstring_view a, std::wstring_view b, std::wstring& out);
// Up to the last separator; empty when there is none.
std::wstring parentPath(std::wstring_view path);
// After the last separator; the whole path when there is none.
std::wstring fileNameOf(std::wstring_view path);
// fileNameOf without its last extension.
std::wstring baseNameOf(std::wstring_view path);
// Splits at the last separator when it is not the first character; otherwise folder is the whole
// text, name is empty and the result false.
bool splitPath(std::wstring_view text, std::wstring& folder, std::wstring& name);

// The text cut at the first occurrence of suffix, followed by suffix.
std::wstring ensureSuffix(std::wstring_view text, std::wstring_view suffix);
std::wstring makeCopyName(std::wstring_view name);
// The first of base01, base02, ... (base100 after base99) up to base9999 that the folder does not
// hold: the proposed name of a new item; empty when all are taken.
std::wstring uniqueNumberedName(std::wstring_view folder, std::wstring_view base);
// folder/uniqueNumberedName; empty when all are taken.
std::wstring uniqueNumberedPath(std::wstring_view folder, std::wstring_view base);
bool hasSuffix(std::wstring_view path, std::wstring_view suffix);

bool isAllWhiteSpace(std::wstring_view text, size_t count);
// True when the first character of text[0, count) that is not white space is c.
bool firstNonSpaceIs(std::wstring_view text, size_t count, wchar_t c);
// Empty or white space only: a name that shows as a blank row, which nobody can tell apart.
bool isBlankName(std::wstring_view name);
// Folder names may hold no dot either.
bool isValidFolderName(std::wstring_view name);
bool isValidFileName(std::wstring_view name);
// A name from outside (a profile name, an online id) that becomes part of a file name: not empty,
// and nothing in it that could lead out of the folder it is put in (a path separator or "..").
bool isSafeNameInPath(std::wstring_view name);

} // namespace k6200
