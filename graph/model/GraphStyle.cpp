/*
 * Turns a colour scheme into the finished pens, brush and plain colours of a GraphStyle, so that
 * drawing code never picks widths or line styles itself. The result is a snapshot: after a change
 * in the scheme, from has to be called again and the old style replaced.
 */
#include "graph/model/GraphStyle.h"

#include "ui/model/ColourScheme.h"

GraphStyle GraphStyle::from(const ColourScheme& scheme)
{
    GraphStyle s;
    s.axis = { scheme[ColourScheme::Axes], 1, PenStyle::Solid };
    s.grid = { scheme[ColourScheme::Grid], 1, PenStyle::Dotted };
    s.solidGrid = { scheme[ColourScheme::Grid], 1, PenStyle::Solid };
    s.cursor = { scheme[ColourScheme::Cursor], 1, PenStyle::Solid };
    s.trigger = { scheme[ColourScheme::Trigger], 3, PenStyle::Solid };
    s.black = { rgbColour(0, 0, 0), 1, PenStyle::Solid };
    s.undefinedValue = { scheme[ColourScheme::UndefinedValue], 2, PenStyle::Solid };
    s.cascadeCursor = { scheme[ColourScheme::CascadeCursorPen], 1, PenStyle::Solid };
    s.cascadeCursorBrush = { scheme[ColourScheme::CascadeCursor], false };
    s.background = scheme[ColourScheme::Background];
    s.textSelected = scheme[ColourScheme::TextSelected];
    s.reference = scheme[ColourScheme::Reference];
    s.semaphoreNotice = scheme[ColourScheme::SemaphoreNotice];
    for (size_t i = 0; i < s.cascade.size(); ++i) {
        s.cascade[i] = scheme.cascade(static_cast<int>(i));
    }
    // Fixed colours, the same under every scheme. LimitColours::from picks its band, alert and
    // danger colours from them by index, so their order matters.
    s.zones = { rgbColour(0, 250, 10), rgbColour(255, 250, 10), rgbColour(255, 0, 0) };
    return s;
}
