#pragma once

// The look of the launcher and the soft-key bar: colours, the placement of the module icons and
// their texts from "skin.cfg", and the pictures of the main screen, the module icons and the keys.
// Read once when the main dialog starts, from the user's skin folder with the program's own
// picture folder as fallback.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/paths/PictureFile.h"
#include "core/skin/Colour.h"

namespace k6200 {

// The pictures of a skin in the order of their names (skinPictureNames).
enum SkinPicture : int32_t {
    // In the skin folder itself.
    PictureMain,
    PictureMainOnline,
    PictureMainVirtual,
    PictureIconSelected,
    PictureIconNotSelected,
    // In its "icons" folder.
    PictureAnalyzer,
    PictureRoute,
    PictureRunup,
    PictureRecorder,
    PictureBalancer,
    PictureMorav,
    PictureStethoscope,
    PictureLubri,
    PictureOctave,
    PictureBumpTest,
    PictureWex,
    PictureUltrasound,
    // In its "keys" folder.
    PictureKeyEmptyB,
    PictureKeyEmptyL,
    PictureKeyEmptyR,
    PictureKeyEmptySelL,
    PictureKeyUp,
    PictureKeyDown,
    PictureKeyLeft,
    PictureKeyRight,
    PictureKeyStart,
    PictureKeyStop,
    PictureKeyPowerOff,
    SkinPictureCount,
};

inline constexpr std::array<std::wstring_view, SkinPictureCount> skinPictureNames = {
    L"main",
    L"main_online",
    L"main_virtual",
    L"icon_sel",
    L"icon_nsel",
    L"analyzer",
    L"route",
    L"runup",
    L"recorder",
    L"balancer",
    L"morav",
    L"stethoscope",
    L"lubri",
    L"octave",
    L"bumptest",
    L"wex",
    L"ultrasound",
    L"empty-b",
    L"empty-l",
    L"empty-r",
    L"empty-sel-l",
    L"up",
    L"down",
    L"left",
    L"right",
    L"start",
    L"stop",
    L"poweroff",
};

inline constexpr std::wstring_view skinSettingsFile = L"skin.cfg";
inline constexpr std::wstring_view skinIconFolder = L"icons";
inline constexpr std::wstring_view skinKeyFolder = L"keys";

// Text alignment inside an icon: 0, 1 or 2.
inline constexpr int32_t skinAlignmentCount = 3;

class SkinResources {
public:
    static SkinResources& instance();

    // "MAIN"
    uint32_t transparentColour = rgbColour(150, 123, 21); // drawn transparent in the pictures
    // "MAIN SCREEN"
    uint32_t mainScreenColour = rgbColour(25, 55, 118);
    uint32_t mainScreenTextColour = white;
    // "ICON": the grid of module icons.
    int32_t iconTop = 249;
    int32_t iconWidth = 196;
    int32_t iconHeight = 65;
    int32_t iconSpaceX = 10;
    int32_t iconSpaceY = 6;
    // "ICON_TEXT": an icon's caption, placed inside the icon.
    uint32_t iconTextColour = white;
    int32_t iconTextFontHeight = 11;
    int32_t iconTextX = 100;
    int32_t iconTextY = 32;
    int32_t iconTextVerticalAlignment = 1;
    int32_t iconTextHorizontalAlignment = 0;
    // "ICON PICTURE": the picture's rectangle inside the icon.
    int32_t iconPictureTop = 2;
    int32_t iconPictureLeft = 19;
    int32_t iconPictureBottom = 63;
    int32_t iconPictureRight = 80;

    std::wstring skinFolder;
    std::wstring fallbackFolder;
    // Empty paths for pictures that are in neither folder.
    std::array<PictureFile, SkinPictureCount> pictures;

    // Reads "skin.cfg" of the skin folder (a missing file or key keeps the default) and finds
    // every picture, in the skin folder before the fallback folder.
    void load(std::wstring_view skin, std::wstring_view fallback);
    const PictureFile& picture(SkinPicture which) const { return pictures[which]; }

    // Looks the picture up in the first folder and, when it is not there, in the second.
    static bool findPicture(
        PictureFile& picture, std::wstring_view firstFolder, std::wstring_view secondFolder, std::wstring_view name);

private:
    void readSettings();
    void findPictures();
};

} // namespace k6200
