/*
 * Moves a unit between its record and the keys of a section. The user text is wide in the file but
 * bytes in the record, so each direction converts it with the unit's code page.
 */
#include "core/settings/UnitKeys.h"

#include "core/settings/IniValue.h"
#include "core/util/CodePageText.h"

void readUnitKeys(std::wstring_view section, k6200::Unit& unit, const std::filesystem::path& file)
{
    // Taken before the user text is attached, so the fallbacks below are the values the unit came
    // in with, whatever setUserChars does to them.
    const k6200::UnitTypeIdEnum type = unit.type;
    const int32_t prefix = unit.prefix;
    const std::wstring userText = readIniText(section, L"UserUnit", {}, file);
    const auto languageCodePage = static_cast<int32_t>(toCodePageString(L"").codePage);
    const auto codePage = static_cast<uint32_t>(readIniInt(section, L"UserUnit Code Page", languageCodePage, file));
    // The code page must be known before the text can be converted.
    unit.setUserChars(toMultiByteText(userText, codePage).c_str(), codePage);
    unit.type = static_cast<k6200::UnitTypeIdEnum>(readIniInt(section, L"UnitId", type, file));
    unit.prefix = readIniInt(section, L"Prefix", prefix, file);
}

void writeUnitKeys(std::wstring_view section, const k6200::Unit& unit, const std::filesystem::path& file)
{
    writeIniInt(section, L"UnitId", unit.type, file);
    writeIniInt(section, L"Prefix", unit.prefix, file);
    writeIniString(section, L"UserUnit", fromMultiByteText(unit.userChars(), unit.codePage), file);
    writeIniInt(section, L"UserUnit Code Page", static_cast<int32_t>(unit.codePage), file);
}
