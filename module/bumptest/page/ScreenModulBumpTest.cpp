/*
 * Runs a measurement of two stages on one page: the values view with the level engine, then the
 * spectrum view with the spectrum engine, which fills buffer_. start() picks the stage by view_,
 * the tick shows the running stage's progress, and onMeasurementFinished() drops the engine and,
 * after a usable level stage, changes the view and starts again. peak_ carries the first stage's
 * result into the trigger level of the second and stays until the values view is made anew. A view
 * is replaced only after deleteRun(), so no engine or tick works on a view that is going away.
 */
#include "module/bumptest/page/ScreenModulBumpTest.h"

#include <QPainter>
#include <QTimerEvent>

#include <mutex>

#include "core/buffer/DataBufferSpec.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/settings/Config.h"
#include "core/settings/ModuleSettings.h"
#include "core/util/Printf.h"
#include "device/engine/MeasEngine.h"
#include "device/engine/MeasEngineValue.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/CGraphValues.h"
#include "graph/CGraphWnd.h"
#include "graph/LayerWndRecPreview.h"
#include "graph/model/GraphEditState.h"
#include "module/bumptest/model/BumpTest.h"
#include "module/common/model/MeasurementNodeSpec.h"
#include "module/common/page/AnalyserExport.h"
#include "module/bumptest/page/BumpTestDialog.h"
#include "text/sections/BumpTestTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/SettingsSave.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

// 25 ms reads the peak 40 times a second, 125 ms refreshes the spectrum 8 times a second.
constexpr int levelTickMs = 25;
constexpr int spectrumTickMs = 125;

// The live record, not a copy: the clamp of the trigger level and the saved dialog write straight
// into it.
BumpTestSettings& settings() { return ModuleSettings::live().bumpTest; }

} // namespace

ScreenModulBumpTest::ScreenModulBumpTest()
    : ScreenModulBumpTest(FtdiLibrary::instance(), UsbUnitTable::instance())
{
}

ScreenModulBumpTest::ScreenModulBumpTest(FtdiDriver& driver, const UsbUnitTable& units)
    : ScreenModulDiagnostic(driver, units)
{
    node_ = measurementNode({ .type = k6200::DataTypeSpec,
        .fmin = 15.0f,
        .fmax = 400.0f,
        .lines = 800,
        .overlap = 0,
        .window = k6200::WindowParam { .type = k6200::WindowExponential, .shift = -20.0f, .length = 1000.0f },
        .unit = k6200::Unit(k6200::UnitVolt, k6200::PrefixMilli) });
    applySettingsToNode();
    // Created over the address of node_, which is declared before buffer_ and so is destroyed
    // after it. The node has to be filled in by this point.
    buffer_ = k6200::CreateDataBuffer(&node_);
    // The spectrum of the hits is integrated once: each line weighted by 1000 / omega.
    if (auto* spectrum = dynamic_cast<k6200::DataBufferSpec*>(buffer_.get())) {
        spectrum->zoom = 1;
        spectrum->zoomDivisor = 1000.0;
    }
}

ScreenModulBumpTest::~ScreenModulBumpTest()
{
    // A page going away shows no end messages: their modal loop would hand the end of the run to
    // this page while it is taken apart.
    destroyMeasStatusPanel();
    // Calls finishRunPanel(), so the panel has to be gone before this.
    deleteRun();
}

// Only the channel and the hits belong to the node. The trigger percentage and the pretrigger go
// to the engine at each start of the spectrum stage instead.
void ScreenModulBumpTest::applySettingsToNode()
{
    k6200::MeasParams& params = node_.content.measurement()->params;
    const uint8_t channel = settings().channel;
    const uint8_t hits = settings().hits;
    params.setChannel1(&channel);
    params.setAverageCount(&hits);
}

void ScreenModulBumpTest::onCreated()
{
    applySettingsToNode();
    // Saved or cancelled, the dialog leaves a values view on a new page, because view_ is still
    // None.
    openSettings();
}

