#pragma once

// A record folder: "header", "data", "preview", "tail" and optional "notices.txt" in root/name.
// The functions answer the codes of the storage layer (InterfaceError); those that make or remove
// a folder answer 18 without root or name and 12 for a name that would lead out of the root.

#include <cstdint>
#include <string>
#include <string_view>

namespace k6200 {

struct RecorderHeader;

inline constexpr wchar_t recordHeaderFile[] = L"header";
inline constexpr wchar_t recordDataFile[] = L"data";
inline constexpr wchar_t recordPreviewFile[] = L"preview";
inline constexpr wchar_t recordTailFile[] = L"tail";
inline constexpr wchar_t recordNoticesFile[] = L"notices.txt";

// Makes the folder and its "header" with the default header under a side name beside the records;
// the folder takes its name only once its header is whole, and both are on the disc when it answers
// 0; 9 when the name is taken.
int createRecord(std::wstring_view root, std::wstring_view name);
// A new record with the source's header (settings, format, triggers) and no data.
int copyRecordSettings(std::wstring_view root, std::wstring_view newName, std::wstring_view sourceName);
// Removes the folder, or an older single-file record of that name.
int deleteRecord(std::wstring_view root, std::wstring_view name);
// Deletes everything in the folder except "header".
int clearRecordData(std::wstring_view root, std::wstring_view name);
bool recordHasData(std::wstring_view root, std::wstring_view name);
// A recording that stored nothing: its empty "data" and its "preview" and "tail" go, so the record
// is one without data again; "header" and the notices stay. Nothing changes when it holds data.
void dropEmptyRecording(std::wstring_view root, std::wstring_view name);
// Empty when the record folder does not exist.
std::wstring recordNoticesPath(std::wstring_view root, std::wstring_view name);
bool recordHasNotices(std::wstring_view root, std::wstring_view name);

// 3 for a "header" of another version, 30 for one whose frame count and trailer size describe no
// block the frame decoder can lay out, else 0 or the stream's code.
int readHeaderFile(std::wstring_view root, std::wstring_view name, RecorderHeader& header);
// Replaces "header" as a whole, so a failed write keeps the previous one.
int writeHeaderFile(std::wstring_view root, std::wstring_view name, const RecorderHeader& header);

} // namespace k6200
