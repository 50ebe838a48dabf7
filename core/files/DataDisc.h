#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace k6200 {

// Where to look for the data disc. Tests pass a temporary tree in place of the system's folders.
struct DataDiscSources {
    // The command line's "data:" folder; used as the disc when given.
    std::wstring commandLineFolder;
    // The PC edition falls back to the folder "ORV_DISC" in the user's home.
    bool pcEdition = false;
    std::wstring homeFolder; // empty: $HOME
    std::filesystem::path byLabelFolder = "/dev/disk/by-label";
    std::filesystem::path mountTable = "/proc/self/mounts";
};

// The root folder of the data disc, the mounted volume labelled "ORV_DISC" (exactly, case-sensitive);
// empty when there is none.
std::wstring findDataDisc(const DataDiscSources& sources = {});
// The disc root without waiting: the labelled volume, else the local substitute folder (made when
// missing; there is none when the text is empty), else empty.
std::wstring dataDiscPath(std::wstring_view substituteFolder, const DataDiscSources& sources = {});

std::wstring analyserFolder(std::wstring_view root);
std::wstring balancerFolder(std::wstring_view root);
std::wstring routeFolder(std::wstring_view root);
std::wstring runupFolder(std::wstring_view root);

} // namespace k6200