void ScreenModulBumpTest::onEnter()
{
    ScreenModul::onEnter();
    Config::instance().readBumpTest();
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulBumpTest::onLeave()
{
    saveSettings([] { Config::instance().writeBumpTest(); });
    // The run goes first, and its tick with it, so that nothing refreshes a view that is about to
    // be deleted.
    deleteRun();
    deletePreview();
    deleteViews();
}

// The engines' existence is the state: true from the making of an engine, so during its
// preparation too, and after STOP until onMeasurementFinished() or deleteRun() drops it.
bool ScreenModulBumpTest::isMeasuring() const { return levelEngine_ != nullptr || spectrumEngine_ != nullptr; }

void ScreenModulBumpTest::updateSoftKeys()
{
    if (setOverlayKeys()) {
        return;
    }
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool measuring = isMeasuring();
    bool hasResult = false;
    {
        std::lock_guard lock(*buffer_);
        hasResult = buffer_->hasResult;
    }
    setMenuKeys(nullptr, false);
    keys.setKey(softkeys::F5Key, KeyPictureId::None, &MenuProjectTexts.Export, hasResult && !measuring);
    keys.setKey(softkeys::EnterKey, KeyPictureId::Start, &ButtonsTexts.Start, !measuring);
    keys.setKey(softkeys::EscKey, measuring ? KeyPictureId::Stop : KeyPictureId::None,
        measuring ? &ButtonsTexts.Stop : &ButtonsTexts.NewTest, true);
    SoftKeyBar::refreshStandardKeyIcons();
    // Cleared before the view has its say: the graph window or the preview then sets the keys it
    // uses, and leftovers of the other view cannot stay.
    for (int key : { softkeys::F10Key, softkeys::TabKey, softkeys::F2Key, softkeys::F3Key }) {
        keys.setKeyText(key, KeyPictureId::None, L"", false);
    }
    for (int key : { softkeys::RightKey, softkeys::LeftKey, softkeys::DownKey, softkeys::UpKey }) {
        keys.setKeyEnabled(key, false);
    }
    if (view_ == View::Spectrum && graphs_ != nullptr) {
        graphs_->updateSoftKeys();
        // The properties dialog waits for the end of the run.
        if (measuring) {
            keys.setKeyEnabled(softkeys::F3Key, false);
        }
        return;
    }
    BtnWindows::instance().setKeyCaptionsVisible(false);
    if (view_ == View::Values) {
        setPreviewKeys();
    }
}

void ScreenModulBumpTest::updateStatusBar()
{
    if (statusBar() == nullptr) {
        return;
    }
    if (list() == nullptr) {
        showChannelStatus(ModulsTexts.BumpTest, settings().channel);
    }
    if (levelEngine_) {
        info_ = BumpTestTexts.Mesg2;
    } else if (!spectrumEngine_) {
        // A running spectrum stage is passed over here, since timerEvent() writes its text with
        // the hits left.
        info_ = BumpTestTexts.Mesg1;
    }
    update(infoRect());
}

// Only asks for the end; the engine stays until onMeasurementFinished(). The tick notices the end
// of the spectrum engine, while the level engine was given a message for its end when it started.
void ScreenModulBumpTest::stopMeasurement()
{
    if (levelEngine_) {
        levelEngine_->stop();
    } else if (spectrumEngine_) {
        spectrumEngine_->stopDevices(false);
    }
}

// The common end of both stages, and of most failed starts of the spectrum stage. It reads what it
// needs from the level engine before dropping it, and may start the second stage from within.
void ScreenModulBumpTest::onMeasurementFinished()
{
    deleteCountDown();
    stopTick();
    refreshPreview();
    const bool problem = finishRunPanel();
    checkBatteryLow();
    // Remembered here because the engine is gone by the time the next stage is decided.
    const bool levelStage = levelEngine_ != nullptr;
    if (levelStage) {
        // Replaces the tick's last reading with the peak of the whole stage, so a hit between that
        // tick and the stop still counts for the trigger level.
        peak_ = levelEngine_->maxSinceStart();
        levelEngine_.reset();
    }
    spectrumEngine_.reset();
    if (values_) {
        values_->resetValues();
        values_->redraw();
    }
    if (graphs_ != nullptr) {
        graphs_->reloadAll();
    }
    update();
    // Only a usable peak arms the trigger; without one the page asks for hits again. Once the
    // program's end has begun, that end stopped the stage: nothing starts, not even an attempt.
    if (levelStage && view_ == View::Values && !programEnding() && bumpTest::spectrumStageMayStart(peak_, problem)) {
        // The view changes first, as start() chooses the stage by it.
        showSpectrumView();
        // A start that fails in there calls this method again. levelEngine_ is null by then, so
        // the inner call starts nothing and the nesting ends after one step.
        start();
    }
    updateSoftKeys();
    updateStatusBar();
    Log::instance().print(0, L"Meas stopped");
}

bool ScreenModulBumpTest::onArrowKey(uint32_t key)
{
    if (view_ == View::Values) {
        previewArrowKey(key);
        return true;
    }
    if (view_ != View::Spectrum || graphs_ == nullptr) {
        return true;
    }
    graphs_->onArrowKey(key, arrowRepeatCount());
    return true;
}

bool ScreenModulBumpTest::onEnterKey()
{
    // When closeRunWindows() returns true the key is spent, and a run needs another Enter.
    if (!closeRunWindows() && !isMeasuring()) {
        start();
    }
    return true;
}

bool ScreenModulBumpTest::onEscKey()
{
    if (isMeasuring()) {
        stopMeasurement();
    } else {
        openSettings();
    }
    return true;
}

bool ScreenModulBumpTest::onTabKey()
{
    if (view_ == View::Spectrum && graphs_ != nullptr) {
        graphs_->onModeKey();
    }
    return true;
}

bool ScreenModulBumpTest::onF10Key()
{
    if (view_ == View::Spectrum && graphs_ != nullptr) {
        graphs_->onSubModeKey();
    }
    return true;
}

void ScreenModulBumpTest::onSettingsChanged()
{
    rebuildView();
}

void ScreenModulBumpTest::onChannelSettingsChanged()
{
    rebuildView();
}

bool ScreenModulBumpTest::openMenu1()
{
    {
        // The lock covers the check alone and is released before the export begins.
        std::lock_guard lock(*buffer_);
        if (isMeasuring() || !buffer_->hasResult) {
            return true;
        }
    }
    // The project gets the spectrum as the page shows it, in its unit and at its time.
    exportBufferToAnalyser(*buffer_, L"Bump Test");
    updateSoftKeys();
    return true;
}

bool ScreenModulBumpTest::onF3Key()
{
    if (view_ == View::Values) {
        return ScreenModulDiagnostic::onF3Key();
    }
    // The same condition under which updateSoftKeys() leaves F3 to the graph.
    if (view_ == View::Spectrum && graphs_ != nullptr && !isMeasuring()) {
        graphs_->showProperties();
        updateSoftKeys();
    }
    return true;
}

bool ScreenModulBumpTest::onF2Key()
{
    if (view_ == View::Spectrum && graphs_ != nullptr) {
        graphs_->toggleMaximised();
    }
    return true;
}

void ScreenModulBumpTest::timerEvent(QTimerEvent* event)
{
    if (!isTick(event)) {
        ScreenModulDiagnostic::timerEvent(event);
        return;
    }
    if (view_ == View::Values && levelEngine_) {
        levelEngine_->readMax(peak_);
        if (values_) {
            values_->showValues({ &peak_, 1 });
        }
    } else if (view_ == View::Spectrum && graphs_ != nullptr) {
        graphs_->refresh();
        int averaged = 0;
        bool hasResult = false;
        {
            std::lock_guard lock(*buffer_);
            // Without a result the header's count is not used, so the text asks for the full
            // number of hits.
            averaged = buffer_->hasResult ? buffer_->header.averages : 0;
            hasResult = buffer_->hasResult;
        }
        // Once per run: the keys are set again at the first result, not on every tick.
        if (firstDataPending_ && hasResult) {
            firstDataPending_ = false;
            updateSoftKeys();
        }
        // With 4 hits set and 1 averaged the text says 3. Once all are averaged it is left alone
        // until the run's end replaces it.
        if (averaged < settings().hits) {
            info_ = printfText(std::wstring_view(BumpTestTexts.Mesg3.str()), bumpTest::hitsLeft(settings(), averaged));
            update(infoRect());
        }
    }
    refreshPreview();
    refreshRunPanel();
    refreshCountDown(spectrumEngine_.get());
    // Checked last, because onMeasurementFinished() drops the engine that the lines above still
    // use.
    if (spectrumEngine_ && !spectrumEngine_->isRunning()) {
        onMeasurementFinished();
    }
}

void ScreenModulBumpTest::paintEvent(QPaintEvent* event)
{
    ScreenModulDiagnostic::paintEvent(event);
    const GuiResources& resources = GuiResources::instance();
    QPainter painter(this);
    const QRect info = infoRect();
    painter.fillRect(info, toQColor(resources.colour(FixedColour::Blue)));
    painter.setPen(toQColor(resources.colour(FixedColour::White)));
    painter.setFont(resources.font(GuiFont::Dialog));
    painter.drawText(info.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, qText(info_));
}

void ScreenModulBumpTest::resizeEvent(QResizeEvent* event)
{
    ScreenModulDiagnostic::resizeEvent(event);
    layoutView();
}

void ScreenModulBumpTest::openSettings()
{
    BumpTestDialog dialog(settings());
    const bool saved = runSettingsDialog(BumpTestTexts.Settings.str(), [&] { return dialog.runParams(); });
    if (saved) {
        // The old run ends before the settings change under it.
        deleteRun();
        settings() = dialog.settings();
        applySettingsToNode();
        // Marks the old view as outdated, so the next check makes a values view, which deletes the
        // old one. A cancelled dialog skips this and keeps the view and its result.
        view_ = View::None;
    }
    if (view_ == View::None) {
        showValuesView();
    }
    updateSoftKeys();
    updateStatusBar();
}

// Drops the run without passing through onMeasurementFinished(), so no second stage follows. peak_
// and buffer_ keep their contents, which lets a rebuilt spectrum view show the same result.
void ScreenModulBumpTest::deleteRun()
{
    if (levelEngine_) {
        levelEngine_->stop();
        levelEngine_.reset();
    }
    spectrumEngine_.reset();
    stopTick();
    finishRunPanel();
    deleteCountDown();
}

void ScreenModulBumpTest::showValuesView()
{
    // Asked before deleteViews(), since the view about to go may hold the answer.
    const bool previewArrows = previewHasArrows();
    deleteRun();
    deleteViews();
    // A new test must not arm the trigger with the peak of the last one.
    peak_.reset();
    values_ = new CGraphValues(this);
    values_->setChannels({ settings().channel });
    values_->show();
    view_ = View::Values;
    layoutView();
    givePreviewArrows(previewArrows);
    update();
}

void ScreenModulBumpTest::showSpectrumView()
{
    const bool previewArrows = previewHasArrows();
    deleteRun();
    deleteViews();
    graphs_ = new CGraphWnd(this);
    graphs_->addBufferGraph(buffer_.get());
    graphs_->show();
    view_ = View::Spectrum;
    layoutView();
    // Only after layoutView(), where the graph window makes its preview; before that there would
    // be nothing to hand the arrows to.
    givePreviewArrows(previewArrows);
    update();
}

void ScreenModulBumpTest::deleteViews()
{
    // values_ is a QPointer and turns null by itself when the widget is deleted; graphs_ is a
    // plain pointer and has to be cleared by hand.
    delete values_.data();
    delete graphs_;
    graphs_ = nullptr;
    view_ = View::None;
}

// Making a view ends a running stage. The spectrum returns with its result, as buffer_ outlives
// the view, but the values view starts without a peak.
void ScreenModulBumpTest::rebuildView()
{
    if (view_ == View::Spectrum) {
        showSpectrumView();
    } else if (view_ == View::Values) {
        showValuesView();
    }
}

void ScreenModulBumpTest::layoutView()
{
    // The view lies between the preview of a replayed record (or the status bar) and the info box.
    // The spectrum's graph window holds that preview in its own top band, where its arrow modes
    // reach it, and makes it anew for the present signal source.
    QRect area;
    if (view_ == View::Values) {
        area = layoutPreview();
    } else {
        deletePreview();
        const int top = statusBar() != nullptr ? statusBar()->bottomEdge() : 0;
        area = QRect(0, top, width(), std::max(0, height() - top));
    }
    // QRect counts its bottom row as inside, hence the minus one: an info box starting at 570 ends
    // the area at 569. Without room the bottom becomes top - 1, which is a height of 0 and not a
    // negative one.
    area.setBottom(std::max(area.top(), infoRect().top()) - 1);
    if (values_) {
        values_->setGeometry(area);
        values_->redraw();
    }
    if (graphs_ != nullptr) {
        const int height = area.height();
        graphs_->setClassHeights({ height, height, height, height, height });
        graphs_->setGeometry(area);
        graphs_->onSignalSourceChanged();
    }
    update();
}

bool ScreenModulBumpTest::previewHasArrows() const
{
    if (graphs_ != nullptr) {
        const LayerWndRecPreview* preview = graphs_->previewLayer();
        return preview != nullptr && preview->isActive();
    }
    return previewHasKeys();
}

// The graph window's mode is stepped, not set, so the loop steps until the preview's state matches
// the wanted one. The count bounds it in case that mode is never reached, and without a preview it
// takes no step.
void ScreenModulBumpTest::givePreviewArrows(bool arrows)
{
    if (graphs_ != nullptr) {
        // The record preview is one of the graph window's arrow modes, which Tab steps through.
        for (int step = ModeNone; step <= ModeRecordPreview && graphs_->previewLayer() != nullptr
             && (graphs_->editState().mode == ModeRecordPreview) != arrows;
             ++step) {
            graphs_->onModeKey();
        }
    } else if (LayerWndRecPreview* preview = previewLayer(); preview != nullptr && preview->isActive() != arrows) {
        preview->setActive(arrows, true);
    }
}

QRect ScreenModulBumpTest::infoRect() const
{
    // A font height of 20 gives a row of 28, so on a page 600 high the box starts at 572.
    // layoutView() and paintEvent() both rely on this one rectangle.
    const int rowHeight = QFontMetrics(GuiResources::instance().font(GuiFont::Dialog)).height() + 8;
    return { 0, height() - rowHeight, width(), rowHeight };
}

void ScreenModulBumpTest::start()
{
    Log::instance().print(0, L"Starting meas");
    if (view_ == View::Values) {
        startLevelStage();
    } else if (view_ == View::Spectrum) {
        startSpectrumStage();
    }
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulBumpTest::startLevelStage()
{
    // Tested from left to right, so a refused start does not go on to ask for the signal board.
    if (levelEngine_ || startRefused() || !signalBoardReady()) {
        return;
    }
    k6200::InstrumentState::instance().resetUnitStatus();
    levelEngine_ = std::make_unique<MeasEngineValue>(driver(), units());
    std::vector<std::wstring> errors;
    if (!levelEngine_->prepare(makeRunInputs(), settings().channel, errors)) {
        // Dropped before the message, so the page already counts as idle while the message is
        // shown.
        levelEngine_.reset();
        showMessageLines(MessagesTexts.Error, errors);
        return;
    }
    askRecordAnalysisStart();
    createMeasStatusPanel(statusBar(), false);
    if (!levelEngine_->start(mainWindowTarget(), shellmsg::WM_MEAS_THREAD_ENDED)) {
        levelEngine_.reset();
        // The panel was made before the start, so a failed start has to take it away again.
        destroyMeasStatusPanel();
        return;
    }
    startTick(levelTickMs);
}

// Goes from the checks through opening, trigger and buffer to the start, and the order matters.
// From the signal board check on, a failure drops any engine made and calls
// onMeasurementFinished(), which clears the run's windows and sets the keys and the text back.
void ScreenModulBumpTest::startSpectrumStage()
{
    if (spectrumEngine_) {
        return;
    }
    k6200::InstrumentState::instance().resetUnitStatus();
    updateStatusBar();
    // A low battery or the program's end ends the start at once; the other refusals end the stage.
    if (startRefused()) {
        return;
    }
    if (!signalBoardReady()) {
        onMeasurementFinished();
        return;
    }
    spectrumEngine_ = makeRunEngine();
    MeasEngine& engine = *spectrumEngine_;
    std::vector<std::wstring> errors;
    // A failure is only noted here. The check further down reports it in the same box as a failure
    // of addBuffer(), which is then not called.
    const bool opened = engine.open(makeRunInputs(), errors);
    // peak_ is still that of the last level stage, also when Enter repeats the spectrum. The call
    // may change the percentage in the live settings as well.
    const double level = bumpTest::armTriggerLevel(settings(), peak_.value);
    engine.setUnitsLevelTrigger(level, settings().channel);
    engine.setUnitsTriggerParam(settings().pretrigPercent);
    engine.setUnitsStopMode(0);
    if (!checkTachoTrigger()) {
        spectrumEngine_.reset();
        onMeasurementFinished();
        return;
    }
    std::vector<std::wstring> warnings;
    int32_t status = 0;
    if (!opened || !engine.addBuffer(buffer_.get(), status, errors, warnings)) {
        CMsgDlg box(MessagesTexts.Error.str(), answer::Ok);
        box.setTextLines(errors);
        box.runModal();
        spectrumEngine_.reset();
        onMeasurementFinished();
        return;
    }
    if (!warnings.empty()) {
        CMsgDlg box(MessagesTexts.Warning.str(), answer::RunMeas | answer::StopMeas);
        box.setTextLines(warnings);
        if (box.runModal() == static_cast<int>(answer::StopMeas)) {
            spectrumEngine_.reset();
            onMeasurementFinished();
            return;
        }
    }
    firstDataPending_ = true;
    {
        std::lock_guard lock(*buffer_);
        // Placed after the checks and the warning, so a start given up before this point returns
        // without this reset of the former spectrum.
        buffer_->reset();
    }
    // Shows the emptied buffer at once, before the first hit arrives.
    graphs_->reloadAll();
    if (!engine.prepare(errors)) {
        spectrumEngine_.reset();
        showMessageLines(MessagesTexts.Error, errors);
        onMeasurementFinished();
        return;
    }
    askRecordAnalysisStart();
    createMeasStatusPanel(statusBar(), false);
    createCountDown(engine);
    if (!engine.start()) {
        spectrumEngine_.reset();
        onMeasurementFinished();
        return;
    }
    // Only after a successful start: the tick takes an engine that is not running for a finished
    // run and would end this one at once.
    startTick(spectrumTickMs);
}
