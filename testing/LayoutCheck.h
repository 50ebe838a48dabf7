#pragma once

// Checks a rendered window for texts a person cannot read: texts that run past the widget or clip
// rectangle they are drawn in, texts drawn over each other or over tick marks, texts smaller than
// the smallest font, and texts too faint against what lies beneath them. The window is painted
// once into a recording device, so every text any widget draws is seen with its font, pen and clip.

#include <QRect>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/model/ColourContrast.h"

class QWidget;

namespace layoutcheck {

enum class Fault { Clipped, Overlap, OverTicks, TooSmall, LowContrast };

struct Finding {
    Fault fault;
    // The class of the widget that draws the text, the text and its ink box in window coordinates.
    QString widget;
    QString text;
    QRect box;
    // Overlap: the other text; TooSmall: the pixel size; LowContrast: the ratio; Clipped: the
    // rectangle the text had to stay inside.
    QString detail;
    std::string describe() const;
};

struct Rules {
    // No text is drawn smaller than this many pixels (the font's pixel size).
    int smallestPixels = 0;
    // Contrast ratios a text needs against its background; large texts (from 24 px, or 19 px
    // bold) need the smaller one.
    double contrast = legibleContrast;
    double largeContrast = legibleLargeContrast;
    // Texts in these colours (0x00BBGGRR) are left out of the contrast check.
    std::vector<uint32_t> contrastExempt;
    // Axis-parallel lines up to this long count as tick marks.
    int tickLength = 24;
};

std::vector<Finding> check(QWidget& window, const Rules& rules);

} // namespace layoutcheck
