#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// What the About box tells: the program's version, when its file was built and installed, how
// full the program's disc and the data disc are.
struct AboutRow {
    std::wstring label;
    std::wstring value;
};

// dataDisc empty: no data disc was found.
std::vector<AboutRow> aboutRows(const std::filesystem::path& programFile, const std::wstring& dataDisc);

// When the file came onto this disc: its birth time where the file system keeps one, else the
// time its status last changed; as a UTC time_t, 0 when the file cannot be read.
std::time_t fileInstalledTime(const std::filesystem::path& file);

// Replaces the "log" folder of the disc by copies of the log folder's files, on the disc before
// the function returns; the log is closed meanwhile. Returns how many files could not be copied
// (all of them when the folder could not be made or put in the earlier one's place).
int exportLogFiles(const std::wstring& logFolder, const std::wstring& disc);
