#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTextBrowser>

#include <functional>
#include <string>
#include <vector>

#include "testing/LayoutCheck.h"
#include "ui/windows/WindowBases.h"

namespace {

using layoutcheck::Fault;
using Draw = std::function<void(QPainter&, const QRect&)>;

QFont pixelFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A widget on white that draws what the case gives it.
class DrawnWidget : public QWidget {
public:
    DrawnWidget(QWidget* parent, const QRect& rect, Draw draw)
        : QWidget(parent)
        , draw_(std::move(draw))
    {
        setGeometry(rect);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.setFont(pixelFont(16));
        draw_(painter, rect());
    }

private:
    Draw draw_;
};

// The same drawn into the picture of a double-buffered window.
class BufferedWidget : public CWndDoubleBuffer {
public:
    BufferedWidget(QWidget* parent, const QRect& rect, Draw draw)
        : CWndDoubleBuffer(parent)
        , draw_(std::move(draw))
    {
        setGeometry(rect);
    }

protected:
    void onResize(int, int) override { redraw(); }
    void drawBuffer(QPainter& painter) override
    {
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.setFont(pixelFont(16));
        draw_(painter, rect());
    }

private:
    Draw draw_;
};

QImage solidImage()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    return image;
}

std::vector<Fault> faultsOf(const Draw& draw, bool buffered, QSize size = QSize(120, 40))
{
    QWidget window;
    window.resize(400, 300);
    const QRect rect(QPoint(50, 50), size);
    if (buffered) {
        new BufferedWidget(&window, rect, draw);
    } else {
        new DrawnWidget(&window, rect, draw);
    }
    window.show();
    QApplication::processEvents();
    layoutcheck::Rules rules;
    rules.smallestPixels = 10;
    rules.wordGap = 0.2;
    rules.edgeMargin = 2;
    rules.curveColours = { 0x0000FF };
    std::vector<Fault> faults;
    for (const layoutcheck::Finding& finding : layoutcheck::check(window, rules)) {
        faults.push_back(finding.fault);
    }
    return faults;
}

struct Case {
    const char* name;
    Draw draw;
    std::vector<Fault> faults;
};

} // namespace

