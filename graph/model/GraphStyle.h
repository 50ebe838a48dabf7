#pragma once

// The pens, brushes and colours the plotting areas draw their axes, grids, cursors and marks
// with, made from the colour scheme.

#include <array>
#include <cstdint>

#include "graph/model/Canvas.h"

struct ColourScheme;

struct GraphStyle {
    DrawPen axis;
    DrawPen grid; // dotted
    DrawPen solidGrid;
    DrawPen cursor;
    DrawPen trigger; // 3 pixels
    DrawPen black;
    DrawPen undefinedValue; // 2 pixels
    DrawPen cascadeCursor;
    DrawBrush cascadeCursorBrush;
    uint32_t background = 0;
    uint32_t textSelected = 0;
    uint32_t reference = 0;
    uint32_t semaphoreNotice = 0;
    std::array<uint32_t, 7> cascade {};
    std::array<uint32_t, 3> zones {}; // green, yellow and red badges

    static GraphStyle from(const ColourScheme& scheme);
};
