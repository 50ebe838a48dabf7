/*
 * Runs a status engine on the first unit and copies its values at each tick for the derived page
 * to draw; start() clears the old values before handing over the output.
 */
#include "module/selftest/page/TestScreenStat.h"

#include "graph/CGraphDisplay.h"
#include "module/selftest/page/ScreenModulTests.h"

TestScreenStat::TestScreenStat(ScreenModulTests& module)
    : TestScreen(module)
    , engine_(module.driver(), module.units())
{
    output_.hertz = 0.0;
    valueBox_ = new CGraphDisplay(this);
    valueBox_->shrinkToFit = true;
    valueBox_->alignment = Qt::AlignCenter;
}

TestScreenStat::~TestScreenStat()
{
    // The engine's thread must have ended before the members it uses are destroyed.
    engine_.stopAndWait();
}

bool TestScreenStat::start()
{
    values_ = {};
    engine_.setOutput(output_);
    return engine_.startOnFirstUnit();
}

void TestScreenStat::tick()
{
    values_ = engine_.values();
    drawValues();
}

const std::wstring& TestScreenStat::valueText() const
{
    return valueBox_->text();
}

void TestScreenStat::resizeEvent(QResizeEvent* event)
{
    TestScreen::resizeEvent(event);
    valueBox_->setGeometry(rect().adjusted(width() / 8, height() / 8, -width() / 8, -height() / 8));
}
