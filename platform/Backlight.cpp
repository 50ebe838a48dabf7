/*
 * Chooses a device folder once, in the constructor, and then opens its text files anew for each
 * reading or setting, so no value is cached. Without a device the path stays empty, and the
 * queries return nothing.
 */
#include "platform/Backlight.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// Reads the digits at the start of the first line and ignores what follows them. A leading space
// or sign, or a number above 32 bits, gives nothing.
std::optional<uint32_t> readNumber(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line)) {
        return std::nullopt;
    }
    uint32_t value = 0;
    const auto [end, result] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (result != std::errc() || end == line.data()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

Backlight::Backlight(std::filesystem::path devices)
{
    std::error_code error;
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(devices, error)) {
        entries.push_back(entry.path());
    }
    if (!entries.empty()) {
        // Directory order is unspecified; taking the smallest path makes the choice repeatable.
        device_ = *std::min_element(entries.begin(), entries.end());
    }
}

std::optional<uint32_t> Backlight::maximum() const
{
    if (!present()) {
        return std::nullopt;
    }
    const auto value = readNumber(device_ / "max_brightness");
    return value && *value > 0 ? value : std::nullopt;
}

std::optional<uint32_t> Backlight::brightness() const
{
    return present() ? readNumber(device_ / "brightness") : std::nullopt;
}

bool Backlight::setBrightness(uint32_t value) const
{
    if (!present()) {
        return false;
    }
    std::ofstream out(device_ / "brightness");
    out << value << '\n';
    // Flushed here so that a write the device refuses shows in the stream's state before it is
    // returned.
    out.flush();
    return static_cast<bool>(out);
}

} // namespace platform
