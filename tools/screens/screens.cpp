// Renders every page and dialog of the shell offscreen to PNG files, so that a person can look at
// the screens without the instrument. The program folder gives the pictures; the data folder is a
// fresh temporary one.

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/COrvDlg.h"
#include "app/OrvApplication.h"
#include "core/bearing/BearingDatabase.h"
#include "core/files/FileCreation.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/WindowParam.h"
#include "core/paths/PathTable.h"
#include "core/project/ProjectCreation.h"
#include "core/project/TreeNode.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecorderHeader.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/LongProcess.h"
#include "core/units/DisplayUnits.h"
#include "core/util/Printf.h"
#include "core/util/SystemTime.h"
#include "device/engine/MeasEngine.h"
#include "device/engine/MeasEngineRec.h"
#include "device/power/SystemMonitor.h"
#include "device/usb/UsbUnitTable.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "module/calibration/page/ScreenModulCalib.h"
#include "graph/CGraph.h"
#include "module/common/page/CGraphDialog.h"
#include "module/recorder/page/ScreenModulRecorder.h"
#include "module/wex/page/ScreenModulWEX.h"
#include "module/wex/page/WexDialog.h"
#include "module/wex/page/WexWindow.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/EmulatedUnit.h"
#include "testing/LayoutCheck.h"
#include "testing/TempDir.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/NumberText.h"
#include "text/format/StatusText.h"
#include "text/lang/Localization.h"
#include "text/sections/BalancerProtocolTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/DeviceMsgTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ProfilesTexts.h"
#include "text/sections/SpeedDetectionTexts.h"
#include "tools/screens/BalancerScreens.h"
#include "tools/screens/DrawingSheet.h"
#include "tools/screens/GraphScreens.h"
#include "tools/screens/PictureFile.h"
#include "tools/screens/ServiceScreens.h"
#include "tools/screens/ViewerScreens.h"
#include "ui/dialogs/AboutDlg.h"
#include "ui/dialogs/AcPointDialog.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CAppearanceDlg.h"
#include "ui/dialogs/CDateTimeDialog.h"
#include "ui/dialogs/CGlobalSettingsDialog.h"
#include "ui/dialogs/CMeasSettingsDialog.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CSensorDCDialog.h"
#include "ui/dialogs/CSensorTachoDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/CalibDialog.h"
#include "ui/dialogs/DlgFind.h"
#include "ui/dialogs/DlgSelectSpeed.h"
#include "ui/dialogs/GuiLongProcessDlg.h"
#include "ui/dialogs/HtmlDlg.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/dialogs/MyDialogBrightness.h"
#include "ui/dialogs/MyDialogNotes.h"
#include "ui/dialogs/MyDialogNotices.h"
#include "ui/dialogs/ProcessorsDlg.h"
#include "ui/dialogs/RecPropertiesDlg.h"
#include "ui/dialogs/RecSettingsDlg.h"
#include "ui/dialogs/RunupGlobalsDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/dialogs/SpecSettingsDlg.h"
#include "ui/dialogs/SpeedCheckParamDlg.h"
#include "ui/dialogs/WavExportDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/keys/CMyButton.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/ColourScheme.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/PageMenus.h"
#include "ui/pages/ScreenLauncher.h"
#include "ui/pages/ScreenModul.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/BatteryChecker.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/Display3.h"
#include "ui/windows/MeasCountDownWnd.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

// Folder of all pictures. Set once in main, before the first screen is saved.
std::filesystem::path output;
// The main window that save() renders. It is null until main has built its COrvDlg, and it points
// at a local of main, so nothing may be saved before or after that object's life.
COrvDlg* window = nullptr;
// With -check every screen is also checked for texts a person cannot read and for untidy layout (a
// caption in two sizes, a text touching a frame, a list over texts it does not own, a value run
// into its unit, a picture cut by its panel, a list with an empty strip); any finding fails the run.
bool checking = false;
// Sum of the findings over all screens of the run. It stays 0 without -check, and main turns it
// into the exit code.
int findingCount = 0;

// Handles what is pending, in several passes because handling one event can post further ones,
// such as a repaint after a layout change. It does not wait for time to pass: whatever depends on
// a timer or on a unit's samples needs runEventsFor or runSignalFor instead.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

// The sizes of the soft keys' captions over all screens of the run, and of the captioned round
// pictures.
layoutcheck::CaptionSizes captionSizes;
// Kept through the whole run, unlike captionSizes, which main swaps out for the handheld pass at
// its end. That pass relies on the sizes collected here to compare pictures across two window
// sizes.
layoutcheck::PictureSizes pictureSizes;

// The smallest font of the screens is the clock's 8 pt. The graphs' colours come from the colour
// scheme the user picks: their texts are left out of the contrast check, and their curves and
// cursors are no frames. Disabled rows are grey on purpose and left out of the contrast check too.
// The soft keys are framed captions of one kind; lists and menus drop over pages. The graphs'
// numbers are measured values, which name their units.
layoutcheck::Rules screenLayoutRules()
{
    layoutcheck::Rules rules;
    rules.wordGap = 0.2;
    rules.edgeMargin = 2;
    // A soft key is recognised by its class, so a key of a derived class counts as well. The same
    // test serves as isFramed below.
    rules.isCaption = [](const QWidget& widget) { return dynamic_cast<const CMyButton*>(&widget) != nullptr; };
    rules.isFramed = rules.isCaption;
    rules.smallestPixels = GuiResources::pointsToPixels(8);
    rules.units = true;
    rules.showsValues = [](const QWidget& widget) { return dynamic_cast<const CGraph*>(&widget) != nullptr; };
    rules.isList = [](const QWidget& widget) { return dynamic_cast<const CDrwListBox*>(&widget) != nullptr; };
    rules.drawsFreely = [](const QWidget& widget) { return dynamic_cast<const WexWindow*>(&widget) != nullptr; };
    // Both schemes go in whichever is active, because saveShown builds the rules once while the
    // run switches between dark and light.
    for (const ColourScheme& scheme : { ColourScheme::dark(), ColourScheme::light() }) {
        rules.contrastExempt.insert(rules.contrastExempt.end(), scheme.graph.begin(), scheme.graph.end());
        rules.contrastExempt.insert(rules.contrastExempt.end(), scheme.wex.begin(), scheme.wex.end());
    }
    rules.contrastExempt.push_back(k6200::rgbColour(192, 192, 192));
    for (const ColourScheme& scheme : { ColourScheme::dark(), ColourScheme::light() }) {
        // The sum of an enumerator and a number is an int, so the three signals after Signal1 need
        // the cast back to Graph. They are reached by position: the enumerators must stay
        // consecutive.
        for (const ColourScheme::Graph curve : { ColourScheme::Signal1, ColourScheme::Graph(ColourScheme::Signal1 + 1),
                 ColourScheme::Graph(ColourScheme::Signal1 + 2), ColourScheme::Graph(ColourScheme::Signal1 + 3),
                 ColourScheme::SignalGeneral, ColourScheme::Cursor }) {
            // A curve that shares the axes' colour is left out. The list knows curves by colour
            // alone, so with it the axis lines would pass as curves too.
            if (scheme[curve] != scheme[ColourScheme::Axes]) {
                rules.curveColours.push_back(scheme[curve]);
            }
        }
    }
    return rules;
}

