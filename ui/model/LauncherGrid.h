#pragma once

#include <vector>

#include "ui/model/PixelRect.h"

// The launcher's grid of module icons: where each icon lies, which icons a page shows, and where
// the arrow keys move the focus.
struct LauncherGrid {
    // The skin's icon placement ("ICON" section).
    struct Skin {
        int top = 249;
        int width = 196;
        int height = 65;
        int spaceX = 10;
        int spaceY = 6;
    };

    int iconCount = 0;
    int columns = 3;
    int rows = 4;
    int pageSize = 12;
    bool severalRows = true;
    std::vector<PixelRect> places;

    // Centred in a work area pageWidth wide and pageHeight high.
    static LauncherGrid layOut(int iconCount, const Skin& skin, int pageWidth, int pageHeight);

    // The first icon of the page that holds icon i.
    int pageStart(int i) const { return pageSize * (i / pageSize); }

    int left(int i) const;
    int right(int i) const;
    int up(int i) const;
    int down(int i) const;
};
