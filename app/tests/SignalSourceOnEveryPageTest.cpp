// The global menu's signal-source list on every module page that offers it, driven by the keys and
// the soft keys as a user drives it: the shipped demo tone is chosen, and START measures it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/SensorAC.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "device/audio/AudioOutput.h"
#include "device/audio/tests/FakeSink.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/CGraph.h"
#include "graph/CGraphValues.h"
#include "graph/CGraphWnd.h"
#include "graph/GraphFactory.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "module/balancer/page/ScreenModulBalancer.h"
#include "module/bumptest/page/ScreenModulBumpTest.h"
#include "module/faultexpert/page/ScreenModulMorav.h"
#include "module/lubrication/model/LubriMeasurement.h"
#include "module/lubrication/page/ScreenModulLubri.h"
#include "module/stethoscope/page/ScreenModulStethoscope.h"
#include "module/ultrasound/page/ScreenModulUltrasound.h"
#include "module/wex/model/Binder.h"
#include "module/wex/page/ScreenModulWEX.h"
#include "module/wex/page/WexWindow.h"
#include "platform/FsPath.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/ModulePageTest.h"
#include "testing/SourceDir.h"
#include "testing/WaitUntil.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/SignalSourceTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/DlgSelectSpeed.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/keys/CMyButton.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/CSelectDialog.h"

using namespace guitest;
namespace fs = std::filesystem;

namespace {

// Serves as file name in the demo folder, as the text looked for in the source list and as the
// expected GlobalSettings::demoFile, so all three must stay the same string.
const std::wstring demoTone = L"Tone 50 Hz.txt";
// The shipped tone: 50 Hz of 1000 mV RMS on the first input, which behind 100 mV/g is 10 g RMS, or
// as velocity in mm/s.
constexpr double toneHz = 50.0;
// 1000 mV divided by 100 mV/g gives 10 g; it holds only with the sensitivity that the fixture
// sets.
constexpr double toneRms = 10.0;
// The peak of a sine is its RMS times the square root of 2, here about 14.14 g.
const double tonePeak = toneRms * std::numbers::sqrt2;
const double toneVelocity = toneRms * 9.80665 / (2.0 * std::numbers::pi * toneHz) * 1000.0;

// Declared ahead because the two types need each other: SourcePage's functions take the fixture,
// and the fixture has SourcePage as its parameter type.
class SignalSourcePages;

// A page of the table: how to make it, how to bring it to where START measures, and START with the
// check that the page measured the tone.
struct SourcePage {
    // Used unchanged as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int module;
    std::function<ScreenModul*(SignalSourcePages&)> make;
    // Runs inside the test, after the fixture is built. A failed ASSERT in it leaves only this
    // function, so the test has to check for fatal failures itself.
    std::function<void(SignalSourcePages&)> open;
    // Called with the demo tone already chosen and no run started; it presses START itself.
    std::function<void(SignalSourcePages&)> measure;
};

// Every input behind a 100 mV/g accelerometer on an emulated unit that sends silence: "Live"
// measures nothing. The shipped demo tone lies in the data folder's demo folder.
class SignalSourcePages : public ::testing::TestWithParam<SourcePage> {
public:
    SignalSourcePages()
        : fixture(800, 600, [](GlobalSettings& settings) { settings.askSaveData = false; })
    {
        // The table's first place names the emulated unit by this same string, so both lines must
        // agree.
        driver.add("EMU0001");
        table.set(0, "EMU0001");
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        // Creates the units first, because the sensor loop and unit(0) below work on them.
        state.createUnits(1, 1);
        state.useHardwareUnits();
        k6200::SensorAC sensor;
        // In mV/g. All expected levels rest on it: with 50 the same tone would read 20 g instead
        // of 10 g.
        sensor.sensitivity = 100.0f;
        sensor.unit = k6200::Unit(k6200::UnitG, k6200::PrefixNone);
        for (int32_t channel = 0; channel < state.acChannelCount(); ++channel) {
            state.setAcSensor(channel, sensor);
        }
        state.unit(0)->workingTrigger.triggerSource = 0;
        // The live settings are shared by all tests of the process. They are reset here and again
        // in the destructor, so that no page starts with what another one saved.
        ModuleSettings::live() = ModuleSettings {};
        AudioOutput::setGain(0);
        registerGraphKinds(GraphFactory::instance());
        const fs::path demo = platform::fsPath(k6200::PathTable::current().demoFolderPath());
        fs::create_directories(demo);
        // Without copy options copy_file throws when the target exists, so each test needs a data
        // folder that does not hold the tone yet.
        fs::copy_file(testing_support::sampleFolder() / "demo" / demoTone, demo / demoTone);
        // The window makes the page through this factory, which notes it in `page` for the test.
        // The lambda captures the fixture, so the destructor has to replace it.
        COrvDlg::registerModulePage(GetParam().module, [this](const std::wstring&) {
            page = GetParam().make(*this);
            return page;
        });
    }
    ~SignalSourcePages() override
    {
        // `page` is not reset when the window closes the page, so it is compared with the current
        // page before it is dereferenced. A test that failed before opening the module leaves it
        // null.
        if (page != nullptr && fixture.window().currentPage() == page) {
            page->clearRunObjects();
        }
        // Leaves the page while driver, table and speaker still exist, since these members are
        // destroyed before the window's fixture.
        fixture.window().OpenModule(ModuleLauncher, {});
        processEvents();
        COrvDlg::registerModulePage(GetParam().module, nullptr);
        k6200::InstrumentState::instance().useHardwareUnits();
        ModuleSettings::live() = ModuleSettings {};
        AudioOutput::setGain(0);
    }

