#pragma once

// The self-test module: the test pages of the handheld's measuring hardware, one at a time. F5 and
// F6 page back and forth, Enter starts or stops the current page's test, and the page's own keys
// choose what it tests. A page may change the sensor set-up (the ICP supplies); changing pages and
// leaving the module restore it from the settings.

#include <memory>
#include <vector>

#include "ui/pages/ScreenModul.h"

class FtdiDriver;
class TestScreen;
class UsbUnitTable;

class ScreenModulTests : public ScreenModul {
public:
    // The units are reached through the driver and found in the table: the program's own unless a
    // test gives emulated ones.
    ScreenModulTests();
    ScreenModulTests(FtdiDriver& driver, const UsbUnitTable& units);
    ~ScreenModulTests() override;

    void onEnter() override;
    void onLeave() override;
    std::wstring title() const override;
    bool isMeasuring() const override;
    bool signalSourceItemEnabled() const override { return false; }
    bool hasTriggerSettings() const override { return false; }
    bool hasSpecSettings() const override { return false; }
    bool hasProfilesAndNotices() const override { return false; }
    void updateSoftKeys() override;
    void updateStatusBar() override;
    void stopMeasurement() override;
    void onMeasurementFinished() override;

    bool openMenu1() override;
    bool openMenu2() override;
    bool onArrowKey(uint32_t key) override;
    bool onEnterKey() override;
    bool onEscKey() override;
    bool onF10Key() override;
    bool onTabKey() override;
    bool onF2Key() override;
    bool onF3Key() override;

    FtdiDriver& driver() const { return driver_; }
    const UsbUnitTable& units() const { return units_; }
    std::unique_ptr<MeasEngine> newEngine();
    // Sends the channels' set-up to every unit whose sensor supplies changed.
    void sendChannelSetupToUnits();

    int pageCount() const { return static_cast<int>(pages_.size()); }
    int currentIndex() const { return current_; }
    TestScreen* currentPage() const;

protected:
    std::unique_ptr<MeasEngine> makeRunEngine() override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(int index);
    void startTest();
    void restoreSensors();
    void placePages();

    FtdiDriver& driver_;
    const UsbUnitTable& units_;
    std::vector<TestScreen*> pages_;
    int current_ = 0;
    int timer_ = 0;
};
