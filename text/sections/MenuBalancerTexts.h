/*
 * Holds the balancer captions for vectors, report and total mass in a shared section object.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The balancer page's menu and its settings menu.
#define MENU_BALANCER_TEXTS(TEXT) \
    TEXT(BalancingVectors, L"Balancing Vectors") \
    TEXT(BalancingReport, L"Balancing Report") \
    TEXT(TotalMass, L"Total Mass")

class MenuBalancerSection : public LanguageSection {
public:
    MenuBalancerSection()
        : LanguageSection(L"MenuBalancer")
    {
        // The list is registered under "MenuBalancer"; the settings captions belong to their own
        // section.
        ORV_REGISTER_TEXTS(MENU_BALANCER_TEXTS);
    }

    ORV_DECLARE_TEXTS(MENU_BALANCER_TEXTS)
};

extern MenuBalancerSection MenuBalancerTexts;