// Checking, only the pictures of screens with findings are written: they are the ones a person
// needs to see.
void saveShown(QWidget& shown, const char* name)
{
    // Pending layout and paint events come first, so that the size read below and the pixels are
    // those of the finished screen.
    settle();
    // One picture of the window's size serves every screen: a fresh one each time costs more than
    // the painting, mostly in the sanitizer's handling of large blocks.
    static QImage picture;
    // The image is replaced only when the widget's size differs from the last one, for instance
    // when a drawing sheet or a viewer window follows the main window. Otherwise the new screen is
    // painted over the old one.
    if (picture.size() != shown.size()) {
        picture = QImage(shown.size(), QImage::Format_RGB32);
    }
    shown.render(&picture);
    // The name alone decides the file, so a name used twice in one run overwrites the earlier
    // picture. Screens taken in several variants therefore carry a suffix or a prefix.
    const std::filesystem::path file = output / (std::string(name) + ".png");
    if (!checking) {
        writePicture(picture, file);
        return;
    }
    // Built on the first checked screen rather than at program start, because the rules ask
    // GuiResources for the pixel size of a font. Only the scale is renewed for each screen, as the
    // window can be resized during the run.
    static layoutcheck::Rules rules = screenLayoutRules();
    rules.scale = GuiResources::instance().layout().scale;
    // The two size collections are passed by pointer and carry over from screen to screen, so a
    // finding can depend on screens checked earlier in the run.
    const std::vector<layoutcheck::Finding> findings
        = layoutcheck::check(shown, picture, rules, &captionSizes, &pictureSizes);
    for (const layoutcheck::Finding& finding : findings) {
        std::printf("%s: %s\n", name, finding.describe().c_str());
    }
    if (!findings.empty()) {
        writePicture(picture, file);
        std::printf("%s: see %s\n", name, file.c_str());
        // Counts findings, not screens: a screen with three findings adds 3, though its picture is
        // written once.
        findingCount += static_cast<int>(findings.size());
    }
}

// Renders the whole main window, also for a dialog or a menu, so these appear in the picture
// together with the page behind them. Widgets outside the main window go through saveShown
// directly.
void save(const char* name)
{
    saveShown(*window, name);
}

// Runs the action on the page's dialog of the kind once it runs and shows, from a timer that polls
// until then (the dialog may open only after other event loops have run).
template <typename Dialog> void whenShown(std::function<void(Dialog&)> action)
{
    // On the heap and without a parent, because this function returns before the dialog opens. The
    // timer deletes itself after its one action, so each call must be followed by the step that
    // opens a dialog of this kind.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // Looks only at the dialog that is modal at this moment. While another kind is modal the
        // cast gives null and the timer goes on polling.
        auto* dialog = dynamic_cast<Dialog*>(keyrouting::modalDialog());
        if (dialog == nullptr || !dialog->isRunning() || !dialog->isVisible()) {
            return;
        }
        // Stopped before the action runs: saving a picture processes events, and a timer still
        // running would then start the action a second time on the same dialog. It is deleted
        // later rather than now because its own signal is still being delivered.
        timer->stop();
        timer->deleteLater();
        action(*dialog);
    });
    timer->start(10);
}

// Grabs the window once the dialog runs (its set-up may run event loops of its own), then ends it.
void saveDialog(MyDialog& dialog, const char* name, std::function<void()> beforeGrab = {})
{
    // The timer can live on the stack because the modal run below returns only after the dialog
    // has ended, which is after the last use of the timer and of the captured references.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&timer, &dialog, name, beforeGrab] {
        if (!dialog.isRunning() || !dialog.isVisible()) {
            return;
        }
        // Stopped first, since beforeGrab and save process events in which a timer of 0 ms would
        // fire again and save the dialog twice.
        timer.stop();
        if (beforeGrab) {
            beforeGrab();
        }
        save(name);
        // Ends the modal loop, so that runParams or runModal below returns and the caller can go
        // on to its next dialog.
        dialog.endIfRunning(2);
    });
    // An interval of 0 fires on each pass of the event loop, also on those run by the dialog's
    // set-up. The test at the top of the handler skips them until the dialog is running and
    // visible.
    timer.start(0);
    // Parameter dialogs are started through runParams, the others through runModal. The choice is
    // made from the object's actual class, so callers hand over either kind in the same way.
    if (auto* params = dynamic_cast<ModalParamDlg*>(&dialog)) {
        params->runParams();
    } else {
        dialog.runModal();
    }
}

// Keys into a running dialog, as the keypad gives them.
void pressInto(MyDialog& dialog, std::initializer_list<uint32_t> keys)
{
    // The keys go straight to the dialog one after the other without the event queue in between,
    // so their order is certain. Each gets a fresh message, so nothing a handler changes in one
    // reaches the next. Repainting is left to the settling in saveShown.
    for (const uint32_t key : keys) {
        KeyMessage message { key };
        dialog.preTranslateKey(message);
    }
}

// A few bearings for the search dialog.
void writeSampleBearings(const std::filesystem::path& folder)
{
    const std::filesystem::path csv = folder / "BearTable.csv";
    // If the table cannot be created, the run goes on without a bearing database.
    std::FILE* file = std::fopen(csv.c_str(), "w");
    if (file == nullptr) {
        return;
    }
    // All rows share one set of figures and differ only in the name, giving lines such as
    // 0;"6204";9;7.9;38.5 and six zeros. Three of the names begin with NU, the letters typed into
    // the search field later.
    for (const char* name : { "6204", "6205", "6206-2RS", "6305", "NU206", "NU207", "NUP208", "22210E", "32008X" }) {
        std::fprintf(file, "0;\"%s\";9;7.9;38.5;0;0;0;0;0;0\n", name);
    }
    // Closed before the conversion reads the file by its path: until then rows may still sit in
    // the stream's buffer.
    std::fclose(file);
    BearingDatabase database;
    BearingConversion report;
    const std::wstring target = k6200::PathTable::current().bearingDatabase;
    // The database's folder lies in the fresh data folder and may not exist yet, so it is made
    // before the conversion writes there.
    std::filesystem::create_directories(platform::fsPath(target).parent_path());
    database.ConvertCsv(platform::widePath(csv), target, report);
}

// A help page with a link on the instrument and one to the network.
void writeSampleHelp(const std::filesystem::path& folder)
{
    // Only this page is written, not the two local pages it links to. The picture moves to a link
    // without following it.
    std::ofstream(folder / "help.htm")
        << "<html><body><h2>Orv help</h2><p>The function keys around the screen operate every page: F2 and F3 "
           "turn the pages of this help, Tab goes to the next link and Enter follows it.</p>"
           "<ul><li><a href=\"measuring.htm\">Measuring with the analyser</a></li>"
           "<li><a href=\"sensors.htm\">Setting up the sensors</a></li>"
           "<li><a href=\"https://example.com/manual\">The manual on the web</a> (not opened on the instrument)</li>"
           "</ul></body></html>";
}

// A disc operation that takes a moment and gets a third of the way.
class SampleProcess : public k6200::LongProcess {
public:
    int run() override
    {
        // Announces 300 steps and reports 100 of them done, a third. The sleep then holds the bar
        // there for 300 ms, which covers the moment 150 ms after the start at which main takes the
        // picture.
        listener_->begin(300);
        listener_->done = 100;
        listener_->onProgress();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return 0;
    }
};

