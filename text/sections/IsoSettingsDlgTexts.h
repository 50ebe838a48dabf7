#pragma once

#include "text/lang/SectionTable.h"

// The ISO machine class of a measuring point (group and foundation). Group1 to Group4 are held
// as an array of four texts in group order: they describe machine groups 1 to 4.
#define ISO_SETTINGS_DLG_TEXTS(TEXT) \
    TEXT(IsoMachineGroup, L"ISO Machine Group") \
    TEXT(IsoMachineFoundation, L"ISO Machine Foundation") \
    TEXT(Group, L"Group") \
    TEXT(GroupUndef, L"undef") \
    TEXT(NotUsed, L"not used") \
    TEXT(Foundation, L"Foundation") \
    TEXT(FoundationRigid, L"rigid") \
    TEXT(FoundationFlexible, L"flexible")

// The descriptions of the ISO machine groups 1 to 4, picked by group.
#define ISO_SETTINGS_DLG_GROUP_TEXTS(TEXT) \
    TEXT(Group1, L"Large machines (rated power above 300kW) with a shaft height greater than 315 mm.") \
    TEXT(Group2, L"Medium-sized machines (rated power from 15 kW to 300 kW) and electrical machines with a shaft height between 160 and 315 mm.") \
    TEXT(Group3, L"Pumps with multivane impeller and with separate driver with rated power above 15 kW.") \
    TEXT(Group4, L"Pumps with multivane impeller and with integrated driver with rated power above 15 kW.")

class IsoSettingsDlgSection : public LanguageSection {
public:
    static constexpr size_t GroupCount = ORV_TEXT_COUNT(ISO_SETTINGS_DLG_GROUP_TEXTS);

    IsoSettingsDlgSection()
        : LanguageSection(L"IsoSettingsDlg")
    {
        ORV_REGISTER_TEXTS(ISO_SETTINGS_DLG_TEXTS);
        ORV_REGISTER_TEXT_ARRAY(machineGroups, ISO_SETTINGS_DLG_GROUP_TEXTS);
    }

    ORV_DECLARE_TEXTS(ISO_SETTINGS_DLG_TEXTS)
    std::array<LocalizedText, GroupCount> machineGroups;
};

extern IsoSettingsDlgSection IsoSettingsDlgTexts;