TEST(LayoutCheck, FindsEachFaultInPlainAndBufferedWindows)
{
    const Case cases[] = {
        { "fits", [](QPainter& p, const QRect& r) { p.drawText(r, Qt::AlignCenter, QStringLiteral("Fits")); }, {} },
        { "runs past the widget",
            [](QPainter& p, const QRect& r) {
                p.drawText(r, Qt::AlignCenter, QStringLiteral("A label far too long for its key"));
            },
            { Fault::Clipped } },
        { "runs past the painter's clip",
            [](QPainter& p, const QRect&) {
                p.setClipRect(QRect(0, 0, 30, 40));
                p.drawText(QRect(0, 0, 120, 40), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Clipped"));
            },
            { Fault::Clipped } },
        { "two texts on one place",
            [](QPainter& p, const QRect& r) {
                p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Speed"));
                p.drawText(r.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("1480"));
            },
            { Fault::Overlap } },
        { "a tick mark through the text",
            [](QPainter& p, const QRect& r) {
                p.drawText(r, Qt::AlignCenter, QStringLiteral("5.0"));
                p.drawLine(r.center().x() - 3, r.center().y(), r.center().x() + 3, r.center().y());
            },
            { Fault::OverTicks } },
        { "a grid line through the text is no tick mark but crosses it",
            [](QPainter& p, const QRect& r) {
                p.drawText(r, Qt::AlignCenter, QStringLiteral("5.0"));
                p.drawLine(0, r.center().y(), r.width(), r.center().y());
            },
            { Fault::Crossed } },
        { "a dotted mark drawn across a read-out",
            [](QPainter& p, const QRect& r) {
                p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("f=20 Hz;d=80 Hz"));
                p.setPen(QPen(Qt::black, 1, Qt::DotLine));
                for (const int x : { 40, 65, 90 }) {
                    p.drawLine(x, 0, x, r.height());
                }
            },
            { Fault::Crossed } },
        { "a read-out on its own background over the mark",
            [](QPainter& p, const QRect& r) {
                p.setPen(QPen(Qt::black, 1, Qt::DotLine));
                for (const int x : { 40, 65, 90 }) {
                    p.drawLine(x, 0, x, r.height());
                }
                p.setPen(Qt::black);
                p.setBackground(Qt::white);
                p.setBackgroundMode(Qt::OpaqueMode);
                p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("f=20 Hz;d=80 Hz"));
            },
            {} },
        { "a mark that stops short of the read-out",
            [](QPainter& p, const QRect& r) {
                p.drawText(r, Qt::AlignRight | Qt::AlignTop, QStringLiteral("f=20 Hz;d=80 Hz"));
                p.setPen(QPen(Qt::black, 1, Qt::DotLine));
                p.drawLine(80, 22, 80, r.height());
            },
            {} },
        { "a curve through the text",
            [](QPainter& p, const QRect& r) {
                p.drawText(r, Qt::AlignCenter, QStringLiteral("5.0"));
                p.setPen(QColor(255, 0, 0));
                p.drawLine(0, r.center().y(), r.width(), r.center().y());
            },
            {} },
        { "tiny",
            [](QPainter& p, const QRect& r) {
                p.setFont(pixelFont(8));
                p.drawText(r, Qt::AlignCenter, QStringLiteral("Tiny"));
            },
            { Fault::TooSmall } },
        { "yellow on white",
            [](QPainter& p, const QRect& r) {
                p.setPen(QColor(255, 255, 0));
                p.drawText(r, Qt::AlignCenter, QStringLiteral("Faint"));
            },
            { Fault::LowContrast } },
        { "a value run into its unit",
            [](QPainter& p, const QRect&) {
                p.drawText(QRect(0, 0, 60, 40), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("707.1"));
                p.drawText(QRect(60, 0, 60, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("mV"));
            },
            { Fault::Crowded } },
        { "a value a space from its unit",
            [](QPainter& p, const QRect&) {
                p.drawText(QRect(0, 0, 54, 40), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("707.1"));
                p.drawText(QRect(60, 0, 60, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("mV"));
            },
            {} },
        { "a text touching its frame",
            [](QPainter& p, const QRect&) {
                p.drawRect(QRect(2, 2, 115, 35));
                p.drawText(QRect(3, 0, 110, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("freerun"));
            },
            { Fault::TouchesEdge } },
        { "a curve beside a text is no frame",
            [](QPainter& p, const QRect&) {
                p.drawText(QRect(3, 0, 110, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Hz"));
                p.setPen(QColor(255, 0, 0));
                p.drawLine(2, 0, 2, 39);
            },
            {} },
        { "a frame line painted over frames nothing",
            [](QPainter& p, const QRect& r) {
                p.drawRect(QRect(2, 2, 115, 35));
                p.fillRect(r, Qt::white);
                p.drawText(QRect(3, 0, 110, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("freerun"));
            },
            {} },
        { "a text inside its frame",
            [](QPainter& p, const QRect&) {
                p.drawRect(QRect(2, 2, 115, 35));
                p.drawText(QRect(2, 2, 115, 35), Qt::AlignCenter, QStringLiteral("freerun"));
            },
            {} },
        { "an underlined link close above the next line",
            [](QPainter& p, const QRect&) {
                QFont font = p.font();
                font.setUnderline(true);
                p.setFont(font);
                p.drawText(QPointF(2, 14), QStringLiteral("A link"));
                font.setUnderline(false);
                p.setFont(font);
                p.drawText(QPointF(2, 28), QStringLiteral("Next line"));
            },
            {} },
        { "a needle across the text",
            [](QPainter& p, const QRect& r) {
                p.drawText(r, Qt::AlignCenter, QStringLiteral("Peak Level"));
                p.setPen(QPen(QColor(255, 0, 0), 2));
                p.drawLine(r.center().x() - 30, r.bottom(), r.center().x() + 10, r.top());
            },
            { Fault::Crossed } },
        { "a curve across the text at a slant",
            [](QPainter& p, const QRect& r) {
                p.drawText(r, Qt::AlignCenter, QStringLiteral("Peak Level"));
                p.setPen(QPen(QColor(255, 0, 0), 2));
                const QPoint curve[] = { { r.center().x() - 30, r.bottom() }, { r.center().x() + 10, r.top() } };
                p.drawPolyline(curve, 2);
            },
            {} },
        { "a picture inside its widget",
            [](QPainter& p, const QRect& r) { p.drawImage(r.adjusted(2, 2, -2, -2), solidImage()); }, {} },
        { "a picture past its widget's edge",
            [](QPainter& p, const QRect& r) { p.drawImage(r.adjusted(-20, 2, 0, -2), solidImage()); },
            { Fault::PictureCut } },
        { "a disc past its widget's edge",
            [](QPainter& p, const QRect& r) { p.drawEllipse(QRect(r.width() - 20, 0, 40, 40)); }, { Fault::PictureCut } },
        { "large grey text needs less contrast",
            [](QPainter& p, const QRect& r) {
                p.setPen(QColor(130, 130, 130));
                p.setFont(pixelFont(26, true));
                p.drawText(r, Qt::AlignCenter, QStringLiteral("Big"));
            },
            {} },
    };
    for (const bool buffered : { false, true }) {
        for (const Case& c : cases) {
            EXPECT_EQ(faultsOf(c.draw, buffered), c.faults) << c.name << (buffered ? " (buffered)" : "");
        }
    }
}

// A help page's links: a link's underline is no frame of the line below, and the words after a
// link keep the space they start with.
TEST(LayoutCheck, LinksOfAHelpPageAreNeitherFramedNorCrowded)
{
    QWidget window;
    window.resize(500, 200);
    auto* browser = new QTextBrowser(&window);
    browser->setGeometry(10, 10, 480, 180);
    browser->setFont(pixelFont(14));
    browser->setHtml(QStringLiteral("<ul><li><a href=\"measuring.htm\">Measuring with the analyser</a></li>"
                                    "<li><a href=\"sensors.htm\">Setting up the sensors</a></li>"
                                    "<li><a href=\"https://example.com/manual\">The manual on the web</a> (not opened on "
                                    "the instrument)</li></ul>"));
    window.show();
    QApplication::processEvents();
    layoutcheck::Rules rules;
    rules.wordGap = 0.2;
    rules.edgeMargin = 2;
    for (const layoutcheck::Finding& finding : layoutcheck::check(window, rules)) {
        ADD_FAILURE() << finding.describe();
    }
}

TEST(LayoutCheck, AWidgetReachingPastItsParentClipsItsText)
{
    QWidget window;
    window.resize(200, 100);
    auto* panel = new QWidget(&window);
    panel->setGeometry(0, 0, 200, 60);
    new DrawnWidget(panel, QRect(10, 40, 150, 40), [](QPainter& p, const QRect& r) {
        p.drawText(r, Qt::AlignCenter, QStringLiteral("Half shown"));
    });
    window.show();
    QApplication::processEvents();
    const std::vector<layoutcheck::Finding> findings = layoutcheck::check(window, {});
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].fault, Fault::Clipped);
    EXPECT_EQ(findings[0].text, QStringLiteral("Half shown"));
    EXPECT_EQ(findings[0].widget, QStringLiteral("(anonymous namespace)::DrawnWidget"));
}

namespace {

// Widgets named "key" are framed captions of one kind, one named "list" drops over the page.
layoutcheck::Rules namedRules()
{
    layoutcheck::Rules rules;
    rules.wordGap = 0.2;
    rules.edgeMargin = 2;
    rules.isCaption = [](const QWidget& w) { return w.objectName() == QStringLiteral("key"); };
    rules.isFramed = rules.isCaption;
    return rules;
}

Draw caption(const QString& text, int pixels)
{
    return [text, pixels](QPainter& p, const QRect& r) {
        p.setFont(pixelFont(pixels));
        p.drawText(r, Qt::AlignCenter, text);
    };
}

// A window of keys, each a caption in a pixel size.
struct KeyRow {
    QWidget window;
    explicit KeyRow(const std::vector<std::pair<QString, int>>& keys)
    {
        window.resize(500, 100);
        int x = 10;
        for (const auto& [text, pixels] : keys) {
            (new DrawnWidget(&window, QRect(x, 20, 110, 40), caption(text, pixels)))->setObjectName(QStringLiteral("key"));
            x += 120;
        }
        window.show();
        QApplication::processEvents();
    }
    std::vector<std::pair<Fault, QString>> findings(layoutcheck::CaptionSizes* sizes)
    {
        std::vector<std::pair<Fault, QString>> out;
        for (const layoutcheck::Finding& f : layoutcheck::check(window, namedRules(), sizes)) {
            out.emplace_back(f.fault, f.text);
        }
        return out;
    }
};

using Found = std::vector<std::pair<Fault, QString>>;

} // namespace

TEST(LayoutCheck, KeyCaptionsShareOneSizeInARowAndEverywhere)
{
    layoutcheck::CaptionSizes sizes;
    EXPECT_EQ(KeyRow({ { "OK", 16 }, { "Cancel", 16 }, { "Find", 16 } }).findings(&sizes), Found {});
    EXPECT_EQ(KeyRow({ { "OK", 16 }, { "Properties", 11 }, { "Find", 16 } }).findings(&sizes),
        (Found { { Fault::UnevenSize, "Properties" } }))
        << "one key shrunk below the others of its row";
    EXPECT_EQ(KeyRow({ { "OK", 12 }, { "Page Up", 12 } }).findings(&sizes), (Found { { Fault::UnevenSize, "OK" } }))
        << "OK smaller than on the first screen";
}

TEST(LayoutCheck, AKeyCaptionTouchingTheKeysEdge)
{
    for (const Qt::Alignment alignment : { Qt::AlignLeft, Qt::AlignHCenter }) {
        QWidget window;
        window.resize(200, 100);
        (new DrawnWidget(&window, QRect(10, 20, 110, 40), [alignment](QPainter& p, const QRect& r) {
            p.drawText(r, alignment | Qt::AlignVCenter, QStringLiteral("Properties"));
        }))->setObjectName(QStringLiteral("key"));
        window.show();
        QApplication::processEvents();
        std::vector<Fault> faults;
        for (const layoutcheck::Finding& f : layoutcheck::check(window, namedRules())) {
            faults.push_back(f.fault);
        }
        EXPECT_EQ(faults, alignment == Qt::AlignLeft ? std::vector<Fault> { Fault::TouchesEdge } : std::vector<Fault> {});
    }
}


namespace {

// An X axis from x 10 to 130 at y 20 with ticks and labels below it, and a Y axis at x 40 from
// y 10 to 70 with labels left of its ticks.
void drawXAxis(QPainter& p)
{
    p.drawLine(10, 20, 130, 20);
    for (const auto& [x, label] : { std::pair { 10, "0" }, std::pair { 70, "50" }, std::pair { 130, "100" } }) {
        p.drawLine(x, 20, x, 25);
        p.drawText(QRect(x - 20, 25, 40, 18), Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(label));
    }
}

void drawYAxis(QPainter& p)
{
    p.drawLine(40, 10, 40, 70);
    for (const auto& [y, label] : { std::pair { 12, "20" }, std::pair { 40, "10" }, std::pair { 68, "0" } }) {
        p.drawLine(35, y, 40, y);
        p.drawText(QRect(0, y - 9, 34, 18), Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(label));
    }
}

std::vector<Fault> unitFaultsOf(const Draw& draw)
{
    QWidget window;
    window.resize(400, 300);
    new DrawnWidget(&window, QRect(QPoint(50, 50), QSize(200, 90)), draw);
    window.show();
    QApplication::processEvents();
    layoutcheck::Rules rules;
    rules.units = true;
    rules.showsValues = [](const QWidget&) { return true; };
    std::vector<Fault> faults;
    for (const layoutcheck::Finding& finding : layoutcheck::check(window, rules)) {
        faults.push_back(finding.fault);
    }
    return faults;
}

} // namespace

TEST(LayoutCheck, AxesAndValuesNameTheirUnits)
{
    const Case cases[] = {
        { "an X axis without its unit", [](QPainter& p, const QRect&) { drawXAxis(p); }, { Fault::NoUnit } },
        { "an X axis with its unit at its end",
            [](QPainter& p, const QRect&) {
                drawXAxis(p);
                p.drawText(QPointF(150, 38), QStringLiteral("Hz"));
            },
            {} },
        { "an X axis with a read-out a line above it, which names no unit of the axis",
            [](QPainter& p, const QRect&) {
                drawXAxis(p);
                p.drawText(QPointF(20, 14), QStringLiteral("f=20 Hz"));
            },
            { Fault::NoUnit } },
        { "a scale under the caption of its quantity",
            [](QPainter& p, const QRect&) {
                p.drawText(QPointF(10, 16), QStringLiteral("Shock Factor: 3.8"));
                p.translate(0, 40);
                drawXAxis(p);
            },
            {} },
        { "a Y axis without its unit", [](QPainter& p, const QRect&) { drawYAxis(p); }, { Fault::NoUnit } },
        { "a Y axis with its unit at its top",
            [](QPainter& p, const QRect&) {
                drawYAxis(p);
                p.drawText(QPointF(46, 20), QStringLiteral("mm/s"));
            },
            {} },
        { "a Y axis with its unit left of its labels",
            [](QPainter& p, const QRect&) {
                drawYAxis(p);
                p.drawText(QPointF(0, 12), QStringLiteral("V"));
            },
            {} },
        { "a value alone", [](QPainter& p, const QRect&) { p.drawText(QPointF(10, 30), QStringLiteral("10816")); },
            { Fault::NoUnit } },
        { "a value with its unit beside it",
            [](QPainter& p, const QRect&) {
                p.drawText(QPointF(10, 30), QStringLiteral("22.1"));
                p.drawText(QPointF(50, 30), QStringLiteral("mm/s"));
            },
            {} },
        { "a value with a dash for its unit",
            [](QPainter& p, const QRect&) { p.drawText(QPointF(10, 30), QStringLiteral("0.0000 -")); }, { Fault::NoUnit } },
        { "values in a column under their unit",
            [](QPainter& p, const QRect&) {
                p.drawText(QRect(10, 0, 60, 18), Qt::AlignRight, QStringLiteral("Hz"));
                p.drawText(QRect(10, 18, 60, 18), Qt::AlignRight, QStringLiteral("24.5"));
                p.drawText(QRect(10, 36, 60, 18), Qt::AlignRight, QStringLiteral("162"));
            },
            {} },
        { "values in a column under a title with a number",
            [](QPainter& p, const QRect&) {
                p.drawText(QRect(10, 0, 60, 18), Qt::AlignRight, QStringLiteral("25Hz"));
                p.drawText(QRect(10, 18, 60, 18), Qt::AlignRight, QStringLiteral("10816"));
            },
            { Fault::NoUnit } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unitFaultsOf(c.draw), c.faults) << c.name;
    }
}

// Numbers outside the widgets that show values count things or carry their unit in their row's
// label ("Number of Balls: 1"); only a dash where a unit belongs is a finding there.
TEST(LayoutCheck, OnlyValuesOfValueWidgetsNeedAUnitBesideThem)
{
    QWidget window;
    window.resize(300, 100);
    new DrawnWidget(&window, QRect(10, 10, 280, 40), [](QPainter& p, const QRect&) {
        p.drawText(QPointF(2, 20), QStringLiteral("Number of Balls:"));
        p.drawText(QPointF(200, 20), QStringLiteral("9"));
    });
    new DrawnWidget(&window, QRect(10, 50, 280, 40), [](QPainter& p, const QRect&) {
        p.drawText(QPointF(2, 20), QStringLiteral("0.0000 -"));
    });
    window.show();
    QApplication::processEvents();
    layoutcheck::Rules rules;
    rules.units = true;
    rules.showsValues = [](const QWidget&) { return false; };
    const std::vector<layoutcheck::Finding> findings = layoutcheck::check(window, rules);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].fault, Fault::NoUnit);
    EXPECT_EQ(findings[0].text, QStringLiteral("0.0000 -"));
}

// A list as tall as its rows has no strip under its last row; a list with room for more rows shows
// whole empty rows.
TEST(LayoutCheck, AListShowsNoStripUnderItsRows)
{
    const auto rowsIn = [](int height) {
        QWidget window;
        window.resize(300, 200);
        (new DrawnWidget(&window, QRect(10, 10, 150, height), [](QPainter& p, const QRect& r) {
            p.drawRect(r.adjusted(0, 0, -1, -1));
            const int line = QFontMetrics(p.font()).height();
            p.drawText(QRect(1, 1, r.width() - 2, line), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Live"));
        }))->setObjectName(QStringLiteral("list"));
        window.show();
        QApplication::processEvents();
        layoutcheck::Rules rules;
        rules.isList = [](const QWidget& w) { return w.objectName() == QStringLiteral("list"); };
        std::vector<Fault> faults;
        for (const layoutcheck::Finding& finding : layoutcheck::check(window, rules)) {
            faults.push_back(finding.fault);
        }
        return faults;
    };
    const int line = QFontMetrics(pixelFont(16)).height();
    EXPECT_EQ(rowsIn(line + 2), std::vector<Fault> {}) << "one row";
    EXPECT_EQ(rowsIn(line + 9), std::vector<Fault> { Fault::EmptyStrip }) << "a strip under the row";
    EXPECT_EQ(rowsIn(3 * line + 2), std::vector<Fault> {}) << "room for two more rows";
}

// A round picture under its caption grows with the window as the caption does: checked at scale 1
// and then at scale 2, it must be about twice as wide.
TEST(LayoutCheck, ARoundPictureGrowsWithItsCaption)
{
    const auto findings = [](double scale, int diameter, layoutcheck::PictureSizes& sizes) {
        QWidget window;
        window.resize(400, 400);
        const int pixels = static_cast<int>(16 * scale);
        new DrawnWidget(&window, QRect(0, 0, 400, 400), [pixels, diameter](QPainter& p, const QRect&) {
            p.setFont(pixelFont(pixels));
            p.drawText(QRect(0, 10, 400, pixels + 4), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Trial Mass Position"));
            p.drawEllipse(QRectF(200 - diameter / 2.0, 20 + pixels, diameter, diameter));
        });
        window.show();
        QApplication::processEvents();
        layoutcheck::Rules rules;
        rules.scale = scale;
        std::vector<Fault> faults;
        for (const layoutcheck::Finding& finding : layoutcheck::check(window, rules, nullptr, &sizes)) {
            faults.push_back(finding.fault);
        }
        return faults;
    };
    layoutcheck::PictureSizes sizes;
    EXPECT_EQ(findings(1.0, 140, sizes), std::vector<Fault> {});
    EXPECT_EQ(findings(2.0, 280, sizes), std::vector<Fault> {}) << "grown with the window";
    EXPECT_EQ(findings(2.0, 150, sizes), std::vector<Fault> { Fault::UnscaledPicture }) << "kept its size";
    layoutcheck::PictureSizes none;
    EXPECT_EQ(findings(2.0, 150, none), std::vector<Fault> {}) << "nothing to compare with";
}
