/*
 * Holds the two built-in colour sets and decides which set the settings lead to. Colours are
 * stored by position, and the same positions pair them with the key names when a colour file is
 * read or written, so the enums, the key lists and the tables below must keep one order. A user
 * scheme is laid over a copy of the current colours, while the built-in ones are made afresh.
 */
#include "ui/model/ColourScheme.h"

#include <string>
#include <system_error>

#include "core/config/ProgramFileNames.h"
#include "platform/FsPath.h"

namespace keys = k6200::colourKeys;

// These tie enum positions to key names at compile time. A key inserted in one list alone shifts
// those after it and is caught at the next position checked here; two keys swapped between the
// checked positions are not noticed.
static_assert(keys::graph[ColourScheme::SignalGeneral] == L"signal general");
static_assert(keys::graph[ColourScheme::Background] == L"background");
static_assert(keys::graph[ColourScheme::SemaphoreNotice] == L"semaphore notice");
static_assert(keys::graph[ColourScheme::CascadeCursorPen] == L"cascade cursor pen");
static_assert(keys::graph[ColourScheme::Cascade1] == L"cascade1");
static_assert(keys::wex[ColourScheme::WexAxes] == L"axes");

uint32_t adjustColor(uint32_t colour, int step)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int part = static_cast<int>((colour >> shift) & 0xFF);
        // With step 20 a part of 100 becomes 120 and one of 200 becomes 180; 128 still moves up,
        // 129 already moves down.
        const int moved = part < 129 ? part + step : part - step;
        // The mask holds the moved part to its own byte, so it cannot spill into the neighbouring
        // colours. The top byte of the result stays 0.
        result |= static_cast<uint32_t>(moved & 0xFF) << shift;
    }
    return result;
}

ColourScheme ColourScheme::dark()
{
    ColourScheme s;
    // Values go by position in the order of the Graph enum; the "texts" row starts with the
    // background. Too many values would not compile, but missing ones at the end would silently
    // become 0, which is black.
    s.graph = {
        rgbColour(0, 170, 255), rgbColour(255, 0, 0), rgbColour(170, 255, 255), rgbColour(255, 0, 255), // signal 1-4
        rgbColour(0, 255, 0), // signal general
        rgbColour(0, 0, 0), rgbColour(120, 120, 120), rgbColour(255, 255, 255), rgbColour(255, 0, 0), rgbColour(255, 255, 0), // texts
        rgbColour(255, 0, 0), rgbColour(120, 120, 120), // graph frames
        rgbColour(255, 255, 255), rgbColour(255, 255, 255), rgbColour(80, 80, 80), // cursor, axes, grid
        rgbColour(255, 255, 0), rgbColour(255, 128, 0), rgbColour(255, 128, 0), rgbColour(255, 128, 0), rgbColour(255, 128, 0), // trigger .. orbit
        rgbColour(255, 0, 0), rgbColour(255, 0, 0), rgbColour(0, 255, 0), rgbColour(0, 0, 0), rgbColour(192, 192, 192), // undefined .. pen
        rgbColour(255, 120, 50), rgbColour(255, 255, 0), rgbColour(0, 255, 0), rgbColour(0, 255, 255), rgbColour(0, 0, 255), rgbColour(255, 0, 255),
        rgbColour(255, 255, 190), // cascade 1-7
    };
    // In the order of the Wex enum, from Vertices to WexAxes.
    s.wex = { rgbColour(255, 255, 255), rgbColour(255, 0, 0), rgbColour(210, 210, 0), rgbColour(255, 255, 255), rgbColour(0, 150, 255),
        rgbColour(0, 190, 0), rgbColour(255, 0, 0), rgbColour(148, 148, 148) };
    return s;
}

ColourScheme ColourScheme::light()
{
    ColourScheme s;
    // Same order as in dark(): a key added to the enum needs its value at the same place in both
    // tables.
    s.graph = {
        rgbColour(0, 0, 255), rgbColour(255, 0, 0), rgbColour(0, 128, 128), rgbColour(255, 0, 255), // signal 1-4
        rgbColour(90, 190, 90), // signal general
        rgbColour(255, 255, 255), rgbColour(190, 190, 190), rgbColour(0, 0, 0), rgbColour(255, 0, 0), rgbColour(255, 255, 0), // texts
        rgbColour(255, 0, 0), rgbColour(190, 190, 190), // graph frames
        rgbColour(0, 0, 0), rgbColour(0, 0, 0), rgbColour(220, 220, 220), // cursor, axes, grid
        rgbColour(255, 255, 0), rgbColour(255, 128, 0), rgbColour(255, 128, 0), rgbColour(255, 128, 0), rgbColour(255, 128, 0), // trigger .. orbit
        rgbColour(255, 0, 0), rgbColour(255, 0, 0), rgbColour(0, 255, 0), rgbColour(0, 0, 0), rgbColour(80, 80, 80), // undefined .. pen
        rgbColour(155, 0, 0), rgbColour(155, 155, 0), rgbColour(0, 155, 155), rgbColour(0, 155, 0), rgbColour(0, 0, 255), rgbColour(255, 0, 255),
        rgbColour(0, 0, 155), // cascade 1-7
    };
    s.wex = { rgbColour(0, 0, 0), rgbColour(255, 0, 0), rgbColour(128, 128, 150), rgbColour(50, 50, 50), rgbColour(50, 50, 200), rgbColour(0, 170, 0),
        rgbColour(255, 0, 0), rgbColour(100, 100, 100) };
    return s;
}

void ColourScheme::readColorFile(const std::filesystem::path& path)
{
    // The two sections are read independently into the arrays as they stand, so the colours set
    // before the call act as the defaults.
    k6200::readColourKeys(path, keys::graphSection, keys::graph, graph);
    k6200::readColourKeys(path, keys::wexSection, keys::wex, wex);
}

bool ColourScheme::writeColorFile(const std::filesystem::path& path) const
{
    // The second section is not attempted when the first fails. A failure there leaves the first
    // one already written, so false does not mean the file is unchanged.
    return k6200::writeColourKeys(path, keys::graphSection, keys::graph, graph)
        && k6200::writeColourKeys(path, keys::wexSection, keys::wex, wex);
}

SchemeChoice chooseColourScheme(
    int32_t schemeSetting, std::wstring_view schemeName, const std::filesystem::path& colourFolder, const ColourScheme& current)
{
    SchemeChoice choice;
    if (schemeSetting == 0) {
        choice.scheme = ColourScheme::dark();
    } else if (schemeSetting == 1) {
        choice.scheme = ColourScheme::light();
    } else {
        // Any setting other than 0 and 1, negative ones included, means a user scheme looked up by
        // name.
        std::wstring name(schemeName);
        name += k6200::programFiles::colourExtension;
        const std::filesystem::path file = colourFolder / platform::fsPath(name);
        std::error_code error;
        // The overload with an error code does not throw; a folder that cannot be read counts as a
        // missing file.
        if (std::filesystem::is_regular_file(file, error)) {
            // Keys the file lacks keep the current colours, so the same file can give different
            // results depending on the scheme in use before.
            choice.scheme = current;
            choice.scheme.readColorFile(file);
        } else {
            choice.scheme = ColourScheme::dark();
            // No setting is changed here; the flag is how the caller learns that the named scheme
            // was not used.
            choice.schemeFallback = true;
        }
    }
    return choice;
}
