#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/config/ColourKeys.h"
#include "core/skin/Colour.h"

using k6200::rgbColour;

// Each of red, green and blue moved by step toward the middle: a part below 129 up, others down.
uint32_t adjustColor(uint32_t colour, int step);

// The colours of the graphs: the dark scheme, the light scheme, or a colour file that changes
// either. Kept in the order of the colour file keys; the pens and brushes are made from them.
struct ColourScheme {
    enum Graph : size_t {
        Signal1 = 0,
        SignalGeneral = 4,
        Background,
        TextNotSelected,
        TextSelected,
        TextError,
        TextWarning,
        GraphSelected,
        GraphNotSelected,
        Cursor,
        Axes,
        Grid,
        Trigger,
        Tacho,
        FaultFreqs,
        Reference,
        OrbitArrow,
        UndefinedValue,
        CascadeSelected,
        CascadeCursor,
        SemaphoreNotice,
        CascadeCursorPen,
        Cascade1,
    };
    enum Wex : size_t { Vertices = 0, SelectedVertices, SuggestedVertices, Edges, Dirs, MeasuredDirs, SelectedDirs, WexAxes };

    std::array<uint32_t, k6200::colourKeys::graph.size()> graph {};
    std::array<uint32_t, k6200::colourKeys::wex.size()> wex {};

    static ColourScheme dark();
    static ColourScheme light();

    uint32_t operator[](Graph key) const { return graph[key]; }
    // The colour of the default set (measurements without a channel colour).
    uint32_t signalGeneral() const { return graph[SignalGeneral]; }
    // Channel n draws with set n mod 4.
    uint32_t channel(int channel) const { return graph[Signal1 + static_cast<size_t>(channel) % 4]; }
    uint32_t cascade(int i) const { return graph[Cascade1 + static_cast<size_t>(i)]; }

    // Keys the file lacks, or holds no colour for, keep the colours there were.
    void readColorFile(const std::filesystem::path& path);
    bool writeColorFile(const std::filesystem::path& path) const;
};

// The scheme the settings "color scheme" and "color scheme name" ask for. A user scheme whose
// file is missing falls back to the dark scheme and clears both settings (schemeFallback true).
struct SchemeChoice {
    ColourScheme scheme;
    bool schemeFallback = false;
};
SchemeChoice chooseColourScheme(
    int32_t schemeSetting, std::wstring_view schemeName, const std::filesystem::path& colourFolder, const ColourScheme& current);
