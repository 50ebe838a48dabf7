/*
 * Paints the small picture of one correction. Each draw method only keeps its values and asks for
 * a repaint, and the paint handler then chooses the mass or the blade picture by the last call
 * made.
 */
#include "module/balancer/page/BalancerResult.h"

#include <QPainter>

#include "graph/QtGraphCanvas.h"
#include "module/balancer/model/RotorPictogram.h"

BalancerResult::BalancerResult(QWidget* parent)
    : QWidget(parent)
{
    // Mouse events pass through to the widget beneath, and the picture cannot take the keyboard
    // focus from an entry field.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void BalancerResult::drawMass(double angle, bool clockwise)
{
    blades_ = false;
    angle_ = angle;
    clockwise_ = clockwise;
    update();
}

void BalancerResult::drawBlades(int32_t bladeCount, int32_t bladeA, int32_t bladeB, bool clockwise)
{
    blades_ = true;
    bladeCount_ = bladeCount;
    bladeA_ = bladeA;
    bladeB_ = bladeB;
    clockwise_ = clockwise;
    update();
}

void BalancerResult::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QtTextMeasure measure;
    QtGraphCanvas canvas(painter, measure, false);
    k6200::RotorPictogram pictogram(canvas);
    const PixelRect area { 0, 0, width(), height() };
    if (blades_) {
        pictogram.drawBlades(area, bladeCount_, bladeA_, bladeB_, clockwise_, false);
    } else {
        pictogram.drawMass(area, angle_, clockwise_, false);
    }
}
