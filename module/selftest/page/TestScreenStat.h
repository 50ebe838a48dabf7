#pragma once

// A test page that follows the status values the unit reports in output mode, read by its worker
// thread; the page copies them at every tick and shows them in its value box.

#include "module/selftest/model/StatEngine.h"
#include "module/selftest/page/TestScreen.h"

class CGraphDisplay;

class TestScreenStat : public TestScreen {
public:
    explicit TestScreenStat(ScreenModulTests& module);
    ~TestScreenStat() override;

    bool isRunning() const override { return engine_.isAlive(); }
    bool start() override;
    void stop() override { engine_.requestStop(); }
    void tick() override;

    const StatusValues& values() const { return values_; }
    const std::wstring& valueText() const;

protected:
    virtual void drawValues() = 0;
    void resizeEvent(QResizeEvent* event) override;

    StatEngine engine_;
    StroboOutput output_;
    StatusValues values_;
    CGraphDisplay* valueBox_ = nullptr;
};
