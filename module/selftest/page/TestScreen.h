#pragma once

// One page of the self-test module: a child window over the module's page area. The module shows
// one page at a time, hands it the keys and runs its test on Enter: readConstants prepares (false
// cancels the start), start runs, tick follows the run every 125 ms, writeConstants evaluates it.

#include <QWidget>

#include <cstdint>
#include <string>

class ScreenModulTests;

class TestScreen : public QWidget {
public:
    explicit TestScreen(ScreenModulTests& module);

    virtual std::wstring title() const = 0;
    // The page became the current one.
    virtual void onEnter() { }
    virtual void updateSoftKeys() = 0;
    // Soft keys 0 to 4 (F10, Tab, Esc, F2, F3).
    virtual void onKey(int) { }
    virtual void onArrow(uint32_t) { }
    virtual bool isRunning() const = 0;
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual void tick() = 0;
    virtual bool readConstants() { return true; }
    virtual void writeConstants() { }

protected:
    ScreenModulTests& module_;
};
