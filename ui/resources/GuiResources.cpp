/*
 * Builds and holds the drawing resources the windows share: scheme pens and brushes, fixed
 * colours, fonts and the screen layout. The state sits in Impl, and the getters hand out parts of
 * it by enum value or clamped index, so the lists that fill its arrays must keep the order of
 * their enums. Font sizes depend on the layout's scale, while the layout depends on a font height;
 * layoutScreen therefore settles the scale and the fonts before it computes the rest. The
 * constructor makes only the pens, brushes and colour sets, so init must run before fonts or fixed
 * colours are used.
 */
#include "ui/resources/GuiResources.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QPen>
#include <QScreen>

#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "platform/FsPath.h"
#include "ui/model/ColourContrast.h"
#include "ui/resources/MessageColour.h"
#include "ui/resources/QtDrawing.h"

namespace {

// From index 0 the red part rises until yellow is reached at 8, then from 11 the green part falls
// until pure red at 17. levelColour clamps to 0..19, so its bounds must change with the size of
// this table.
constexpr std::array<uint32_t, 20> levelColours = {
    rgbColour(0, 255, 0),
    rgbColour(0, 255, 0),
    rgbColour(64, 255, 0),
    rgbColour(96, 255, 0),
    rgbColour(128, 255, 0),
    rgbColour(160, 255, 0),
    rgbColour(192, 255, 0),
    rgbColour(224, 255, 0),
    rgbColour(255, 255, 0),
    rgbColour(255, 255, 0),
    rgbColour(255, 255, 0),
    rgbColour(255, 224, 0),
    rgbColour(255, 192, 0),
    rgbColour(255, 160, 0),
    rgbColour(255, 128, 0),
    rgbColour(255, 96, 0),
    rgbColour(255, 64, 0),
    rgbColour(255, 0, 0),
    rgbColour(255, 0, 0),
    rgbColour(255, 0, 0),
};

constexpr std::wstring_view valueFontSample = L"888888.888e+888MMM 888888.888e+888M";

QFont arialFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    // Qt accepts only pixel sizes above 0, so a very small scale still gives a font of 1 pixel.
    font.setPixelSize(std::max(1, pixels));
    font.setBold(bold);
    return font;
}

QPen solidPen(uint32_t colour, int width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(toQColor(colour), width, style);
    return pen;
}

} // namespace

void ColorSet::setColor(uint32_t c)
{
    colour = c;
    contrast = adjustColor(c, 70);
}

// Arrays indexed by an enum are sized by its Count, and the getters cast the value without a range
// check, so Count itself must not be passed to them.
struct GuiResources::Impl {
    ColourScheme scheme = ColourScheme::dark();
    std::array<ColorSet, 6> colorSets {};
    std::array<QPen, static_cast<size_t>(GraphPen::Count)> graphPens;
    std::array<QBrush, static_cast<size_t>(GraphBrush::Count)> graphBrushes;
    std::array<uint32_t, static_cast<size_t>(FixedColour::Count)> fixed {};
    std::array<QFont, static_cast<size_t>(GuiFont::Count)> fonts;
    std::array<int, static_cast<size_t>(GuiFont::Count)> fontHeights {};
    std::array<std::array<QFont, fontSetSize>, 4> fontSets;
    std::array<QFont, valueFontCount> valueFonts;
    std::array<QSize, valueFontCount> valueFontExtents;
    int iconTextPoints = 11;
    ScreenLayout layout;
    int valueTextHeight = 0;
    int valueTextWidth = 0;