    // The page as its own class. Page must be the class that the row's make creates and the page
    // must be open: otherwise the cast gives null, which is dereferenced unchecked.
    template <class Page> Page& the() { return *dynamic_cast<Page*>(page); }
    bool waitFor(const std::function<bool()>& condition)
    {
        // Events are handled before each look at the condition, so the page can react while the
        // test waits. Conditions that lock a buffer hold the lock only for their own look and have
        // released it when events are handled again.
        return testing_support::waitUntil([&] {
            processEvents();
            return condition();
        });
    }
    // Ends the run with STOP, as the page's soft key reads it.
    void stop(uint32_t key = vk::Escape)
    {
        // A run may already have ended by itself, and the key would then reach a page that is not
        // measuring. After the key the end is waited for, so callers read results that no run is
        // still changing.
        if (page->isMeasuring()) {
            pressKey(key);
        }
        EXPECT_TRUE(waitFor([&] { return !page->isMeasuring(); }));
    }
    static const SoftKeyEntry& key(int index) { return BtnWindows::instance().button(index)->entry(); }

    MainWindowFixture fixture;
    testing_support::EmulatedUnitDriver driver;
    UsbUnitTable table;
    audio_test::FakeSpeaker speaker;
    ScreenModul* page = nullptr;
    // The texts of the message boxes that opened, each closed with OK.
    std::vector<std::wstring> messages;
    // Settings dialogs are saved as they stand, the strongest speed peak is taken, messages noted.
    DialogAnswerer answers { [this](QWidget& open) {
        if (auto* box = dynamic_cast<CMsgDlg*>(&open)) {
            // The handler may meet the same box more than once while it is open. The property
            // marks a box already dealt with, so each message is noted once.
            if (!open.property("noted").toBool()) {
                open.setProperty("noted", true);
                messages.push_back(box->mainText());
                box->endIfRunning(static_cast<int>(answer::Ok));
            }
        } else if (dynamic_cast<DlgSelectSpeed*>(&open) != nullptr) {
            pressKey(vk::Return);
        } else if (dynamic_cast<ModalParamDlg*>(&open) != nullptr) {
            // A CTextEditDlg has no branch here: the balancer and wex rows, which meet one, answer
            // it with an answerer of their own.
            pressKey(vk::Left);
        }
    } };
};

// The largest line of a spectrum result.
double spectrumPeak(k6200::DataBufferSpec& spectrum)
{
    // The lock is held as long as the array is read. The caller has released its own lock on the
    // spectrum before calling.
    std::lock_guard lock(spectrum);
    const double* lines = spectrum.getGraphArray();
    // Needs at least one line, since the largest element of an empty range cannot be dereferenced;
    // the caller waits for hasResult first.
    return *std::max_element(lines, lines + spectrum.getGraphLength());
}

// The page opens with its settings, saved as they stand.
void openModule(SignalSourcePages& t)
{
    // GetParam() is static and can be called from a free function, but only while a parameterised
    // test is running.
    t.fixture.window().OpenModule(SignalSourcePages::GetParam().module, {});
    processEvents();
}

// Builds the row of a page that is made from driver and table alone and needs nothing but opening
// before START.
template <class Page>
SourcePage diagnosticPage(const char* name, int module, std::function<void(SignalSourcePages&)> measure)
{
    return { name, module,
        [](SignalSourcePages& t) -> ScreenModul* { return new WithCommittedCoefficients<Page>(t.driver, t.table); },
        openModule, std::move(measure) };
}

// As diagnosticPage(), for pages that also play sound: they get sinks that lead to the fixture's
// fake speaker.
template <class Page>
SourcePage listeningPage(const char* name, int module, std::function<void(SignalSourcePages&)> measure)
{
    return { name, module,
        [](SignalSourcePages& t) -> ScreenModul* {
            return new WithCommittedCoefficients<Page>(t.driver, t.table, audio_test::fakeSinks(t.speaker), {});
        },
        openModule, std::move(measure) };
}

// The graph of the page's open set with the type.
k6200::DataBuffer* graphBuffer(CGraphWnd* graphs, k6200::DataType type)
{
    // The null check stands in the loop condition, so a page without graphs gives null just as a
    // missing type does. With several graphs of the type the first one is taken.
    for (int i = 0; graphs != nullptr && i < graphs->pageGraphCount(); ++i) {
        if (graphs->graphAt(i)->dataBuffer()->dataType() == type) {
            return graphs->graphAt(i)->dataBuffer();
        }
    }
    return nullptr;
}

// The functions in the rows run only when a test calls them. Within a row, the class named in
// the<>() must be the one that its make creates.
const SourcePage pages[] = {
    { "analyser", ModuleAnalyser,
        [](SignalSourcePages&) -> ScreenModul* {
            return new WithCommittedCoefficients<ScreenModulAnalyser>(ModuleAnalyser, L"");
        },
        [](SignalSourcePages& t) {
            // The project has to lie in the data folder before the module opens. `recursive` is
            // needed because a plain copy of a folder leaves out its subfolders.
            fs::copy(testing_support::sampleFolder() / "Orvanalyser",
                platform::fsPath(k6200::PathTable::current().dataFolder) / "Orvanalyser", fs::copy_options::recursive);
            t.fixture.window().OpenModule(ModuleAnalyser, {});
            processEvents();
            // The sample project has one set: Enter opens it down to its graphs.
            pressKey(vk::Return);
            ASSERT_NE(t.the<ScreenModulAnalyser>().graphs(), nullptr);
        },
        [](SignalSourcePages& t) {
            // dynamic_cast passes null through, so the one assertion below covers both a missing
            // wideband graph and a buffer of another class. The buffer is fetched before START and
            // read after STOP, so the run must fill this same object.
            auto* rms = dynamic_cast<k6200::DataBufferStatic*>(
                graphBuffer(t.the<ScreenModulAnalyser>().graphs(), k6200::DataTypeWideband));
            ASSERT_NE(rms, nullptr);
            pressKey(vk::Return);
            ASSERT_TRUE(t.waitFor([&] {
                std::lock_guard lock(*rms);
                return rms->hasResult;
            }));
            t.stop();
            std::lock_guard lock(*rms);
            // Two percent of 312.2 mm/s allows values from about 305.9 to 318.4.
            EXPECT_NEAR(rms->value, toneVelocity, 0.02 * toneVelocity);
        } },
    { "balancer", ModuleBalancer,
        [](SignalSourcePages&) -> ScreenModul* { return new WithCommittedCoefficients<ScreenModulBalancer>(L""); },
        [](SignalSourcePages& t) {
            ASSERT_TRUE(enterFromLauncher(t.fixture.window(), ModuleBalancer));
            {
                // Lives only for this block: it confirms the name dialog of the new project with
                // the text it proposes.
                DialogAnswerer name([](QWidget& open) {
                    if (dynamic_cast<CTextEditDlg*>(&open) != nullptr) {
                        pressKey(vk::Return);
                    }
                });
                ASSERT_TRUE(chooseMenuItem(*t.page, vk::F5, MenuProjectTexts.New.str()));
            }
            // Enter opens the new project with its basic settings, saved as they stand.
            pressKey(vk::Return);
            processEvents();
            ASSERT_NE(t.the<ScreenModulBalancer>().window(), nullptr);
        },
        [](SignalSourcePages& t) {
            pressKey(vk::Return);
            // No STOP is pressed here; the balancer's run has to end by itself.
            ASSERT_TRUE(t.waitFor([&] { return !t.page->isMeasuring(); }));
            double amplitude = 0.0;
            double phase = 0.0;
            double speed = 0.0;
            ASSERT_TRUE(t.the<ScreenModulBalancer>().session().runVector(0, amplitude, phase, speed));
            EXPECT_NEAR(amplitude, toneVelocity, 0.02 * toneVelocity);
            // The speed is in revolutions per minute: 50 Hz times 60 gives 3000, and the tolerance
            // of 5 is less than 0.1 Hz.
            EXPECT_NEAR(speed, toneHz * 60.0, 5.0);
        } },
    diagnosticPage<ScreenModulBumpTest>("bumptest", ModuleBumpTest,
        [](SignalSourcePages& t) {
            auto& bump = t.the<ScreenModulBumpTest>();
            pressKey(vk::Return);
            // The run has to be under way before the peak is watched. The wait is for the value
            // itself to come within 2 percent of 14.14 g, about 0.28 g, and not merely for a first
            // result.
            ASSERT_TRUE(bump.isMeasuring());
            // The peak settles on the tone's.
            EXPECT_TRUE(t.waitFor([&] { return std::abs(bump.peak().value - tonePeak) < 0.02 * tonePeak; }))
                << bump.peak().value;
            t.stop();
        }),
    diagnosticPage<ScreenModulMorav>("faultexpert", ModuleMorav,
        [](SignalSourcePages& t) {
            auto& expert = t.the<ScreenModulMorav>();
            pressKey(vk::Return);
            ASSERT_TRUE(t.waitFor([&] { return expert.expert().buffer().hasResult; }));
            t.stop();
            // This speed is in Hz, unlike the balancer's, so it is compared with the tone's 50
            // directly.
            EXPECT_NEAR(expert.expert().speed, toneHz, 0.5);
        }),
    diagnosticPage<ScreenModulLubri>("lubrication", ModuleLubri,
        [](SignalSourcePages& t) {
            auto& lubri = t.the<ScreenModulLubri>();
            pressKey(vk::Return);
            // Asked for after START and still read after STOP, so the measurement must outlive its
            // run.
            k6200::DataBufferSpec& spectrum = lubri.measurement()->spectrumBuffer();
            ASSERT_TRUE(t.waitFor([&] {
                std::lock_guard lock(spectrum);
                return spectrum.hasResult;
            }));
            t.stop();
            // The largest line is compared with the RMS of 10 g and not with the peak of 14.14 g;
            // 9.5 to 10.5 g passes.
            EXPECT_NEAR(spectrumPeak(spectrum), toneRms, 0.05 * toneRms);
        }),
    listeningPage<ScreenModulStethoscope>("stethoscope", ModuleStethoscope,
        [](SignalSourcePages& t) {
            auto& stethoscope = t.the<ScreenModulStethoscope>();
            pressKey(vk::Return);
            // The first input's dial shows the tone's peak.
            const auto level = [&] { return stethoscope.values()->dials()[0].value.value; };
            EXPECT_TRUE(t.waitFor([&] { return std::abs(level() - tonePeak) < 0.02 * tonePeak; })) << level();
            // On the listening pages the key that started the run also ends it.
            t.stop(vk::Return);
        }),
    listeningPage<ScreenModulUltrasound>("ultrasound", ModuleUltrasound,
        [](SignalSourcePages& t) {
            auto& ultrasound = t.the<ScreenModulUltrasound>();
            pressKey(vk::Return);
            ASSERT_TRUE(t.waitFor([&] { return ultrasound.timeBuffer().hasResult; }));
            t.stop(vk::Return);
            k6200::DataBuffer& buffer = ultrasound.timeBuffer();
            std::lock_guard lock(buffer);
            // The emulated unit sends silence, so a level other than zero shows that the demo tone
            // was measured. Both extremes are looked at because the larger swing may be the
            // negative one.
            EXPECT_GT(std::max(std::abs(buffer.getMinimum()), std::abs(buffer.getMaximum())), 0.0);
        }),
    { "wex", ModuleWex,
        [](SignalSourcePages&) -> ScreenModul* { return new WithCommittedCoefficients<ScreenModulWEX>(L""); },
        [](SignalSourcePages& t) {
            // The sample has to be in its folder before the module opens and lists what is there.
            fs::copy_file(testing_support::sampleFolder() / "Sample.wex",
                fs::path(platform::fsPath(k6200::PathTable::current().discFolder)) / "Sample.wex");
            t.fixture.window().OpenModule(ModuleWex, {});
            processEvents();
            // Enter opens the sample with its settings, saved as they stand; direction 2 is measured
            // against the reference direction 1.
            pressKey(vk::Return);
            processEvents();
            ASSERT_NE(t.the<ScreenModulWEX>().meshView(), nullptr);
            DialogAnswerer direction([](QWidget& open) {
                if (auto* entry = dynamic_cast<CTextEditDlg*>(&open)) {
                    // setText() replaces whatever the entry proposed, so the direction is 2
                    // whatever stood there before.
                    entry->entryField().setText(QStringLiteral("2"));
                    pressKey(vk::Return);
                }
            });
            pressKey(vk::F3);
            processEvents();
            ASSERT_EQ(t.the<ScreenModulWEX>().meshView()->selectedDirection(), 2);
        },
        [](SignalSourcePages& t) {
            auto& wex = t.the<ScreenModulWEX>();
            pressKey(vk::Return);
            ASSERT_TRUE(wex.isMeasuring());
            ASSERT_TRUE(t.waitFor([&] { return wex.freshResult(); }));
            pressKey(vk::Escape);
            // Presses Escape once more if the run is still going after the first one, then waits
            // for its end, so the binder is read at rest.
            t.stop();
            // The reference input's spectrum is the tone's.
            const wex::Binder& binder = *wex.binder();
            // The array belongs to the binder and holds valueCount() values; null means that there
            // is no reference spectrum.
            const double* reference = binder.referenceSpectrum();
            ASSERT_NE(reference, nullptr);
            const double peak = *std::max_element(reference, reference + binder.valueCount());
            EXPECT_GT(peak, 0.0);
        } },
};

} // namespace

