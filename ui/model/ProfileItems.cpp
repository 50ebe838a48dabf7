/*
 * Builds the rows of the profiles list and picks the one to select. The fixed rows come first,
 * then one row per stored file title. The first row exists only while a profile is current, so
 * positions shift and rows are recognised by id.
 */
#include "ui/model/ProfileItems.h"


#include "core/util/Printf.h"
#include "text/sections/ProfilesTexts.h"
#include "ui/model/FileTitles.h"

std::vector<ProfileItem> profileItems(std::wstring_view currentProfile, std::wstring_view profilesFolder)
{
    std::vector<ProfileItem> items;
    if (!currentProfile.empty()) {
        items.push_back({ printfText(std::wstring_view(ProfilesTexts.SaveSettingsTo.str()), std::wstring(currentProfile)),
            profileitem::SaveToCurrent });
    }
    items.push_back({ ProfilesTexts.SaveSettingsAsNew, profileitem::SaveAsNew });
    items.push_back({ ProfilesTexts.Factory, profileitem::Factory });
    for (std::wstring& title : listFileTitles(profilesFolder)) {
        items.push_back({ std::move(title), profileitem::Stored });
    }
    return items;
}

int profileItemToSelect(const std::vector<ProfileItem>& items, std::wstring_view currentProfile)
{
    int factory = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // The id is tested too, so a fixed row whose label equals the profile name is not taken
        // for a stored profile.
        if (items[i].id == profileitem::Stored && items[i].label == currentProfile) {
            return static_cast<int>(i);
        }
        if (items[i].id == profileitem::Factory) {
            factory = static_cast<int>(i);
        }
    }
    return factory;
}