    void makeGraphObjects()
    {
        const ColourScheme& s = scheme;
        // Both default sets take the general signal colour; the channels follow at 2 to 5, the
        // offset that channelSet adds. Channel 5 wraps to 1 there and so reads set 3.
        colorSets[0].setColor(s.signalGeneral());
        colorSets[1].setColor(s.signalGeneral());
        for (int i = 0; i < 4; ++i) {
            colorSets[2 + static_cast<size_t>(i)].setColor(s.channel(i));
        }
        // In the order of GraphPen: the sixth entry, 3 wide, is Trigger. A new enum value needs
        // its pen at the same place; a list that is too short still compiles and leaves default
        // pens at the end.
        graphPens = {
            solidPen(s[ColourScheme::Cursor], 1),
            solidPen(s[ColourScheme::Cursor], 1, Qt::DotLine),
            solidPen(s[ColourScheme::Axes], 1),
            solidPen(s[ColourScheme::Grid], 1, Qt::DotLine),
            solidPen(s[ColourScheme::Grid], 1),
            solidPen(s[ColourScheme::Trigger], 3),
            solidPen(s[ColourScheme::Tacho], 1),
            solidPen(s[ColourScheme::FaultFreqs], 1, Qt::DotLine),
            solidPen(s[ColourScheme::FaultFreqs], 1),
            solidPen(s[ColourScheme::Reference], 1),
            solidPen(s[ColourScheme::Reference], 2),
            solidPen(s[ColourScheme::OrbitArrow], 2),
            solidPen(s[ColourScheme::UndefinedValue], 2),
            solidPen(s[ColourScheme::CascadeCursorPen], 1),
        };
        // In the order of GraphBrush. The last one, Off, is derived from the background colour, so
        // it follows the scheme without an entry of its own.
        graphBrushes = {
            QBrush(toQColor(s[ColourScheme::Background])),
            QBrush(toQColor(s[ColourScheme::GraphSelected])),
            QBrush(toQColor(s[ColourScheme::GraphNotSelected])),
            QBrush(toQColor(s[ColourScheme::FaultFreqs])),
            QBrush(toQColor(s[ColourScheme::OrbitArrow])),
            QBrush(toQColor(s[ColourScheme::CascadeCursor])),
            QBrush(toQColor(adjustColor(s[ColourScheme::Background], 40))),
        };
    }

    void setFont(GuiFont which, const QFont& font)
    {
        // Font and height are replaced together, so fontHeight cannot give the height of an
        // earlier font.
        fonts[static_cast<size_t>(which)] = font;
        fontHeights[static_cast<size_t>(which)] = QFontMetrics(font).height();
    }
};

GuiResources::GuiResources()
    : impl_(std::make_unique<Impl>())
{
    // Pens and brushes of the dark scheme exist from here on; the fonts are Qt's default ones with
    // heights of 0 until init.
    impl_->makeGraphObjects();
}

GuiResources::~GuiResources() = default;

GuiResources& GuiResources::instance()
{
    // Made on the first call. Impl holds QFont objects, which Qt wants created after the
    // application object, so the first call must not come from a static initialiser.
    static GuiResources resources;
    return resources;
}

void GuiResources::init(const SkinLook& skin, int clientWidth, int clientHeight)
{
    // applyColorScheme passes the held scheme to chooseColourScheme, so this keeps a repeated init
    // independent of the scheme used before.
    impl_->scheme = ColourScheme::dark();
    applyColorScheme();
    // The desktop's highlight, deepened where the yellow text of selected rows would not read on it.
    const QColor system = QApplication::palette().color(QPalette::Highlight);
    const uint32_t highlight = darkenedUntilLegible(
        rgbColour(system.red(), system.green(), system.blue()), rgbColour(255, 255, 0));
    // In the order of FixedColour, 20 entries. Only the fourth, the highlight, and the twelfth and
    // thirteenth, taken from the skin, can differ between runs.
    impl_->fixed = {
        rgbColour(0, 0, 0),
        rgbColour(255, 255, 255),
        rgbColour(236, 233, 216),
        highlight,
        rgbColour(255, 0, 0),
        rgbColour(0, 0, 255),
        rgbColour(235, 235, 235),
        rgbColour(192, 192, 192),
        rgbColour(129, 181, 40),
        rgbColour(230, 230, 0),
        rgbColour(230, 0, 0),
        skin.mainScreen,
        skin.mainScreenText,
        rgbColour(0, 255, 255),
        rgbColour(255, 0, 0),
        rgbColour(0, 0, 0),
        rgbColour(0, 250, 10),
        rgbColour(255, 250, 10),
        rgbColour(30, 30, 30),
        rgbColour(255, 250, 205),
    };
    impl_->iconTextPoints = skin.iconTextPoints;
    // The order matters: createFonts needs the icon text size stored above, layoutScreen reads the
    // SmallDialog height and makes the fonts again only when the scale changes, and the key font
    // comes last to get the final scale.
    createFonts();
    layoutScreen(clientWidth, clientHeight);
    createKeyFonts();
}

