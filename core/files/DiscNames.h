#pragma once

// Names of the data disc, the module folders, the entries of a project folder and the markers
// that interrupted jobs leave behind.
namespace k6200::names {

inline constexpr const wchar_t* dataDiscLabel = L"ORV_DISC";
inline constexpr const wchar_t* separator = L"/";
inline constexpr const wchar_t* alternativeSeparator = L"\\";

inline constexpr const wchar_t* analyserFolder = L"Orvanalyser";
inline constexpr const wchar_t* balancerFolder = L"Orvbalancer";
inline constexpr const wchar_t* recorderFolder = L"Orvrecorder";
inline constexpr const wchar_t* routeFolder = L"Orvroute";
inline constexpr const wchar_t* runupFolder = L"Orvrunup";
inline constexpr const wchar_t* octaveFolder = L"Orvoctave";
inline constexpr const wchar_t* wexFolder = L"Orvwex";

inline constexpr const wchar_t* script = L"script";
inline constexpr const wchar_t* info = L"info";
inline constexpr const wchar_t* data = L"data";
inline constexpr const wchar_t* records = L"records";
inline constexpr const wchar_t* ref = L"ref";
inline constexpr const wchar_t* notices = L"notices";
inline constexpr const wchar_t* wex = L"wex";
inline constexpr const wchar_t* mesh = L"mesh";
inline constexpr const wchar_t* header = L"header";
inline constexpr const wchar_t* tail = L"tail";
inline constexpr const wchar_t* preview = L"preview";
inline constexpr const wchar_t* noticesFile = L"notices.txt";

inline constexpr const wchar_t* temporarySuffix = L".tmp";
inline constexpr const wchar_t* backupSuffix = L".bck";
// An empty file the instrument places in a project folder it creates on the data disc.
inline constexpr const wchar_t* exportMarker = L"script.orv";
// Marks a project folder prepared by the PC database program; imports take only folders holding it.
inline constexpr const wchar_t* importMarker = L"script.qtx";
// Inside a folder that is being filled or deleted.
inline constexpr const wchar_t* inProgressMarker = L"error.orv";
// Ends the name of a file that is being deleted.
inline constexpr const wchar_t* deletingSuffix = L".err";

inline constexpr const wchar_t* resultFile = L"Data_%05d.bin";
inline constexpr const wchar_t* recordFolder = L"Records_%05d";
inline constexpr const wchar_t* referenceFile = L"Ref_%05d.bin";
inline constexpr const wchar_t* nodeNotices = L"Notices_%05d.txt";
inline constexpr const wchar_t* copySuffix = L"_copy";
inline constexpr const wchar_t* timeStampName = L"%y_%m_%d_%H_%M_%S";
inline constexpr const wchar_t* onlineScript = L"script.r26";

inline constexpr double degreesPerRadian = 57.29577951308232;
inline constexpr double radiansPerDegree = 1.0 / 57.29577951308232;

} // namespace k6200::names
