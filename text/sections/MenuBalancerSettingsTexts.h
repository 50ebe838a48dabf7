/*
 * Holds the three captions that lead to the balancer's basic, units and rotor settings.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The balancer page's menu and its settings menu.
#define MENU_BALANCER_SETTINGS_TEXTS(TEXT) \
    TEXT(BasicSettings, L"Basic Settings") \
    TEXT(UnitsSettings, L"Units Settings") \
    TEXT(RotorSettings, L"Rotor Settings")

// Separate from MenuBalancerSection, so an entry added here is not found through
// MenuBalancerTexts, although both serve the same page.
class MenuBalancerSettingsSection : public LanguageSection {
public:
    MenuBalancerSettingsSection()
        : LanguageSection(L"MenuBalancerSettings")
    {
        ORV_REGISTER_TEXTS(MENU_BALANCER_SETTINGS_TEXTS);
    }

    ORV_DECLARE_TEXTS(MENU_BALANCER_SETTINGS_TEXTS)
};

extern MenuBalancerSettingsSection MenuBalancerSettingsTexts;