void GuiResources::applyColorScheme()
{
    GlobalSettings& settings = GlobalSettings::live();
    SchemeChoice choice = chooseColourScheme(settings.colorScheme, settings.colorSchemeName,
        platform::fsPath(k6200::PathTable::current().colourFolder), impl_->scheme);
    // The fallback goes back into the live settings, so the next call does not ask for the missing
    // scheme again. Nothing is written to the settings file here.
    if (choice.schemeFallback) {
        settings.colorScheme = 0;
        settings.colorSchemeName.clear();
    }
    setScheme(choice.scheme);
}

void GuiResources::setScheme(const ColourScheme& scheme)
{
    // Pens and brushes are built from the scheme's colours and would keep the old ones if not
    // remade. They are assigned in place, so references from pen and brush stay valid and show the
    // new look.
    impl_->scheme = scheme;
    impl_->makeGraphObjects();
}

void GuiResources::createFonts()
{
    Impl& d = *impl_;
    d.setFont(GuiFont::Dialog, arialFont(fontPixels(14), false));
    d.setFont(GuiFont::SmallDialog, arialFont(fontPixels(12), false));
    d.setFont(GuiFont::SmallBold, arialFont(fontPixels(12), true));
    d.setFont(GuiFont::ValueLabel, arialFont(fontPixels(15), false));
    d.setFont(GuiFont::Clock, arialFont(fontPixels(8), false));
    d.setFont(GuiFont::Graph, arialFont(fontPixels(10), false));
    d.setFont(GuiFont::GraphBold, arialFont(fontPixels(10), true));
    d.setFont(GuiFont::LargeDisplay, arialFont(fontPixels(14), false));
    d.setFont(GuiFont::LargeDisplayBold, arialFont(fontPixels(14), true));
    d.setFont(GuiFont::Skin, arialFont(fontPixels(d.iconTextPoints), true));
    QFont symbol(QStringLiteral("Wingdings"));
    symbol.setPixelSize(fontPixels(14));
    d.setFont(GuiFont::Symbol, symbol);
    d.setFont(GuiFont::Caption, arialFont(fontPixels(10), false));

    const int pointSizes[valueFontCount] = { 10, 15, 20, 25, 30, 35, 40, 45 };
    for (int i = 0; i < valueFontCount; ++i) {
        d.valueFonts[i] = arialFont(fontPixels(pointSizes[i]), false);
        d.valueFontExtents[i] = textExtent(d.valueFonts[i], valueFontSample);
    }
    for (int kind = 0; kind < 4; ++kind) {
        // Matches FontSetKind: 0 and 1 are Arial, 2 and 3 Wingdings, and the odd ones are bold.
        const QString face = kind < 2 ? QStringLiteral("Arial") : QStringLiteral("Wingdings");
        for (int i = 0; i < fontSetSize; ++i) {
            QFont font(face);
            font.setPixelSize(fontPixels(8 + i));
            font.setBold(kind % 2 == 1);
            d.fontSets[static_cast<size_t>(kind)][static_cast<size_t>(i)] = font;
        }
    }
    // Has to follow the setFont call for Graph above, as it measures with that font.
    const QSize valueText = textExtent(font(GuiFont::Graph), L"+888888.88888");
    d.valueTextHeight = valueText.height();
    d.valueTextWidth = valueText.width();
}