// A copy that has got three fifths of the way and goes on until it is stopped.
class SampleJob : public Processor {
public:
    // The job runs on a thread of its own inside this class's run(). It has to be stopped here,
    // while the object is still a SampleJob: in the base class's destructor the override would
    // already be gone.
    ~SampleJob() override { shutdown(); }

protected:
    void run() override
    {
        // 3 of 5 is 60 percent. The loop below does no work and only keeps the job alive; it looks
        // at keepRunning about every 10 ms, so a stop is answered within about that time.
        setTotal(5);
        setProgress(3);
        while (keepRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

// A module page as the modules will fill it: a title row and a status row.
class SamplePage : public ScreenModul {
public:
    void onEnter() override { ScreenModul::onEnter(); }
    void onLeave() override { }
    std::wstring title() const override { return L"Sample"; }
    void updateSoftKeys() override { }
    void updateStatusBar() override
    {
        statusBar()->setRowText(L"Analyzer", 0, CMyStatusBar::Left);
        statusBar()->setRowText(L"12:30", 0, CMyStatusBar::Right);
        statusBar()->setRowTextFitted(L"Plant/Line 3/Pump 7/Motor DE/Spectrum 1", 1, CMyStatusBar::Left);
    }
    void stopMeasurement() override { }
    void onMeasurementFinished() override { }
};

// A display with ten brightness levels, standing at 60%.
class SampleBacklight : public BrightnessDevice {
public:
    bool open() override { return true; }
    void close() override { }
    std::optional<std::vector<uint8_t>> supportedLevels() override
    {
        return std::vector<uint8_t> { 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 };
    }
    std::optional<uint8_t> level() override { return level_; }
    bool setLevel(uint8_t level) override
    {
        // The level is kept in this object alone, so the picture of the brightness dialog never
        // changes the display of the computer that runs the program.
        level_ = level;
        return true;
    }

private:
    // Has to be one of the values in supportedLevels; 60 is the sixth of the ten.
    uint8_t level_ = 60;
};

} // namespace

// The recorder page on an emulated unit that samples in real time.
class RecorderOnUnit : public ScreenModulRecorder {
public:
    // Keeps references only. The driver and the table belong to saveRecorder, so the page must be
    // closed before that function returns.
    RecorderOnUnit(testing_support::EmulatedUnitDriver& driver, UsbUnitTable& table)
        : ScreenModulRecorder({})
        , driver_(driver)
        , table_(table)
    {
    }

protected:
    // Gives the page an engine on the emulated driver, and unitDriver below names the same one, so
    // that recording and unit queries meet the same unit. The sampling pace is set on that unit,
    // not here.
    std::unique_ptr<MeasEngineRec> makeRecordEngine() override { return std::make_unique<MeasEngineRec>(driver_, table_); }
    FtdiDriver& unitDriver() const override { return driver_; }

private:
    testing_support::EmulatedUnitDriver& driver_;
    UsbUnitTable& table_;
};

// The record list, a recording of two channels under way, and its preview afterwards.
void saveRecorder(COrvDlg& main)
{
    testing_support::EmulatedUnitDriver driver;
    // A machine at 24.7 Hz with a tacho pulse a turn.
    testing_support::EmulatedSignal signal;
    // 49.4 Hz on the second channel is twice the 24.7 Hz of the first, the second harmonic of the
    // turning speed. 161.3 Hz is no whole multiple of it.
    signal.tones[0] = { { 80.0, 24.7, 0.0 }, { 20.0, 161.3, 0.0 } };
    signal.tones[1] = { { 40.0, 49.4, 30.0 } };
    signal.tachoFrequency = 24.7;
    const auto unit = driver.add("EMU0001");
    unit->setSignal(signal);
    unit->setPaceFactor(signalPace);
    UsbUnitTable table;
    // The name must be the one given to driver.add above, as it is what ties the table's first
    // entry to the emulated unit.
    table.set(0, "EMU0001");
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    k6200::SensorAC sensor;
    sensor.sensitivity = 100.0f;
    state.setAcSensor(0, sensor);
    state.setAcSensor(1, sensor);
    const std::wstring& folder = k6200::PathTable::current().recorderFolder;
    k6200::ensureDirectory(folder);
    for (const wchar_t* name : { L"Fan north", L"Gearbox B", L"Pump station" }) {
        k6200::createRecord(folder, name);
    }
    k6200::RecorderHeader header;
    // The header is read, changed and written back, so the fields not named here keep what
    // createRecord gave them. Only Fan north is prepared this way, and the key presses below count
    // on the page having that record selected.
    k6200::readHeaderFile(folder, L"Fan north", header);
    header.settings.acEnable = { 1, 1, 0, 0 };
    // The limit makes the recording end by itself: no key stops it later, and the loop on
    // isMeasuring waits for exactly this.
    header.trigger.lengthLimit = 3.0f / 60.0f;
    k6200::writeHeaderFile(folder, L"Fan north", header);

    // The factory holds driver and table by reference. It is therefore withdrawn at the end of
    // this function, before the two go out of scope.
    COrvDlg::registerModulePage(ModuleRecorder, [&](const std::wstring&) { return new RecorderOnUnit(driver, table); });
    main.OpenModule(ModuleRecorder, {});
    save("recorder-list");
    // The cast is valid because the factory registered just above makes a RecorderOnUnit for this
    // module.
    auto& page = *static_cast<ScreenModulRecorder*>(main.currentPage());
    // F5: the record list's menu down to its last item, the WAV export settings, which Enter opens.
    page.handleKey(vk::F5, 0);
    settle();
    // Steps down until the selection stands on the last entry: with four entries it stops at index
    // 3, as 3 + 1 is no longer below 4. Counting from the end keeps the step right when entries
    // are added before the last one. The null test covers a menu that did not open.
    while (page.menu() != nullptr && page.menu()->selectedIndex() + 1 < page.menu()->count()) {
        page.handleKey(vk::Down, 0);
    }
    save("recorder-menu");
    // Armed before the key is pressed, because a modal dialog opened by the key holds handleKey
    // until it closes. The timer then acts inside that call.
    whenShown<WavExportDlg>([](WavExportDlg& dialog) {
        save("recorder-wav-export-settings");
        KeyMessage escape { vk::Escape, 0, true, &dialog };
        dialog.preTranslateKey(escape);
    });
    page.handleKey(vk::Return, 0);
    settle();
    // The record holds no data yet, so its settings open with it; Esc keeps them.
    whenShown<RecSettingsDlg>([](RecSettingsDlg& dialog) {
        save("recorder-empty-record-settings");
        KeyMessage escape { vk::Escape, 0, true, &dialog };
        dialog.preTranslateKey(escape);
    });
    page.handleKey(vk::Return, 0);
    settle();
    // With the settings closed, this second Enter starts the recording.
    page.handleKey(vk::Return, 0);
    // 1500 ms of signal at a pace of 4 is about 375 ms of waiting.
    runSignalFor(std::chrono::milliseconds(1500));
    save("recorder-recording");
    while (page.isMeasuring()) {
        runEventsFor(std::chrono::milliseconds(100));
    }
    // The end of the measurement is not yet the finished preview, so the page gets another half
    // second of events before its picture.
    runEventsFor(std::chrono::milliseconds(500));
    save("recorder-preview");
    // F3: the record's properties beside the preview; Enter closes them.
    whenShown<RecPropertiesDlg>([](RecPropertiesDlg& dialog) {
        save("recorder-properties");
        KeyMessage enter { vk::Return, 0, true, &dialog };
        dialog.preTranslateKey(enter);
    });
    page.handleKey(vk::F3, 0);
    // Leaving for the launcher closes the recorder page while the unit and the table it refers to
    // still exist. Only then is its factory removed.
    main.OpenModule(ModuleLauncher, {});
    COrvDlg::registerModulePage(ModuleRecorder, nullptr);
}

// The calibration page: its settings as it opens, idle, and a keypad run of 1000 mV at 1000 Hz.
void saveCalibration(COrvDlg& main)
{
    testing_support::EmulatedUnitDriver driver;
    testing_support::EmulatedSignal signal;
    signal.tones[0] = { { 1000.0, 1000.0 } };
    const auto unit = driver.add("EMU0001");
    unit->setSignal(signal);
    unit->setPaceFactor(signalPace);
    UsbUnitTable table;
    table.set(0, "EMU0001");
    k6200::InstrumentState::instance().createUnits(1, 1);
    CalibProcedureConfig procedure;
    procedure.proc.settlingLen = 8192;
    procedure.proc.measLen = 16384;
    // The page takes its procedure from this file, so it is written before the module opens.
    writeCalibFile(platform::fsPath(k6200::PathTable::current().calibConfigPath()), procedure, CommSettings::pageDefaults());
    // The emulated driver is passed for both driver parameters, so the page does not touch a real
    // device through either.
    COrvDlg::registerModulePage(ModuleCalib, [&](const std::wstring&) { return new ScreenModulCalib(driver, table, driver); });
    QTimer timer;
    // Polls like whenShown but accepts a MyDialog of any class. The timer is a local and must be
    // armed before OpenModule, during which the page shows its settings.
    QObject::connect(&timer, &QTimer::timeout, [&timer] {
        auto* settings = dynamic_cast<MyDialog*>(keyrouting::modalDialog());
        if (settings == nullptr || !settings->isVisible()) {
            return;
        }
        timer.stop();
        save("calibration-settings");
        settings->endIfRunning(1);
    });
    timer.start(0);
    main.OpenModule(ModuleCalib, {});
    save("calibration-idle");
    auto& page = *static_cast<ScreenModulCalib*>(main.currentPage());
    page.handleKey(vk::Return, 0);
    // Waits for results rather than for a time, so the picture has at least five values however
    // fast the computer is.
    while (page.result().values.size() < 5) {
        runEventsFor(std::chrono::milliseconds(100));
    }
    save("calibration-values");
    // The second Enter asks the run to stop. The page may go on measuring for a moment, so the
    // loop below waits for the end before the picture is taken.
    page.handleKey(vk::Return, 0);
    while (page.isMeasuring()) {
        runEventsFor(std::chrono::milliseconds(100));
    }
    save("calibration-stopped");
    main.OpenModule(ModuleLauncher, {});
    COrvDlg::registerModulePage(ModuleCalib, nullptr);
}

// A box of 0.6 x 0.4 x 0.3 m on the floor with three directions at each top corner; the front ones
// measured, the shape a rocking of the top.
WexMesh sampleBoxMesh(WexDeflection& shape)
{
    WexMesh mesh;
    const char* names[] = { "A", "B", "C", "D", "E", "F", "G", "H" };
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the corner: bit 0 gives x (0 or 0.6), bit 1 gives y (0 or
        // 0.4) and bit 2 gives z (0 or 0.3). Corner 5, binary 101, is F at (0.6, 0, 0.3).
        mesh.vertices.push_back({ names[i], 0.6 * (i & 1), 0.4 * ((i >> 1) & 1), 0.3 * ((i >> 2) & 1) });
    }
    for (int i = 0; i < 8; ++i) {
        for (const int bit : { 1, 2, 4 }) {
            // Two corners share an edge when their numbers differ in one bit. Drawing only from
            // the corner where the bit is 0 gives each edge once: 8 corners times 3 bits, halved,
            // makes the 12 edges of a box. From B (1) lead the edges to D (3) and F (5).
            if ((i & bit) == 0) {
                mesh.edges.push_back({ names[i], names[i | bit] });
            }
        }
    }
    int number = 1;
    // Corners 4 to 7 have bit 2 set and are the top ones. Numbering starts at 1 and runs through
    // three directions a corner: 1 to 3 at E, 4 to 6 at F, 7 to 9 at G and 10 to 12 at H.
    for (int i = 4; i < 8; ++i) {
        // Azimuth and elevation in radians, 1.5708 being a quarter turn: along x, along y, and
        // straight up.
        for (const auto& [azimuth, elevation] : { std::pair { 0.0, 0.0 }, std::pair { 1.5708, 0.0 }, std::pair { 0.0, 1.5708 } }) {
            mesh.directions.push_back({ number, names[i], azimuth, elevation });
            // The top sways along x, the right side more than the left, and the far side a quarter late.
            const double amplitude = azimuth == 0.0 && elevation == 0.0 ? ((i & 1) ? 0.004 : 0.002) : 0.0005;
            // Keyed by the direction's number, so it must use the same count as the mesh entry
            // above. Direction 4 (F along x) gets 0.004 with phase 0; direction 10 (H along x)
            // gets 0.004 with phase 1.5708, a quarter period.
            shape[number] = { { amplitude, (i & 2) ? 1.5708 : 0.0, 25.0 } };
            ++number;
        }
    }
    return mesh;
}

void saveMeshViews(const WexMesh& mesh, const WexDeflection& shape)
{
    // The view loads a mesh by its path, so the mesh takes a detour through a file in the output
    // folder. It is removed at the end and only pictures remain.
    const std::filesystem::path file = output / "box-mesh.json";
    writeMeshFile(mesh, platform::widePath(file));
    const std::pair<double, double> angles[] = { { 0.0, 0.0 }, { 0.9, -0.3 }, { -1.6, 0.5 } };
    for (int a = 0; a < 3; ++a) {
        for (const bool animated : { false, true }) {
            // A new view for each of the six pictures, so that no rotation, selection or animation
            // carries over from the one before.
            WexWindow view(nullptr, QRect(0, 0, 620, 500));
            view.setMesh(platform::widePath(file));
            // Numbers 1 to 6 are the directions of corners E and F, the two top corners at y = 0.
            // The other six stay unmeasured.
            view.setMeasured({ 1, 2, 3, 4, 5, 6 });
            view.setReference(1);
            view.setShowNumbers(!animated);
            view.rotate(angles[a].first, angles[a].second);
            view.fitToWindow();
            if (animated) {
                view.setDeflection(shape);
                view.setShowDirections(false);
                view.startAnimation();
                // A quarter of the 2.5 s period: the sway at its largest.
                runEventsFor(std::chrono::milliseconds(625));
            } else {
                view.nextVertex();
            }
            settle();
            const std::string name = "wex-mesh-view" + std::to_string(a + 1) + (animated ? "-animated" : "");
            // Written directly and not through saveShown: these views are not checked, and their
            // pictures appear with -check as well.
            writePicture(view.grab().toImage(), output / (name + ".png"));
        }
    }
    std::filesystem::remove(file);
}

// The deflection-shape page: its project list after a mesh came from the data disc, and the
// project open on the mesh view.
void saveWexPage(COrvDlg& main, const std::filesystem::path& disc, const WexMesh& mesh)
{
    std::filesystem::create_directories(disc / "Orvwex");
    // One mesh lies in the disc's Orvwex folder and one at its root. Both are in place before the
    // module opens, since the list is photographed right after.
    writeMeshFile(mesh, platform::widePath(disc / "Orvwex" / "Pump station.wex"));
    writeMeshFile(mesh, platform::widePath(disc / "Gearbox B.wex"));
    COrvDlg::registerModulePage(ModuleWex, [](const std::wstring& project) { return new ScreenModulWEX(project); });
    main.OpenModule(ModuleWex, {});
    save("wex-project-list");
    main.currentPage()->handleKey(vk::Down, 0);
    // The first open of an imported mesh asks for the project's settings; Left keeps them.
    whenShown<WexDialog>([](WexDialog& dialog) {
        save("wex-settings");
        KeyMessage left { vk::Left, 0, true, &dialog };
        dialog.preTranslateKey(left);
    });
    // The timer for the settings dialog is already armed, as this key may return only after that
    // dialog has closed.
    main.currentPage()->handleKey(vk::Return, 0);
    settle();
    main.currentPage()->handleKey(vk::Down, 0);
    save("wex-project-open");
    // Each F5 moves the page one step on, and the pictures are named after the state reached. All
    // later keys count from that state, so a key added or dropped here changes every picture that
    // follows.
    main.currentPage()->handleKey(vk::F5, 0);
    save("wex-project-mesh-over-graph");
    main.currentPage()->handleKey(vk::F5, 0);
    save("wex-project-graph-active");
    // Two more steps of F5 without pictures, then the Tab and Left presses that lead to the rotate
    // mode.
    main.currentPage()->handleKey(vk::F5, 0);
    main.currentPage()->handleKey(vk::F5, 0);
    main.currentPage()->handleKey(vk::Tab, 0);
    main.currentPage()->handleKey(vk::Tab, 0);
    main.currentPage()->handleKey(vk::Tab, 0);
    main.currentPage()->handleKey(vk::Left, 0);
    save("wex-project-rotate-mode");
    main.OpenModule(ModuleLauncher, {});
    COrvDlg::registerModulePage(ModuleWex, nullptr);
}

int main(int argc, char** argv)
{
    // Has to be set before the application object exists, because Qt chooses its platform plugin
    // while constructing it. With this one no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<std::string> arguments;
    QSize size(800, 600);
    std::wstring language;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        int width = 0;
        int height = 0;
        if (argument == "-check") {
            checking = true;
        } else if (argument.rfind("-language:", 0) == 0) {
            language = platform::fromUtf8(argument.substr(10));
        } else if (std::sscanf(argument.c_str(), "-size:%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
            size = QSize(width, height);
        } else {
            arguments.push_back(argument);
        }
    }
    // The program folder and the output folder are required. The exit code 2 keeps a wrong call
    // apart from 1, which reports findings.
    if (arguments.size() < 2) {
        std::fprintf(stderr,
            "usage: %s <program folder> <output folder> [folder of the sample record] [-size:<width>x<height>] "
            "[-language:<name of a file of the program's Orvlang>] [-check]\n",
            argv[0]);
        return 2;
    }
    // Stays empty without a third argument; the functions that use the sample record receive it in
    // that form.
    const std::filesystem::path recordRoot
        = arguments.size() > 2 ? std::filesystem::path(arguments[2]) : std::filesystem::path();
    OrvApplication application(argc, argv);
    output = arguments[1];
    std::filesystem::create_directories(output);
    // Declared before the main window and therefore destroyed after it, so the data folder
    // outlives everything that may still write to it.
    const testing_support::TempDir temporary;
    const std::filesystem::path data = temporary.path() / "data";
    std::filesystem::create_directories(data);
    // Comes before the first use of PathTable::current(): the settings, the sample bearings and
    // the colour folder below all take their paths from this table.
    k6200::PathTable::build(platform::widePath(data), platform::widePath(std::filesystem::path(arguments[0]) / "Orv"));
    // A data disc of its own, so the start finds one without asking.
    const std::filesystem::path disc = data / "ORV_DISC";
    std::filesystem::create_directories(disc);
    // Replaces the search for a data disc by this folder. The lambda refers to the local path,
    // which lives until main returns.
    setScreenDataDiscFinder([&disc] { return platform::widePath(disc); });
    const k6200::PathTable& paths = k6200::PathTable::current();
    Localization::instance().registerSections();
    Config::instance().init(platform::fsPath(paths.settingsFile), platform::fsPath(paths.profilesFolder));
    writeSampleBearings(data);
    writeSampleHelp(data);
    std::filesystem::create_directories(platform::fsPath(paths.colourFolder));
    // Puts a copy of the light scheme into the colour folder under a name of its own, so that the
    // folder is not empty.
    ColourScheme::light().writeColorFile(platform::fsPath(paths.colourFolder) / "Workshop.col");

    if (!language.empty()) {
        // Set after Config has been initialised and before the main window is built, so the window
        // is created with the chosen language already in the settings.
        GlobalSettings::live().language = language;
    }
    COrvDlg main;
    window = &main;
    // Declines each power-off request. With the two replacements below, the screens do not depend
    // on the computer's disc or battery either.
    main.setPowerOffRequest([] { return false; });
    main.setDiscUsage([] { return 0; });
    platform::PowerStatus power { true, 80, false };
    main.setPowerSource([&power] { return power; });
    main.initDialog();
    main.show();
    main.resize(size);
    BatteryChecker* battery = main.batteryIndicator();
    // Changes the power values the window's source reads, then polls at once, so the next picture
    // shows the new charge without waiting for the indicator's own poll.
    const auto setBattery = [&power, battery](int percent, bool charging) {
        power.percent = percent;
        power.charging = charging;
        battery->poll();
    };
    save("launcher");

    setBattery(25, false);
    main.currentPage()->handleKey(vk::F8, 0);
    save("launcher-global-menu");
    main.currentPage()->handleKey(vk::Escape, 0);

    Screen* launcher = main.currentPage();
    // Fills the launcher's list by hand: the list is opened first, since list() is what the title,
    // the keys and the items are set on, and it is shown once it is complete.
    launcher->openList(1);
    CSelectDialog* list = launcher->list();
    list->title = L"Projects";
    list->enterText = &ButtonsTexts.Ok;
    list->escText = &ButtonsTexts.Back;
    list->flags.pageKeys = true;
    for (const wchar_t* name : { L"Pump station", L"Compressor 2", L"Fan north", L"Gearbox B" }) {
        list->addItem(name, 1, L"3 sets");
    }
    list->select(1);
    launcher->showList();
    launcher->setListSoftKeys();
    save("launcher-list");
    // The list had soft keys of its own. Closing it is followed by setting the launcher's keys and
    // status bar again, so that the dialogs below are not photographed over leftovers.
    launcher->closePopups();
    launcher->updateSoftKeys();
    launcher->updateStatusBar();

    setBattery(5, false);
    {
        CMsgDlg notice(MessagesTexts.PowerOffQuestion, answer::YesNo);
        saveDialog(notice, "message-yes-no");
        CMsgDlg detail(
            L"Error", answer::Ok, 0, L"Could not copy balancer template\n/disc/bal1_templ.rtf\nto\n/data/Orvtemplate");
        saveDialog(detail, "message-detail");
        CMsgDlg many(L"Project exists", answer::Skip | answer::Rewrite | answer::Rename | answer::Cancel);
        saveDialog(many, "message-answers");
        CMsgDlg noUnit(noUnitText(), answer::Ok);
        saveDialog(noUnit, "message-no-unit");
        CMsgDlg noUnitOnPage(DeviceMsgTexts.NoUnitOnThisPage, answer::Ok | answer::StopMeas);
        saveDialog(noUnitOnPage, "message-no-unit-on-page");
        // What a save on a full disc tells: a settings dialog's, a balancing job's, a file's.
        CMsgDlg settingsNotSaved(ProfilesTexts.SettingsNotSaved, answer::Ok);
        saveDialog(settingsNotSaved, "message-settings-not-saved");
        CMsgDlg writeError(MessagesTexts.Error, answer::Ok, 0, interfaceErrorText(InterfaceError::Write));
        saveDialog(writeError, "message-write-error");
        CMsgDlg fileNotSaved(
            printfText(std::wstring_view(BalancerProtocolTexts.NotSaved.str()), L"/media/ORV_DISC/Workshop.col.cpy"),
            answer::Ok);
        saveDialog(fileNotSaved, "message-file-not-saved");
    }
    setBattery(60, true);
    {
        CTextEditDlg text(MessagesTexts.EnterNewName, L"Pump station", 49, CTextEditDlg::fileNameForbidden);
        saveDialog(text, "text-entry-upper");
        CTextEditDlg lower(MessagesTexts.EnterNewName, L"Pump station", 49, CTextEditDlg::fileNameForbidden);
        // The keyboard's pages follow one another: it opens on upper case, one step leads to lower
        // case, and two steps, as in the next dialog, lead to the cursor keys.
        saveDialog(lower, "text-entry-lower", [] { SoftKeyBar::nextActivePage(); });
        CTextEditDlg cursor(MessagesTexts.EnterNewName, L"Pump station", 49, CTextEditDlg::fileNameForbidden);
        saveDialog(cursor, "text-entry-cursor", [] {
            SoftKeyBar::nextActivePage();
            SoftKeyBar::nextActivePage();
        });
        CTextEditDlg number(L"Enter the speed [rpm]", L"1480", 0, {}, true,
            L"Warning! If tacho sensor is used then tacho speed has priority.");
        saveDialog(number, "numeric-entry");
    }
    {
        BusyNotice busy(MessagesTexts.CheckingDisk, false, true, 0, 100);
        // 40 steps in a range of 0 to 100 leave the bar at 40 percent. The notice runs no modal
        // loop, so it is saved directly and disappears at the end of the block.
        for (int i = 0; i < 40; ++i) {
            busy.step();
        }
        busy.window()->setDetail(L"Orvanalyser");
        save("busy-notice");
    }
    {
        BusyNotice corner(MessagesTexts.Loading, true, false, 0, 0);
        save("notice-corner");
    }
    {
        SampleProcess process;
        GuiLongProcessDlg progress;
        progress.setProcess(MessagesTexts.SavingToQtx, process);
        // The shot must fall within the 300 ms that SampleProcess sleeps. Nothing here ends the
        // dialog: it closes when the process returns.
        QTimer::singleShot(150, [] { save("long-process"); });
        progress.runModal();
    }

    {
        SampleJob job;
        ProcessorsDlg progress;
        progress.setJob(L"Copying projects", job);
        // This job never finishes by itself, so the shot also has to end the dialog, or runModal
        // would not return.
        QTimer::singleShot(300, [&progress] {
            save("job-progress");
            progress.endIfRunning(2);
        });
        progress.runModal();
    }

    COrvDlg::registerModulePage(ModuleAnalyser, [](const std::wstring&) { return new SamplePage(); });
    main.OpenModule(ModuleAnalyser, {});
    main.currentPage()->updateStatusBar();
    save("module-page");
    static_cast<ScreenModul*>(main.currentPage())->enterKeyboardMode();
    save("module-page-keyboard");
    static_cast<ScreenModul*>(main.currentPage())->leaveKeyboardMode();
    {
        // Value rows as the balancer's windows stack them: a long value and a long unit shrink.
        const GuiResources& resources = GuiResources::instance();
        const uint32_t text = resources.colour(FixedColour::Black);
        const uint32_t background = resources.colour(FixedColour::DialogBackground);
        const uint32_t focus = resources.colour(FixedColour::PaleYellow);
        struct Row {
            const wchar_t* label;
            double value;
            const wchar_t* unit;
        };
        const Row rows[] = { { L"Mass", 12.5, L"g" }, { L"Angle", 137, L"deg" },
            { L"Speed", 1480.25, L"revolutions per minute" }, { L"Residual", 0.000012345678, L"mm/s" } };
        // The windows must live until the picture is taken. Holding them by pointer also keeps
        // each at its address while the vector grows.
        std::vector<std::unique_ptr<Display3>> values;
        int y = main.currentPage()->statusBar()->bottomEdge() + 20;
        for (const Row& row : rows) {
            auto& value = values.emplace_back(std::make_unique<Display3>());
            value->create(160, 200, 40, main.currentPage(), resources.font(GuiFont::LargeDisplayBold),
                resources.font(GuiFont::LargeDisplay), text, focus, background, row.label, false);
            // Each row is placed from what the previous moveTo returned plus a gap of 6, so the
            // rows stack without a fixed height.
            y = value->moveTo(20, 520, y) + 6;
            value->setAll(row.label, statusValueText(row.value), row.unit);
        }
        save("value-rows");
    }
    {
        // A run of two units: the first settles, the second drains its input buffer.
        auto& page = *static_cast<ScreenModul*>(main.currentPage());
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        // Two units for this block only; it is set back to one after the panels are gone.
        state.createUnits(1, 2);
        MeasStatusPanel& panel = createMeasStatusPanel(page.statusBar(), true);
        // 57 shifted left by 30 bits is 57 GiB, a fixed value in place of the real free space.
        panel.setFreeSpaceReading([] { return uint64_t(57) << 30; });
        state.unit(0)->status.start(int64_t(12) * 10000000);
        state.unit(1)->status.setValue(3);
        state.unit(1)->status.count(1000);
        state.unit(1)->status.count(350);
        panel.refresh();
        const MeasEngine idle;
        page.createCountDown(idle);
        page.countDown()->init(13.0);
        page.countDown()->refresh(4);
        save("measurement-status");
        // Switched off before the sensor error is set, for the warning's picture. It is not
        // switched on again here, so it holds for the rest of the run.
        GlobalSettings::live().stopIfIcpError = false;
        state.unit(0)->status.setIcpError(0, true);
        panel.refresh();
        save("measurement-icp-warning");
        // The countdown and the panel go first, because createUnits below replaces the units whose
        // state the panel shows.
        page.deleteCountDown();
        destroyMeasStatusPanel();
        state.createUnits(1, 1);
        // The page's keys again, as its own key set-up would give them.
        SoftKeyBar::normal().reset(1);
        page.onEnter();
        BtnWindows::instance().setKeyCaptionsVisible(true);
    }
    {
        const CNotifyWnd notice(SpeedDetectionTexts.SpeedDetection, false, false);
        save("speed-detection");
    }
    {
        // A base speed of 24.7 with its double and its half, the kind of candidates a user has to
        // choose between.
        const std::vector<double> speeds { 24.7, 49.4, 12.35 };
        DlgSelectSpeed selection(speeds.begin(), speeds.end(), SpeedToStr {}, L"Speed Entry Required [" + k6200::speedUnitName() + L"]");
        saveDialog(selection, "speed-selection");
    }
    saveGraphScreens(*static_cast<ScreenModul*>(main.currentPage()), main.pageMenus().sources, save,
        [](MyDialog& dialog, const char* name, std::function<void()> beforeGrab) { saveDialog(dialog, name, std::move(beforeGrab)); },
        recordRoot);

    {
        // The analyser page over its project list with a set and a structured project, and the
        // measurement definition dialog of a new measurement.
        const std::wstring folder
            = k6200::AnalyserMode::forModule(ModuleAnalyser).localFolder(k6200::PathTable::current().dataFolder);
        k6200::ensureDirectory(folder);
        for (const auto& [name, kind] : { std::pair { L"Pump", 2u }, std::pair { L"Plant", 0u } }) {
            k6200::TreeNode first;
            first.content.setKind(kind);
            first.setName(platform::toUtf8(name), 0);
            k6200::createAnalyserProject(folder, name, first);
        }
        // Takes the place of the sample page registered earlier, so the next OpenModule builds the
        // real analyser page.
        COrvDlg::registerModulePage(
            ModuleAnalyser, [](const std::wstring& project) { return new ScreenModulAnalyser(ModuleAnalyser, project); });
        main.OpenModule(ModuleAnalyser, {});
        save("analyser-project-list");
        k6200::TreeNode measurement;
        measurement.content.setKind(k6200::NodeMeasurement);
        measurement.initDefaultMeasurement();
        CGraphDialog definition;
        definition.setDefinition(*measurement.content.measurement(), true, false);
        saveDialog(definition, "analyser-measurement-definition");
        // A zoomed spectrum with a transient window, an octave spectrum of the octave module, and a
        // record with the recorder's rows.
        k6200::MeasurementRecord spectrum = *measurement.content.measurement();
        spectrum.params.changeType(k6200::DataTypeSpec, 0);
        const uint32_t transient = k6200::WindowTransient;
        spectrum.params.setWindowType(&transient);
        const uint8_t zoomed = 1;
        spectrum.params.setZoomFlag(&zoomed);
        CGraphDialog spectrumDefinition;
        spectrumDefinition.setDefinition(spectrum, false, false);
        saveDialog(spectrumDefinition, "analyser-spectrum-definition");
        k6200::MeasurementRecord octave = *measurement.content.measurement();
        octave.params.changeType(k6200::DataTypeOctaveSpectrum, 0);
        CGraphDialog octaveDefinition;
        octaveDefinition.setDefinition(octave, false, true);
        saveDialog(octaveDefinition, "analyser-octave-definition");
        k6200::MeasurementRecord record = *measurement.content.measurement();
        record.params.changeType(k6200::DataTypeRecord, 0);
        CGraphDialog recordDefinition;
        recordDefinition.setDefinition(record, false, false);
        saveDialog(recordDefinition, "analyser-record-definition");
        main.OpenModule(ModuleLauncher, {});
    }

    for (const int scheme : { 0, 1 }) {
        // Changing the setting alone does not recolour anything; applyColorScheme does. The sheet
        // is created after it. When the loop ends the light scheme stays active, so the recorder,
        // calibration, balancer and service screens are taken in light colours.
        GlobalSettings::live().colorScheme = scheme;
        GuiResources::instance().applyColorScheme();
        DrawingSheet sheet;
        saveShown(sheet, scheme == 0 ? "drawings-dark" : "drawings-light");
    }

    saveRecorder(main);
    saveCalibration(main);
    WexDeflection shape;
    // Fills shape as well as returning the mesh, so it must run before saveMeshViews uses either.
    // The page below gets the mesh only.
    const WexMesh box = sampleBoxMesh(shape);
    saveMeshViews(box, shape);
    saveWexPage(main, disc, box);
    saveBalancerScreens(main, save, saveDialog, recordRoot);
    saveServiceScreens(main, save, recordRoot);

    main.OpenModule(ModuleLauncher, {});
    // A demo file, a record and a profile for the lists, and a clock the menu may set.
    std::filesystem::create_directories(platform::fsPath(paths.demoFolderPath()));
    // A single byte will do, as only the lists are photographed and the demo file is not opened.
    std::ofstream(platform::fsPath(paths.demoFolderPath()) / "Gearbox.dat") << "x";
    std::filesystem::create_directories(platform::fsPath(paths.recorderFolder));
    k6200::createRecord(paths.recorderFolder, L"Pump run");
    std::ofstream(platform::fsPath(paths.recorderFolder) / "Pump run" / "data") << "x";
    std::filesystem::create_directories(Config::instance().profilesFolder());
    Config::instance().saveProfile(L"Winter");
    // The first function tells the menu that the clock may be set. The second accepts a new time,
    // reports no error and leaves the computer's clock alone.
    GlobalMenu::setClockService([] { return true; }, [](std::time_t) { return std::optional<std::string>(); });
    // The settings dialogs, menus and lists on both colour schemes.
    {
        const int width = size.width();
        const int height = size.height();
        for (const int scheme : { 0, 1 }) {
            GlobalSettings::live().colorScheme = scheme;
            GuiResources::instance().applyColorScheme();
            // Makes names such as date-time-dark-800x600, so pictures of both schemes and of runs
            // at several sizes can share a folder.
            const std::string suffix = (scheme == 0 ? "-dark-" : "-light-") + std::to_string(width) + "x" + std::to_string(height);
            {
                GlobalSettings::live().dateFormat = 2;
                CDateTimeDialog dateTime;
                dateTime.loadLocalTime(makeSystemTime(2026, 12, 15, 21, 5, 30));
                // The joined name is a temporary that lives until the end of the full statement.
                // saveDialog returns only after the dialog has closed, so the pointer is still
                // good when the timer uses it.
                saveDialog(dateTime, ("date-time" + suffix).c_str());
                CDateTimeDialog halfDay;
                halfDay.loadLocalTime(makeSystemTime(2026, 12, 15, 21, 5, 30));
                saveDialog(halfDay, ("date-time-half-day" + suffix).c_str(), [&halfDay] {
                    pressInto(halfDay, { vk::Up, vk::Up, vk::Right });
                });
                // The date dialogs above were shown with format 2; from here on format 0 applies,
                // also to the next scheme's round until it sets 2 again.
                GlobalSettings::live().dateFormat = 0;
                CGlobalSettingsDialog global(GlobalSettings::live(), { L"CZE", L"ENG" });
                saveDialog(global, ("global-settings" + suffix).c_str(), [&global] {
                    // The presses count rows from where the dialog opens. A row added or removed
                    // above the wanted one shifts the target here and in the similar calls below.
                    pressInto(global, { vk::Down, vk::Down, vk::Down, vk::Right });
                });
                k6200::SensorAC probe = k6200::SensorAC::accelerometerDefault();
                // Gives the default accelerometer a displacement unit, the micrometre, so the
                // point dialogs show something other than their default.
                probe.unit = k6200::Unit(k6200::UnitMetre, k6200::PrefixMicro);
                probe.name.assign("Probe DE");
                k6200::BearingSetting bearing;
                bearing.source = k6200::BearingSetting::GeometryOnly;
                k6200::IsoMachineClass iso;
                iso.group = 2;
                AcPointDialog point;
                point.loadAll(probe, bearing, iso);
                saveDialog(point, ("ac-point" + suffix).c_str());
                AcPointDialog isoGroup;
                isoGroup.loadAll(probe, bearing, iso);
                saveDialog(isoGroup, ("ac-point-iso-group" + suffix).c_str(), [&isoGroup] {
                    pressInto(isoGroup, { vk::Down, vk::Down, vk::Down, vk::Down, vk::Down, vk::Down, vk::Right });
                });
                AcPointDialog units;
                units.loadSensor(probe);
                saveDialog(units, ("ac-sensor-units" + suffix).c_str(), [&units] {
                    pressInto(units, { vk::Down, vk::Down, vk::Down, vk::Right });
                });
                AcPointDialog position;
                position.loadAll(probe, bearing, iso);
                saveDialog(position, ("ac-point-position" + suffix).c_str(), [&position] {
                    pressInto(position, { vk::Down, vk::Down, vk::Down, vk::Down, vk::Right });
                });
                CSensorDCDialog dc;
                dc.load(k6200::SensorDC::defaultRecord(), false);
                saveDialog(dc, ("dc-sensor" + suffix).c_str());
                CSensorDCDialog dcPosition;
                dcPosition.load(k6200::SensorDC::defaultRecord(), false);
                saveDialog(dcPosition, ("dc-sensor-position" + suffix).c_str(), [&dcPosition] {
                    pressInto(dcPosition, { vk::Down, vk::Down, vk::Down, vk::Right });
                });
                CSensorTachoDlg tacho;
                tacho.load(k6200::SensorTacho::defaultRecord());
                saveDialog(tacho, ("tacho-sensor" + suffix).c_str(), [&tacho] {
                    pressInto(tacho, { vk::Down, vk::Right });
                });
                k6200::InstrumentState& state = k6200::InstrumentState::instance();
                CMeasSettingsDialog trigger;
                k6200::TriggerSettings amplitude;
                amplitude.triggerSource = 3;
                trigger.load(amplitude, *state.unit(0), 1);
                saveDialog(trigger, ("trigger-settings" + suffix).c_str(),
                    [&trigger] { pressInto(trigger, { vk::Down, vk::Down, vk::Down, vk::Right }); });
                SpecSettingsDlg spectrum(ModuleSettings::live().spec);
                saveDialog(spectrum, ("spectrum-settings" + suffix).c_str(),
                    [&spectrum] { pressInto(spectrum, { vk::Down, vk::Down, vk::Right }); });
                RunupGlobalsDlg runup(ModuleSettings::live().runup);
                saveDialog(runup, ("runup-settings" + suffix).c_str(),
                    [&runup] { pressInto(runup, { vk::Down, vk::Right }); });
                SpeedCheckParamDlg speedCheck(ModuleSettings::live().speedCheck);
                saveDialog(speedCheck, ("speed-check" + suffix).c_str());
                CAppearanceDlg appearance(GlobalSettings::live());
                saveDialog(appearance, ("appearance" + suffix).c_str(), [&appearance] { pressInto(appearance, { vk::Right }); });
                WavExportDlg wav(ModuleSettings::live().wavExport);
                saveDialog(wav, ("wav-export" + suffix).c_str(), [&wav] { pressInto(wav, { vk::Up, vk::Up, vk::Right }); });
                CalibDialog calibration(CalibProcedureConfig {});
                saveDialog(calibration, ("calibration-settings" + suffix).c_str(),
                    [&calibration] { pressInto(calibration, { vk::Down, vk::Down, vk::Down, vk::Down, vk::Down, vk::Right }); });
                RecSettingsDlg recordSettings;
                k6200::RecordTrigger start;
                start.mode = k6200::TriggerAmplitude;
                start.lengthLimit = 10.0f;
                recordSettings.load(nullptr, &start);
                saveDialog(recordSettings, ("record-settings" + suffix).c_str());
                RecPropertiesDlg recordProperties;
                k6200::RecordFormat format;
                format.settings.acEnable = { 1, 1, 0, 0 };
                format.settings.dcEnable = { 1, 0, 0, 0 };
                recordProperties.load(format, 36000000000LL, true);
                saveDialog(recordProperties, ("record-properties" + suffix).c_str());
                NoticeList notes;
                notes.items.push_back({ { 2026, 12, 14, 9, 30, 0 }, "New bearing" });
                notes.items.push_back({ { 2026, 12, 15, 14, 5, 12 }, "High noise after the belt was changed" });
                MyDialogNotes notesDialog(L"Notices", L"Pump/Motor DE", notes);
                saveDialog(notesDialog, ("notes" + suffix).c_str(), [&notesDialog] { pressInto(notesDialog, { vk::Down }); });
                MyDialogNotices noticesText(L"Oil under machine\nHigh noise", L"Edit Note", L"Pump/Motor DE", false);
                saveDialog(noticesText, ("notices-text" + suffix).c_str());
                MyDialogNotices noticesList(L"", L"Edit Note", L"Pump/Motor DE", false);
                saveDialog(noticesList, ("notices-list" + suffix).c_str(), [&noticesList] { pressInto(noticesList, { vk::Down }); });
                AboutDlg about;
                saveDialog(about, ("about" + suffix).c_str());
                HtmlDlg help(platform::widePath(data / "help.htm"));
                // One Tab moves to the first link of the sample page, so the picture shows a
                // selected link.
                saveDialog(help, ("help" + suffix).c_str(), [&help] {
                    KeyMessage tab { vk::Tab };
                    help.browser().preTranslateKey(tab);
                });
                DlgFindBear find(bearing);
                saveDialog(find, ("bearing-search" + suffix).c_str(),
                    [&find] { find.entryField().setText(QStringLiteral("nu")); });
            }
            // The menus and lists of every page, on the launcher.
            Screen* page = main.currentPage();
            const auto saveName = [&suffix](const char* name) { save((name + suffix).c_str()); };
            page->handleKey(vk::F6, 0);
            saveName("sensors-menu");
            // No Escape in between: F8 leads from the sensors menu straight to the global menu,
            // and one Escape then returns to the page.
            page->handleKey(vk::F8, 0);
            saveName("global-menu");
            page->handleKey(vk::Escape, 0);
            main.pageMenus().sources.openSignalSource(*page);
            saveName("signal-source-list");
            // The list's Esc arrives as a message: let it close the list before the next opens.
            page->handleKey(vk::Escape, 0);
            settle();
            main.pageMenus().sources.openProfiles(*page);
            saveName("profiles-list");
            page->handleKey(vk::Escape, 0);
            settle();
            // A new device for each scheme, so the dialog opens at 60 percent both times. The
            // monitor is declared before the dialog that refers to it.
            SystemMonitor backlight(std::make_unique<SampleBacklight>());
            MyDialogBrightness brightness(backlight);
            saveDialog(brightness, ("brightness" + suffix).c_str());
            CTextEditDlg settling(L"Settling Prolongation [s]", L"2", 0, {}, true);
            saveDialog(settling, ("settling-prolongation" + suffix).c_str());
        }
    }
    // Back to the dark scheme for the handheld pass and the viewer's windows.
    GlobalSettings::live().colorScheme = 0;
    GuiResources::instance().applyColorScheme();
    // Needed only when checking at another size: a run at 800 x 600 has already checked these
    // pages at that size.
    if (checking && size != QSize(800, 600)) {
        // The pictures that grow with the window are compared with themselves at the handheld's
        // size: the balancer's job pages once more in a window of 800 x 600, whose soft keys
        // have captions of their own size.
        layoutcheck::CaptionSizes runCaptionSizes;
        // Puts an empty collection in use, so the soft keys of the small window are compared only
        // with each other. The second swap brings the run's own sizes back.
        std::swap(captionSizes, runCaptionSizes);
        main.resize(800, 600);
        settle();
        // The prefix keeps these pictures from overwriting those of the same pages at the run's
        // size.
        saveBalancerJobScreens(main, save, "handheld-");
        main.resize(size);
        settle();
        std::swap(captionSizes, runCaptionSizes);
    }
    // Gets saveShown and not save, because the viewer's windows are separate from the main window.
    saveViewerScreens(saveShown);
    if (checking) {
        std::printf("%d findings\n", findingCount);
    }
    // Findings fail the run only with -check; a plain rendering run ends with 0.
    return checking && findingCount > 0 ? 1 : 0;
}
