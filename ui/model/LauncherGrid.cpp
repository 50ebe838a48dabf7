/*
 * Places the module icons in pages of rows and columns and moves the focus between them. layOut
 * fixes the column count and page size that the navigation and pageStart rely on; the moves work
 * on icon indices across pages, not on pixels.
 */
#include "ui/model/LauncherGrid.h"

#include <algorithm>

LauncherGrid LauncherGrid::layOut(int iconCount, const Skin& skin, int pageWidth, int pageHeight)
{
    LauncherGrid grid;
    grid.iconCount = iconCount;
    const int stepX = skin.width + skin.spaceX;
    const int stepY = skin.height + skin.spaceY;
    // A 640 pixel page with the default step of 206 gives 3 columns. The inner max keeps the
    // bounds of clamp valid when there are no icons.
    grid.columns = std::clamp(stepX > 0 ? pageWidth / stepX : 1, 1, std::max(iconCount, 1));
    grid.rows = std::max(skin.height > 0 ? (pageHeight - skin.spaceY - skin.top) / skin.height : 1, 1);
    grid.pageSize = grid.columns * grid.rows;
    grid.severalRows = grid.columns < iconCount;

    // Each step includes a gap, so half a gap goes to either side: (640 - 618) / 2 + 5 = 16.
    const int x0 = (pageWidth - stepX * grid.columns) / 2 + skin.spaceX / 2;
    int x = x0;
    int y = skin.top;
    for (int i = 0; i < iconCount; ++i) {
        grid.places.push_back({ x, y, x + skin.width, y + skin.height });
        if ((i + 1) % grid.columns == 0) {
            x = x0;
            y += stepY;
            // The next icon opens a new page, so pages share the same pixel places.
            if ((i + 1) % grid.pageSize == 0) {
                y = skin.top;
            }
        } else {
            x += stepX;
        }
    }
    return grid;
}

int LauncherGrid::left(int i) const
{
    return i > 0 ? i - 1 : iconCount - 1;
}

int LauncherGrid::right(int i) const
{
    return i + 1 < iconCount ? i + 1 : 0;
}

int LauncherGrid::up(int i) const
{
    if (i >= columns) {
        return i - columns;
    }
    // From the first row: the column to the left (from column 0 the last), in its last row.
    const int column = i > 0 ? i - 1 : columns - 1;
    // With 7 icons in 3 columns, up from icon 0 starts at column 2 and ends at icon 5.
    int target = column;
    while (target + columns < iconCount) {
        target += columns;
    }
    return std::min(target, iconCount - 1);
}

int LauncherGrid::down(int i) const
{
    if (i + columns < iconCount) {
        return i + columns;
    }
    // Past the bottom the focus goes to the top of the next column: of 7 icons in 3 columns, 4
    // leads to 2 and 5 back to 0.
    const int column = i % columns + 1;
    return column < columns && column < iconCount ? column : 0;
}