void GuiResources::createKeyFonts()
{
    // The key font is made apart from the others: createFonts and layoutScreen leave it alone, so
    // it keeps the scale it was last made at until this runs again.
    Impl& d = *impl_;
    QFont key(QStringLiteral("Arial"));
    key.setBold(true);
    key.setPixelSize(fontPixels(15));
    d.setFont(GuiFont::Key, key);
}

void GuiResources::layoutScreen(int width, int height)
{
    const bool rescaled = ScreenLayout::scaleFor(width, height) != impl_->layout.scale;
    // The new scale goes in before createFonts, which reads it through fontPixels. compute then
    // gets sizes that fit that scale and replaces the whole layout; the scale it leaves there is
    // what the next call compares with.
    impl_->layout.scale = ScreenLayout::scaleFor(width, height);
    if (rescaled) {
        createFonts();
    }
    impl_->layout = ScreenLayout::compute(width, height, fontPixels(15), fontHeight(GuiFont::SmallDialog));
}

const ColourScheme& GuiResources::scheme() const
{
    return impl_->scheme;
}

const ColorSet& GuiResources::colorSet(int index) const
{
    // An index out of range gives the nearest set: 9 gives set 5, the last channel.
    return impl_->colorSets[static_cast<size_t>(std::clamp(index, 0, 5))];
}

uint32_t GuiResources::colour(FixedColour c) const
{
    // Until init has run this gives 0 for each colour.
    return impl_->fixed[static_cast<size_t>(c)];
}

const QPen& GuiResources::pen(GraphPen p) const
{
    return impl_->graphPens[static_cast<size_t>(p)];
}

const QBrush& GuiResources::brush(GraphBrush b) const
{
    return impl_->graphBrushes[static_cast<size_t>(b)];
}

uint32_t GuiResources::levelColour(int i) const
{
    // A level below 0 stays green and one above 19 stays red.
    return levelColours[static_cast<size_t>(std::clamp(i, 0, 19))];
}

const QFont& GuiResources::font(GuiFont f) const
{
    return impl_->fonts[static_cast<size_t>(f)];
}

int GuiResources::fontHeight(GuiFont f) const
{
    return impl_->fontHeights[static_cast<size_t>(f)];
}

const QFont& GuiResources::setFont(FontSetKind kind, int index) const
{
    // Index 40 is clamped to 29, the 37 pt font. The reference points into the set, so its font
    // changes when createFonts runs again.
    return impl_->fontSets[static_cast<size_t>(kind)][static_cast<size_t>(std::clamp(index, 0, fontSetSize - 1))];
}

const QFont& GuiResources::valueFont(int index) const
{
    return impl_->valueFonts[static_cast<size_t>(std::clamp(index, 0, valueFontCount - 1))];
}

const ScreenLayout& GuiResources::layout() const
{
    return impl_->layout;
}

int GuiResources::pointsToPixels(double points)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    // Cuts off the fraction: at 96 dpi 10 points are 13.33 and give 13 pixels. 96 dpi is also
    // assumed when there is no screen.
    return static_cast<int>(points * dpi / 72.0);
}

int GuiResources::fontPixels(double points) const
{
    // Scaled before the fraction is cut: at 96 dpi and scale 1.5, 10 points give 20 pixels, where
    // scaling the 13 pixels afterwards would give 19.
    return pointsToPixels(points * impl_->layout.scale);
}

int GuiResources::valueBoxHeight() const
{
    return 4 * fontHeight(GuiFont::Graph);
}

int GuiResources::valueTextHeight() const
{
    return impl_->valueTextHeight;
}

int GuiResources::valueTextWidth() const
{
    return impl_->valueTextWidth;
}

uint32_t messageTextColour()
{
    // Worked out on each call from the fixed colours, so init must have filled them first.
    const GuiResources& resources = GuiResources::instance();
    return darkenedUntilLegible(
        resources.colour(FixedColour::DialogFrame), resources.colour(FixedColour::DialogBackground));
}
