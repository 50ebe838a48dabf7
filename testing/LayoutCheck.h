#pragma once

// Checks a rendered window for texts a person cannot read: texts that run past the widget or clip
// rectangle they are drawn in, texts drawn over each other or over tick marks, texts smaller than
// the smallest font, texts too faint against what lies beneath them, texts that run into their
// neighbour on a line, captions of one kind in different sizes, texts touching the edge of their
// widget or a frame line, texts a line runs through, and axes and values without their units; and
// pictures cut by the edge of their widget or window, round drawings that do not grow with the
// window as their captions do, and lists with an empty strip under their rows. The window is painted once into a recording device, so
// every text and picture any widget draws is seen with its font, pen and clip.

#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/model/ColourContrast.h"

class QImage;
class QWidget;

namespace layoutcheck {

enum class Fault {
    Clipped,
    Overlap,
    OverTicks,
    TooSmall,
    LowContrast,
    Crowded,
    UnevenSize,
    TouchesEdge,
    Crossed,
    NoUnit,
    PictureCut,
    UnscaledPicture,
    EmptyStrip
};

struct Finding {
    Fault fault;
    // The class of the widget that draws the text, the text and its ink box in window coordinates;
    // for a picture its kind ("picture", "round picture") and its rectangle; for a list its last row.
    QString widget;
    QString text;
    QRect box;
    // Overlap, Crowded: the other text; TooSmall: the pixel size; LowContrast: the ratio; Clipped,
    // PictureCut: the rectangle the text or picture had to stay inside; UnevenSize: the sizes;
    // TouchesEdge: the edge or frame line; Crossed: the line; NoUnit: the axis and its labels, or
    // what stands for the unit; UnscaledPicture: the caption and the sizes; EmptyStrip: the room below
    // and above the rows.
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
    // Axis-parallel lines up to this long count as tick marks; longer ones as frame lines, unless
    // drawn in one of the curve colours (0x00BBGGRR): curves and cursors run through a plot's texts.
    int tickLength = 24;
    std::vector<uint32_t> curveColours;
    // Two texts on one line closer than this share of the larger one's pixel size read as one
    // word ("707.1mV"); a space is about a quarter. Texts a space of their own keeps apart (a link
    // and the words after it) are apart. 0 leaves the gaps unchecked.
    double wordGap = 0.0;
    // Widgets whose texts are captions of one kind, the soft keys: one pixel size for all of them
    // in a window, and one size for one caption in every window checked with the same
    // CaptionSizes.
    std::function<bool(const QWidget&)> isCaption;
    // Widgets whose edges show as a frame (keys drawn as pictures).
    std::function<bool(const QWidget&)> isFramed;
    // A text keeps at least this many pixels from a frame line of its widget or of the widgets
    // around it, and from the left and right edge of a framed widget. Lines the picture does not
    // show and underlines are no frames. 0 leaves edges unchecked.
    int edgeMargin = 0;
    // Every axis of plain numbers (labels beside tick marks) names its unit within a line or two
    // of its labels (a scale may be named by the caption of its quantity above it, "Level: 3 dB"),
    // and every other plain number has its unit beside it on its line.
    bool units = false;
    // Widgets whose plain numbers are measured values (graphs): each has its unit beside it or at
    // the head of its column. Elsewhere a number may count things or carry its unit in its row's
    // label; there only a dash where the unit belongs is a finding.
    std::function<bool(const QWidget&)> showsValues;
    // Lists: as tall as their rows, with no more room under the last row than above the first
    // unless whole empty rows.
    std::function<bool(const QWidget&)> isList;
    // Widgets whose drawing the user turns and zooms (the mesh view): its edges run through its
    // texts at any slant and its points past its edges.
    std::function<bool(const QWidget&)> drawsFreely;
    // How much larger than on the handheld's screen the window draws its texts; with PictureSizes,
    // round pictures grow by as much.
    double scale = 1.0;
};

// The size each caption text was first drawn in, carried from window to window.
using CaptionSizes = std::map<QString, int>;
// The width of each captioned round picture at scale 1, as first drawn, carried from window to
// window (of different sizes).
using PictureSizes = std::map<QString, double>;

std::vector<Finding> check(
    QWidget& window, const Rules& rules, CaptionSizes* captionSizes = nullptr, PictureSizes* pictureSizes = nullptr);
// The same on a picture of the window grabbed as it stands, for a caller that keeps the picture.
std::vector<Finding> check(QWidget& window, const QImage& picture, const Rules& rules,
    CaptionSizes* captionSizes = nullptr, PictureSizes* pictureSizes = nullptr);

} // namespace layoutcheck
