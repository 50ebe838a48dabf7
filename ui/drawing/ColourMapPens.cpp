/*
 * Keeps a ready pen and brush for every entry of the colour map, so that callers get references
 * instead of building them for each drawing. Both lookups clamp the index and read one shared
 * table.
 */
#include "ui/drawing/ColourMapPens.h"

#include <QBrush>
#include <QPen>

#include <algorithm>
#include <array>

#include "core/skin/ColourMap.h"
#include "ui/resources/QtDrawing.h"

namespace {

struct ColourMapTools {
    std::array<QPen, k6200::colourMapSize> pens;
    std::array<QBrush, k6200::colourMapSize> brushes;

    ColourMapTools()
    {
        for (int i = 0; i < k6200::colourMapSize; ++i) {
            const QColor colour = toQColor(k6200::colourMapEntry(i));
            pens[static_cast<size_t>(i)] = QPen(colour, 1);
            brushes[static_cast<size_t>(i)] = QBrush(colour);
        }
    }
};

const ColourMapTools& tools()
{
    // Built once on the first call and kept until the program ends, so the returned references
    // stay valid. The colours are read only then.
    static const ColourMapTools made;
    return made;
}

size_t slot(int index)
{
    return static_cast<size_t>(std::clamp(index, 0, k6200::colourMapSize - 1));
}

} // namespace

const QPen& colourMapPen(int index)
{
    return tools().pens[slot(index)];
}

const QBrush& colourMapBrush(int index)
{
    return tools().brushes[slot(index)];
}
