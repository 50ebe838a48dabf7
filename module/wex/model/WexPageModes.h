#pragma once

// The arrow modes of the deflection-shape page's mesh view: what the arrow keys do.
namespace wexmodes {

enum ArrowMode : int { Point = 0, Zoom = 1, Move = 2, Rotate = 3, Marks = 4, ArrowModeCount = 5 };

// Tab: the next mode, cyclically; while the shape is animated the point and mark modes are skipped.
inline int nextArrowMode(int mode, bool animating)
{
    do {
        mode = (mode + 1) % ArrowModeCount;
    } while (animating && (mode == Point || mode == Marks));
    return mode;
}

} // namespace wexmodes
