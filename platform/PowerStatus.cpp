/*
 * Visits the supply folders in sorted order and fills the status from the first battery, reading
 * the first line of each attribute file; what cannot be read leaves the defaults.
 */
#include "platform/PowerStatus.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

namespace {

std::string firstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

PowerStatus readPowerStatus(const std::filesystem::path& supplies)
{
    PowerStatus status;
    // With an error code, a folder that cannot be opened yields no entries instead of throwing.
    std::error_code error;
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(supplies, error)) {
        entries.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the choice repeatable.
    std::sort(entries.begin(), entries.end());
    for (const std::filesystem::path& supply : entries) {
        if (firstLine(supply / "type") != "Battery") {
            continue;
        }
        status.hasBattery = true;
        const std::string capacity = firstLine(supply / "capacity");
        int percent = 0;
        const auto [end, result] = std::from_chars(capacity.data(), capacity.data() + capacity.size(), percent);
        // "87" gives 87; an empty file keeps 100.
        if (result == std::errc() && end != capacity.data()) {
            status.percent = std::clamp(percent, 0, 100);
        }
        status.charging = firstLine(supply / "status") == "Charging";
        break;
    }
    return status;
}

} // namespace platform
