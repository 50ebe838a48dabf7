#pragma once

// The pens, brushes and colours the plotting areas draw their axes, grids, cursors and marks
// with, made from the colour scheme.

#include <array>
#include <cstdint>

#include "graph/model/Canvas.h"

struct ColourScheme;

struct GraphStyle {
    GraphPen axis;
    GraphPen grid; // dotted
    GraphPen solidGrid;
    GraphPen cursor;
    GraphPen trigger; // 3 pixels
    GraphPen black;
    GraphPen undefinedValue; // 2 pixels
    GraphPen cascadeCursor;
    GraphBrush cascadeCursorBrush;
    uint32_t background = 0;
    uint32_t textSelected = 0;
    uint32_t reference = 0;
    uint32_t semaphoreNotice = 0;
    std::array<uint32_t, 7> cascade {};
    std::array<uint32_t, 3> zones {}; // green, yellow and red badges

    static GraphStyle from(const ColourScheme& scheme);
};
