/*
 * Holds the captions of the main menus as members of one shared object, so that pages using the
 * same entry show the same wording.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Entries of the module pages' main menus; several captions hold a line feed.
#define MENU_TEXTS(TEXT) \
    TEXT(Project, L"Project") \
    TEXT(Set, L"Set") \
    TEXT(Route, L"Route") \
    TEXT(Machine, L"Machine") \
    TEXT(Level1, L"L1") \
    TEXT(Level2, L"L2") \
    TEXT(Point, L"Point") \
    TEXT(Sensors, L"Sensors") \
    TEXT(Update, L"Update") \
    TEXT(Settings, L"Settings") \
    TEXT(MoravSettings, L"MORAV\nSettings") \
    TEXT(LubriSettings, L"Lubri\nSettings") \
    TEXT(PlaybackSettings, L"Playback\nSettings") \
    TEXT(Meas, L"Meas") \
    TEXT(Trend, L"Trend") \
    TEXT(Record, L"Record") \
    TEXT(BalancerSettings, L"Balancer\nSettings") \
    TEXT(Global, L"Global") \
    TEXT(MainScreen, L"Main\nScreen") \
    TEXT(CloseProject, L"Close\nProject") \
    TEXT(Exit, L"Exit")

class MenuSection : public LanguageSection {
public:
    MenuSection()
        : LanguageSection(L"Menu")
    {
        // Captions such as "Main\nScreen" contain their own line break. Code that shows them in a
        // single-line place, or compares them with plain text, has to allow for it.
        ORV_REGISTER_TEXTS(MENU_TEXTS);
    }

    ORV_DECLARE_TEXTS(MENU_TEXTS)
};

extern MenuSection MenuTexts;
