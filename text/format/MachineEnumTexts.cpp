/*
 * Writes the texts of a channel's ISO class and bearing. Plain codes go through tables to
 * writeCodeText; the packed class is first unpacked and then composed from the group and
 * foundation texts, and the bearing name depends on the source stored with it. The returning forms
 * wrap the write functions through returnedText.
 */
#include "text/format/MachineEnumTexts.h"

#include "core/project/BearingSetting.h"
#include "core/project/IsoMachineClass.h"
#include "core/util/AbsentValueText.h"
#include "core/util/Printf.h"
#include "platform/CaseFold.h"
#include "text/format/CodeTable.h"
#include "text/format/ReturnedText.h"
#include "text/sections/BearingSettingsDlgTexts.h"
#include "text/sections/IsoSettingsDlgTexts.h"

void writeIsoGroupText(std::wstring& out, BoundCode group)
{
    // Entries with a null text carry a literal instead, since the digits need no translation.
    static const CodeText table[] = {
        { 0, &IsoSettingsDlgTexts.GroupUndef },
        { 1, nullptr, L"1" },
        { 2, nullptr, L"2" },
        { 3, nullptr, L"3" },
        { 4, nullptr, L"4" },
    };
    writeCodeText(out, group, table);
}

std::wstring isoGroupText(BoundCode group)
{
    return returnedText(writeIsoGroupText, group);
}

void writeFoundationText(std::wstring& out, BoundCode foundation)
{
    static const CodeText table[] = {
        { 0, &IsoSettingsDlgTexts.FoundationRigid },
        { 1, &IsoSettingsDlgTexts.FoundationFlexible },
    };
    writeCodeText(out, foundation, table);
}

std::wstring foundationText(BoundCode foundation)
{
    return returnedText(writeFoundationText, foundation);
}

void writeIsoClassText(std::wstring& out, const uint8_t* packedClass)
{
    if (packedClass == nullptr) {
        out = AbsentValueText;
        return;
    }
    k6200::IsoMachineClass machineClass;
    machineClass.unpack(*packedClass);
    // Tested before the foundation is looked at: without a group the class counts as not used,
    // whatever foundation bits it carries.
    if (!machineClass.hasGroup()) {
        out = IsoSettingsDlgTexts.NotUsed;
        return;
    }
    std::wstring foundation = foundationText(&machineClass.foundation);
    // front() on an empty string is undefined, so an empty translation is left alone.
    if (!foundation.empty()) {
        foundation.front() = platform::upperCase(foundation.front());
    }
    // Group 2 with foundation 1 gives the group word, "2", a comma and a blank, then the flexible
    // text with its first letter raised.
    out = printfText(L"%s%s, %s", IsoSettingsDlgTexts.Group.str(), isoGroupText(&machineClass.group), foundation);
}

std::wstring isoClassText(const uint8_t* packedClass)
{
    return returnedText(writeIsoClassText, packedClass);
}

void writeBearingSourceText(std::wstring& out, BoundCode source)
{
    static const CodeText table[] = {
        { 0, &BearingSettingsDlgTexts.BearingTypeDatabase },
        { 1, &BearingSettingsDlgTexts.BearingTypeUser },
        { 2, &BearingSettingsDlgTexts.BearingTypeUndef },
    };
    writeCodeText(out, source, table);
}

// Uses no table because any present code other than 1 means the inner race, so only a missing
// variable gives the absent text.
std::wstring rotatingRaceText(BoundCode outerRotates)
{
    if (!outerRotates.present()) {
        return std::wstring(AbsentValueText);
    }
    return outerRotates.value() == 1 ? BearingSettingsDlgTexts.RotationRaceOut : BearingSettingsDlgTexts.RotationRaceIn;
}

void writeBearingNameText(std::wstring& out, const k6200::BearingSetting* bearing)
{
    if (bearing == nullptr) {
        out = AbsentValueText;
    } else if (bearing->source == k6200::BearingSetting::NoBearing) {
        // The source decides before the name is read, so a name still stored in the setting does
        // not show when no database bearing is selected.
        out = BearingSettingsDlgTexts.BearingTypeUndef;
    } else if (bearing->source == k6200::BearingSetting::GeometryOnly) {
        out = BearingSettingsDlgTexts.BearingTypeUser;
    } else {
        out = bearing->bearing.name;
    }
}

std::wstring bearingNameText(const k6200::BearingSetting* bearing)
{
    return returnedText(writeBearingNameText, bearing);
}
