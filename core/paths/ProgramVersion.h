#pragma once

#include <string>
#include <string_view>

namespace k6200 {

// The program's file version, major.minor.build.private.
struct FileVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    int privatePart = 0;
};

inline constexpr FileVersion programFileVersion { 2, 56, 0, 0 };

// "%02d%02d" of major and minor, or "%02d%02d%02d" with the build when that is not 0: 2.56.0.0 gives "0256".
std::wstring formatVersionText(const FileVersion& version);
// The text of this program's version, shown on the About page and in the start-up log.
const std::wstring& versionText();

// The version stamp's file name; a data folder without it has not been started on yet.
inline constexpr std::wstring_view versionFileName = L"orvver";

// Writes the version stamp: the file "orvver" in the folder holding the single character "2".
// A stamp that cannot be written is logged with its reason; the work goes on without it.
void writeVersionFile(std::wstring_view folder);

} // namespace k6200