// Opens the page, picks the demo tone from the global menu's list and hands over to the row's
// measure. The list is checked while it is open and again through its traces after it closed: the
// unit kind, the stored file name and the status bar.
TEST_P(SignalSourcePages, TheDemoToneIsChosenByTheKeysAndMeasured)
{
    // A failed ASSERT inside open() returns only from that function; this makes the test stop
    // there as well.
    ASSERT_NO_FATAL_FAILURE(GetParam().open(*this));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(fixture.window().currentPage(), page);

    ASSERT_TRUE(chooseMenuItem(*page, vk::F8, globalmenu::SignalSource));

    // The list has the keys and its title, whatever the page shows under it.
    CSelectDialog* sources = page->subList();
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->selectedText(), SignalSourceTexts.Live.str());
    // The reference is used again after the list has closed. The last row is asked for anew each
    // time, since the number of rows may have changed by then.
    const CMyStatusBar& bar = *page->statusBar();
    EXPECT_EQ(bar.row(bar.lastRow()).left, SignalSourceTexts.SelectSignalSource.str());
    EXPECT_TRUE(key(softkeys::DownKey).enabled);
    EXPECT_EQ(key(softkeys::EnterKey).labelText(), ButtonsTexts.Ok.str());
    EXPECT_EQ(key(softkeys::EscKey).labelText(), ButtonsTexts.Cancel.str());
    saveForReview(fixture.window(), std::string(GetParam().name) + "-signal-source.png");
    // A click on the Down soft key moves as the key does.
    click(BtnWindows::instance().button(softkeys::DownKey));
    EXPECT_EQ(sources->selectedIndex(), 1);
    // At most count() presses, so a list without the tone ends the loop and fails the assertion
    // below instead of running for ever.
    for (int i = 0; i < sources->count() && sources->selectedText() != demoTone; ++i) {
        pressKey(vk::Down);
    }
    ASSERT_EQ(sources->selectedText(), demoTone);
    pressKey(vk::Return);
    // The list is closed from here on, so `sources` is not used any further.
    EXPECT_EQ(page->subList(), nullptr);
    EXPECT_EQ(k6200::InstrumentState::instance().firstUnitKind(), k6200::UnitKindDemo);
    EXPECT_EQ(GlobalSettings::live().demoFile, demoTone);
    EXPECT_NE(bar.row(bar.lastRow()).left, SignalSourceTexts.SelectSignalSource.str())
        << "the title went with the list";

    GetParam().measure(*this);
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // texts of the boxes that opened.
    EXPECT_EQ(messages, std::vector<std::wstring> {});
}

INSTANTIATE_TEST_SUITE_P(ModulePages, SignalSourcePages, ::testing::ValuesIn(pages),
    [](const ::testing::TestParamInfo<SourcePage>& info) { return std::string(info.param.name); });
