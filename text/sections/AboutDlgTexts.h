#pragma once

#include "text/lang/SectionTable.h"

// Row labels of the About box (operating hours, disc and data-disc space, build time, version,
// installation time).
#define ABOUT_DLG_TEXTS(TEXT) \
    TEXT(UptimeHours, L"Hours:") \
    TEXT(Capacity, L"Disc Capacity:") \
    TEXT(UsedSpace, L"Used Space:") \
    TEXT(FreeSpace, L"Free Space:") \
    TEXT(FlashCapacity, L"ORV_DISC Capacity:") \
    TEXT(FlashUsedSpace, L"ORV_DISC Used Space:") \
    TEXT(FlashFreeSpace, L"ORV_DISC Free Space:") \
    TEXT(Built, L"Built:") \
    TEXT(Version, L"Version:") \
    TEXT(Install, L"Installed:")

class AboutDlgSection : public LanguageSection {
public:
    AboutDlgSection()
        : LanguageSection(L"AboutDlg")
    {
        ORV_REGISTER_TEXTS(ABOUT_DLG_TEXTS);
    }

    ORV_DECLARE_TEXTS(ABOUT_DLG_TEXTS)
};

extern AboutDlgSection AboutDlgTexts;
