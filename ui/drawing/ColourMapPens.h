#pragma once

class QBrush;
class QPen;

// A one-pixel pen and a solid brush for each of the 256 colours of the waterfall colour map, made
// on first use; an index below 0 gives entry 0, above 255 entry 255.
const QPen& colourMapPen(int index);
const QBrush& colourMapBrush(int index);
