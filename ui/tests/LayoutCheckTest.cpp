#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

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
        { "a grid line is no tick mark",
            [](QPainter& p, const QRect& r) {
                p.drawText(r, Qt::AlignCenter, QStringLiteral("5.0"));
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
