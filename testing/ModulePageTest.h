#pragma once

// A module's page in the main window, measuring on one emulated unit: the unit "EMU0001" in the
// unit table, the instrument with that one unit, and the page made by the test's makePage() when
// the window opens the module. The module settings start and end at their defaults.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/COrvDlg.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/SensorAC.h"
#include "core/settings/ModuleSettings.h"
#include "device/engine/MeasEngine.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/GraphFactory.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/WaitUntil.h"
#include "ui/model/ModuleTable.h"
#include "ui/pages/ScreenLauncher.h"
#include "ui/windows/Icon.h"

namespace guitest {

// The page measuring with the coefficient files of the source tree: a test has no program folder
// that holds them.
template <class Page>
class WithCommittedCoefficients : public Page {
public:
    using Page::Page;

protected:
    std::unique_ptr<MeasEngine> makeRunEngine() override
    {
        auto engine = Page::makeRunEngine();
        engine->filterEnvironment() = filter_test::committedEnvironment();
        return engine;
    }
};

template <class ThePage>
class ModulePageTest : public ::testing::Test {
protected:
    using Page = ThePage;

    explicit ModulePageTest(int moduleId)
        : moduleId_(moduleId)
    {
        unit = driver.add("EMU0001");
        table.set(0, "EMU0001");
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        state.useHardwareUnits();
        ModuleSettings::live() = ModuleSettings {};
        registerGraphKinds(GraphFactory::instance());
        COrvDlg::registerModulePage(moduleId_, [this](const std::wstring&) {
            page = makePage();
            return page;
        });
    }
    ~ModulePageTest() override
    {
        returnToLauncher();
        COrvDlg::registerModulePage(moduleId_, nullptr);
        ModuleSettings::live() = ModuleSettings {};
    }

    // Closes the page, as a test's end does.
    void returnToLauncher()
    {
        fixture.window().OpenModule(ModuleLauncher, {});
        processEvents();
    }

    virtual Page* makePage() = 0;

    // A 100 mV/g accelerometer on every input of the unit.
    static void fitAccelerometers()
    {
        k6200::SensorAC sensor;
        sensor.sensitivity = 100.0f;
        sensor.unit = k6200::Unit(k6200::UnitG, k6200::PrefixNone);
        for (int32_t channel = 0; channel < 4; ++channel) {
            k6200::InstrumentState::instance().setAcSensor(channel, sensor);
        }
    }

    // Waits, letting the window's events run, until the condition holds.
    bool waitFor(const std::function<bool()>& condition)
    {
        return testing_support::waitUntil([&] {
            processEvents();
            return condition();
        });
    }
    // The module of the launcher's focused icon, -1 without one.
    int focusedModule()
    {
        ScreenLauncher& launcher = *fixture.window().launcher();
        const int index = launcher.focusedIndex();
        return index >= 0 ? launcher.icon(index)->moduleId() : -1;
    }
    void savePicture(const char* name) { saveForReview(fixture.window(), name); }

    MainWindowFixture fixture;
    testing_support::EmulatedUnitDriver driver;
    std::shared_ptr<testing_support::EmulatedUnit> unit;
    UsbUnitTable table;
    Page* page = nullptr;

private:
    int moduleId_;
};

} // namespace guitest
