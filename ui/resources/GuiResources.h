#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/model/ColourScheme.h"
#include "ui/model/ScreenLayout.h"

class QBrush;
class QFont;
class QPen;
class QWidget;

// The fonts every window draws with.
enum class GuiFont {
    Dialog, // Arial 14 pt: message texts, notices, lists
    SmallDialog, // Arial 12 pt
    SmallBold, // Arial 12 pt bold: message details, graph titles, status bar titles
    ValueLabel, // Arial 15 pt
    Clock, // Arial 8 pt
    Graph, // Arial 10 pt
    GraphBold, // Arial 10 pt bold
    LargeDisplay, // Arial 14 pt
    LargeDisplayBold, // Arial 14 pt bold
    Skin, // Arial bold at the skin's icon text height
    Symbol, // Wingdings 14 pt
    Key, // Arial bold, 15 pt in pixels: soft-key labels
    Caption, // Arial 10 pt: soft-key group captions
    Count
};

// The colours that are the same in every scheme.
enum class FixedColour {
    Window,
    White,
    DialogBackground,
    Highlight,
    DialogFrame,
    Blue,
    LightGrey,
    Silver,
    Green,
    Yellow,
    DarkRed,
    MainScreen,
    MainScreenText,
    Cyan,
    Red,
    Black,
    BrightGreen,
    BrightYellow,
    NearBlack,
    PaleYellow,
    Count
};

// The graph pens and brushes, made from the colour scheme each time it is applied.
enum class GraphPen {
    Marker,
    SecondCursor,
    Axes,
    DottedGrid,
    Grid,
    Trigger,
    Pulse,
    PeriodMarker,
    FaultFrequency,
    Coherence,
    Reference,
    OrbitArrow,
    UndefinedValue,
    CascadeCursor,
    Count
};
enum class GraphBrush { Background, ActiveFrame, Frame, FaultFrequency, OrbitArrow, CascadeCursor, Off, Count };

// A colour and its contrast colour (each part moved by 70 toward the middle).
struct ColorSet {
    uint32_t colour = 0;
    uint32_t contrast = 0;
    void setColor(uint32_t c);
};

// Font sizes of the sets: index i is 8 + i points.
inline constexpr int fontSetSize = 30;
enum class FontSetKind { Arial, ArialBold, Wingdings, WingdingsBold };

// The skin values the drawing resources are made from.
struct SkinLook {
    uint32_t mainScreen = 0;
    uint32_t mainScreenText = 0;
    int iconTextPoints = 11;
};

// The process-wide drawing resources: the colour scheme with its pens and brushes, the fixed colours,
// the fonts and the screen layout. Made by the main window at start; the scheme follows the settings
// and the fonts are made again after a language change and when a resize changes the window's
// scale. User-interface thread only.
class GuiResources {
public:
    static GuiResources& instance();

    // Colours, fonts and the layout for a window of the given client size.
    void init(const SkinLook& skin, int clientWidth, int clientHeight);
    // Chooses the scheme from the settings ("color scheme", "color scheme name") and remakes the
    // graph pens and brushes; a missing colour file resets the settings to the dark scheme.
    void applyColorScheme();
    void setScheme(const ColourScheme& scheme);
    void createFonts();
    void createKeyFonts();
    // Lays the soft keys out for a client size; makes the fonts again when the scale changed.
    void layoutScreen(int width, int height);

    const ColourScheme& scheme() const;
    // 0 the default set, 1 the second default set, 2-5 the channel sets 0-3.
    const ColorSet& colorSet(int index) const;
    const ColorSet& channelSet(int channel) const { return colorSet(2 + channel % 4); }
    uint32_t colour(FixedColour c) const;
    const QPen& pen(GraphPen p) const;
    const QBrush& brush(GraphBrush b) const;
    // The 20 graded colours of level meters, from green to red.
    uint32_t levelColour(int i) const;

    const QFont& font(GuiFont f) const;
    // The text height of a font, measured once when the fonts were made.
    int fontHeight(GuiFont f) const;
    const QFont& setFont(FontSetKind kind, int index) const;
    // The value fonts Arial 10, 15 .. 45 pt, with the width and height of their sample text.
    const QFont& valueFont(int index) const;
    static constexpr int valueFontCount = 8;

    const ScreenLayout& layout() const;
    // Points at the screen's vertical resolution.
    static int pointsToPixels(double points);
    // Points at the screen's resolution and the window's scale: the size every font is made at.
    int fontPixels(double points) const;
    int valueBoxHeight() const;
    // Metrics of "+888888.88888" in the graph font.
    int valueTextHeight() const;
    int valueTextWidth() const;

private:
    GuiResources();
    ~GuiResources();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
