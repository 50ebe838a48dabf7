#pragma once

#include <array>

#include "ui/model/PixelRect.h"

// Metrics of the page shown now, computed when a page is created; graph containers and value
// panels lay themselves out from them.
struct PageMetrics {
    // The page body below the status bar, in page coordinates.
    PixelRect workArea;
    int statusBarHeight = 0;
    // Heights of the graph panels of height classes 0-4, and of one dynamic row.
    std::array<int, 5> graphHeights {};
    int dynamicRowHeight = 0;

    // Font heights: f of the 12-point font, g of the 15-point font, v of "+888888.88888" in the
    // 10-point value font; minimum heights from the settings.
    struct Inputs {
        int pageWidth = 0;
        int pageHeight = 0;
        int statusBarHeight = 0;
        int smallFontHeight = 0;
        int labelFontHeight = 0;
        int valueTextHeight = 0;
        int minimumStaticHeight = 0;
        int minimumDynamicHeight = 0;
    };
    static PageMetrics compute(const Inputs& in);

    static PageMetrics& current();
};
