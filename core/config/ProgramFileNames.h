#pragma once

#include <string_view>

#include "core/config/SharedTexts.h"

// Names of the program's own files and folders that several screens share. The data disc's label
// and the project entries are in core/files/DiscNames.h.
namespace k6200::programFiles {

// The main settings file; also looked for on the data disc at start-up.
inline constexpr std::wstring_view settingsFile = L"Orv.cfg";
// Software update: the batch file on the data disc and the extension of the packages ("*.%s").
inline constexpr std::wstring_view updateBatch = L"u62.bat";
inline constexpr std::wstring_view updatePackageExtension = L"up2";
inline constexpr std::wstring_view bearingDatabase = L"bdx01.orv";
// The bearing table imported from the data disc.
inline constexpr std::wstring_view bearingTable = L"BearTable.csv";
inline constexpr std::wstring_view textExtension = texts::textExtension;
inline constexpr std::wstring_view helpPage = L"help.htm";
// Appended to the name of a file's copy (the settings copy on the data disc).
inline constexpr std::wstring_view copyExtension = L".cpy";
inline constexpr std::wstring_view colourExtension = L".col";
inline constexpr std::wstring_view colourPattern = L"*.col";
inline constexpr std::wstring_view templateFolder = L"Orvtemplate";
inline constexpr std::wstring_view balancerProtocolFolder = L"Orvbalancer_protocol";
inline constexpr std::wstring_view balancerReportTemplate1 = L"bal1_templ.rtf";
inline constexpr std::wstring_view balancerReportTemplate2 = L"bal2_templ.rtf";
inline constexpr std::wstring_view massPicture = L"mass.emf";
inline constexpr std::wstring_view trialMassPicture = L"mass-t.emf";
inline constexpr std::wstring_view stethoscopeFolder = L"stethoscope";
inline constexpr std::wstring_view stethoscopePicture = L"stethoscope.bmp";
// Export folders by format.
inline constexpr std::wstring_view wavFolder = L"wav";
inline constexpr std::wstring_view uffFolder = L"uff";
inline constexpr std::wstring_view csvFolder = L"csv";
inline constexpr std::wstring_view screenshotsFolder = L"screenshots";
// Run from the data disc.
inline constexpr std::wstring_view remoteBatch = L"remote.bat";

} // namespace k6200::programFiles

// Parts of the names of the balancer's pictures.
namespace k6200::balancerPictureNames {

inline constexpr std::wstring_view none = L"none";
inline constexpr std::wstring_view number01 = L"01";
inline constexpr std::wstring_view number02 = L"02";
inline constexpr std::wstring_view number03 = L"03";
inline constexpr std::wstring_view number04 = L"04";
inline constexpr std::wstring_view number05 = L"05";
inline constexpr std::wstring_view plane1 = L"plane1";
inline constexpr std::wstring_view plane2 = L"plane2";
inline constexpr std::wstring_view left = L"left";
inline constexpr std::wstring_view right = L"right";
inline constexpr std::wstring_view trial = L"trial";
inline constexpr std::wstring_view noTrial = L"notrial";
inline constexpr std::wstring_view base = L"base";
inline constexpr std::wstring_view movie = L"movie";
inline constexpr std::wstring_view anim = L"anim";

} // namespace k6200::balancerPictureNames
