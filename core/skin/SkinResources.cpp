/*
 * Fills the look of the launcher from a settings file and locates its pictures. load stores both
 * folders first, because readSettings and findPictures take them from the fields. Tables pair a
 * section and key with a member pointer, so one loop for each table reads the settings. A
 * picture's index selects both its name and its sub-folder.
 */
#include "core/skin/SkinResources.h"

#include "core/files/PathText.h"
#include "core/files/ReadableFile.h"
#include "core/settings/IniValue.h"
#include "platform/FsPath.h"
#include "platform/Profile.h"

namespace k6200 {

namespace {

// A pointer to member names the field without an object, so the table can be constexpr and serve
// any instance.
struct IntKey {
    std::wstring_view section;
    std::wstring_view key;
    int32_t SkinResources::*field;
};

constexpr IntKey intKeys[] = {
    { L"ICON", L"top", &SkinResources::iconTop },
    { L"ICON", L"px", &SkinResources::iconWidth },
    { L"ICON", L"py", &SkinResources::iconHeight },
    { L"ICON", L"space px", &SkinResources::iconSpaceX },
    { L"ICON", L"space py", &SkinResources::iconSpaceY },
    { L"ICON_TEXT", L"font height", &SkinResources::iconTextFontHeight },
    { L"ICON_TEXT", L"x", &SkinResources::iconTextX },
    { L"ICON_TEXT", L"y", &SkinResources::iconTextY },
    { L"ICON PICTURE", L"top", &SkinResources::iconPictureTop },
    { L"ICON PICTURE", L"left", &SkinResources::iconPictureLeft },
    { L"ICON PICTURE", L"bottom", &SkinResources::iconPictureBottom },
    { L"ICON PICTURE", L"right", &SkinResources::iconPictureRight },
};

struct ColourKey {
    std::wstring_view section;
    std::wstring_view key;
    uint32_t SkinResources::*field;
};

constexpr ColourKey colourKeys[] = {
    { L"MAIN", L"transparent color", &SkinResources::transparentColour },
    { L"MAIN SCREEN", L"color", &SkinResources::mainScreenColour },
    { L"MAIN SCREEN", L"text color", &SkinResources::mainScreenTextColour },
    { L"ICON_TEXT", L"color", &SkinResources::iconTextColour },
};

// Separate from intKeys because these values go through readIniIndex, which holds them to 0..2.
constexpr IntKey alignmentKeys[] = {
    { L"ICON_TEXT", L"vertical alignment", &SkinResources::iconTextVerticalAlignment },
    { L"ICON_TEXT", L"horizontal alignment", &SkinResources::iconTextHorizontalAlignment },
};

// The folder of a skin folder that holds the picture; empty when the skin folder is.
std::wstring pictureFolder(std::wstring_view skin, int32_t picture)
{
    // Relies on the order of SkinPicture: entries before PictureAnalyzer lie in the skin folder
    // itself, those from PictureKeyEmptyB on in "keys", the rest in "icons". An empty folder stays
    // empty, so that findPicture can skip it.
    if (skin.empty() || picture < PictureAnalyzer) {
        return std::wstring(skin);
    }
    return pathJoin(skin, picture >= PictureKeyEmptyB ? skinKeyFolder : skinIconFolder);
}

} // namespace

SkinResources& SkinResources::instance()
{
    static SkinResources skin;
    return skin;
}

void SkinResources::load(std::wstring_view skin, std::wstring_view fallback)
{
    skinFolder = skin;
    fallbackFolder = fallback;
    readSettings();
    findPictures();
}

void SkinResources::readSettings()
{
    // Settings come from the skin folder alone; the fallback folder serves pictures only.
    if (skinFolder.empty()) {
        return;
    }
    const auto file = platform::fsPath(pathJoin(skinFolder, skinSettingsFile));
    // A refused file reads as a missing one, which keeps every default: the log says why.
    checkReadableFile(L"skin file", file, platform::maxProfileBytes);
    platform::ProfileSession session(file);
    for (const ColourKey& entry : colourKeys) {
        // The field's present value is the fallback, so a bad key changes nothing. A second load
        // on the same object therefore starts from the values of the first, not from the defaults.
        this->*entry.field = readIniColour(entry.section, entry.key, this->*entry.field, file);
    }
    for (const IntKey& entry : intKeys) {
        this->*entry.field = readIniInt(entry.section, entry.key, this->*entry.field, file);
    }
    for (const IntKey& entry : alignmentKeys) {
        this->*entry.field = readIniIndex(entry.section, entry.key, this->*entry.field, file, skinAlignmentCount);
    }
}

void SkinResources::findPictures()
{
    for (int32_t i = 0; i < SkinPictureCount; ++i) {
        findPicture(pictures[i], pictureFolder(skinFolder, i), pictureFolder(fallbackFolder, i), skinPictureNames[i]);
    }
}

bool SkinResources::findPicture(
    PictureFile& picture, std::wstring_view firstFolder, std::wstring_view secondFolder, std::wstring_view name)
{
    // An empty folder is none: its names would be looked up in the working folder.
    for (const std::wstring_view folder : { firstFolder, secondFolder }) {
        if (!folder.empty() && picture.find(folder, name)) {
            return true;
        }
    }
    // Removes a path left by an earlier load, since an empty path is the sign for "not found".
    // This leaves kind alone, so look at path first.
    picture.path.clear();
    return false;
}

} // namespace k6200
