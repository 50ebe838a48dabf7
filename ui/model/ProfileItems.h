#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The items of the profiles list: what each does is its id.
namespace profileitem {
inline constexpr int32_t SaveToCurrent = 1; // only while a profile is current
inline constexpr int32_t SaveAsNew = 2;
inline constexpr int32_t Factory = 3;
inline constexpr int32_t Stored = 4; // one per profile file
} // namespace profileitem

struct ProfileItem {
    std::wstring label;
    int32_t id = 0;
};

// The list for the current profile (empty: none) and the profiles folder, the stored profiles
// sorted by name.
std::vector<ProfileItem> profileItems(std::wstring_view currentProfile, std::wstring_view profilesFolder);
// The row to select: the current profile's, else "Factory".
int profileItemToSelect(const std::vector<ProfileItem>& items, std::wstring_view currentProfile);
