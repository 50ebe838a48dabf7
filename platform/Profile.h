#pragma once

// INI profile files with the behaviour of the Windows profile functions that the settings rely on:
// - sections and keys are found without regard to letter case, the first match counts, and they
//   keep the case they were first written with; blanks around names and values are not part of them;
// - a missing file, section or key reads as the caller's fallback;
// - a write changes only the line it concerns, or adds the key at the end of its section, or adds
//   the section at the end of the file; comments, other sections and their order stay as they were.
// A write that changes the file rewrites it through replaceFile, so a crash leaves the old file whole.
//
// A file is read in the encoding its byte-order mark names (UTF-16LE, UTF-16BE, UTF-8), else as
// UTF-8 when it is valid UTF-8, else as 8-bit Latin-1, and is written back in the same encoding and
// with the same line breaks. A file that a write creates is UTF-16LE with the mark FF FE and CR LF.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The largest profile file read: settings files hold some hundred keys, a few kB to some hundred
// kB. A larger file is no profile; it is neither read (its keys read as their fallbacks) nor
// written over.
inline constexpr size_t maxProfileBytes = 4 * 1024 * 1024;

struct ProfileEntry {
    std::wstring key;
    std::wstring value;
};

std::wstring readProfileString(
    const std::filesystem::path& file, std::wstring_view section, std::wstring_view key, std::wstring_view fallback);

// Every key of the first section of that name with its value, in file order.
std::vector<ProfileEntry> readProfileSection(const std::filesystem::path& file, std::wstring_view section);

// Sets the value of a key, creating the file, the section or the key as needed. Names and values
// that would break the line structure (a line break anywhere, "]" in a section name, "=" in a key,
// a key that would read as a comment or a section header, an empty name) are refused with false,
// as is any failure to rewrite the file.
bool writeProfileString(
    const std::filesystem::path& file, std::wstring_view section, std::wstring_view key, std::wstring_view value);

// Removing what is not there succeeds and leaves the file untouched.
bool removeProfileKey(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key);
bool removeProfileSection(const std::filesystem::path& file, std::wstring_view section);

// The comparison that sections and keys are looked up with.
bool profileNamesEqual(std::wstring_view a, std::wstring_view b);

// While it lives, the reads and writes of one file on this thread work on a copy of the file in
// memory, and the changes are written once when the session ends: a full save of several hundred
// keys then costs one crash-safe rewrite instead of one per key, and a crash in between leaves
// the old file whole. The file is matched by the path as given. Sessions end in the reverse order
// of their start. A session of a file that a session on this thread holds already joins that one,
// which then writes the changes of both: a step may hold a session around calls that hold their own.
class ProfileSession {
public:
    explicit ProfileSession(const std::filesystem::path& file);
    ~ProfileSession();
    ProfileSession(const ProfileSession&) = delete;
    ProfileSession& operator=(const ProfileSession&) = delete;

    // Writes the changes so far; false when that fails, with errno telling why (they are then
    // dropped, as a failed single write would be), and false too when a change was refused because
    // the file could not be read (a missing file is no read error). A joined session leaves that to
    // the session it joined. Changes left when the session ends are committed then; whoever must know whether
    // they reached the file commits before.
    bool commit();

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace platform
