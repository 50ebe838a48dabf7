/*
 * Holds the Profiles section's eleven texts, registered and declared from one macro table.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The settings-profile menu and its messages.
#define PROFILES_TEXTS(TEXT) \
    TEXT(SelectProfile, L"Select profile") \
    TEXT(SaveSettingsTo, L"Save settings to %s", L"%s: name of the current profile") \
    TEXT(SaveSettingsAsNew, L"Save settings as new profile") \
    TEXT(Factory, L"Factory") \
    TEXT(EnterProfileName, L"Enter the profile name") \
    TEXT(ProfileCouldNotBeCreated, L"Profile could not be created") \
    TEXT(ProfileDirectoryCouldNotBeCreated, L"Profile directory could not be created") \
    TEXT(ProfileAlreadyExists, L"Profile already exists") \
    TEXT(SettingsSaved, L"Settings saved") \
    TEXT(SettingsNotSaved, L"Settings not saved") \
    TEXT(ProfileNotDeleted, L"Profile could not be deleted")

class ProfilesSection : public LanguageSection {
public:
    ProfilesSection()
        : LanguageSection(L"Profiles")
    {
        // SaveSettingsTo is a format while the other rows are plain text. With a profile called
        // Pump it reads "Save settings to Pump", and a translation must keep the %s for the name
        // to appear.
        ORV_REGISTER_TEXTS(PROFILES_TEXTS);
    }

    ORV_DECLARE_TEXTS(PROFILES_TEXTS)
};

extern ProfilesSection ProfilesTexts;
