#include "app/COrvDlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/model/StartupDiscWork.h"
#include "app/model/UnitProbe.h"
#include "core/files/DirListing.h"
#include "core/files/DiscNames.h"
#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/files/ReadableFile.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/skin/SkinResources.h"
#include "core/textfile/StringUtils.h"
#include "core/util/DiskSpace.h"
#include "core/util/Printf.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/power/PowerSettings.h"
#include "device/power/SystemMonitor.h"
#include "device/source/ToneProgram.h"
#include "device/usb/UsbUnitTable.h"
#include "platform/FsPath.h"
#include "platform/HeldKeys.h"
#include "platform/PowerOff.h"
#include "text/lang/LanguageFile.h"
#include "text/lang/Localization.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/keys/BtnWindows.h"
#include "ui/keys/KeyPictures.h"
#include "ui/pictures/EmfImage.h"
#include "ui/model/KeysHeldAtStart.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/PageMenus.h"
#include "ui/pages/ScreenLauncher.h"
#include "ui/pages/ScreenModul.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/BatteryChecker.h"
#include "ui/windows/ClockBar.h"
#include "ui/windows/MainWindow.h"

namespace {

std::array<COrvDlg::PageFactory, ModuleCount>& pageFactories()
{
    static std::array<COrvDlg::PageFactory, ModuleCount> factories;
    return factories;
}

// The handheld's screen and anything smaller runs the program full-screen without a frame.
constexpr int smallScreenWidth = 800;
constexpr int smallScreenHeight = 600;

// An asked end looks every so often whether the dialogs' loops have returned and the run has ended;
// a run that has not ended this long after its stop is left to the page's leave.
constexpr std::chrono::milliseconds endStepInterval(50);
constexpr std::chrono::seconds endStopWait(5);

// The primary monitor's size: on a desktop of several monitors the window belongs on one of them.
QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size() : QSize(smallScreenWidth, smallScreenHeight);
}

bool isSmallScreen()
{
    const QSize size = screenSize();
    return size.width() <= smallScreenWidth || size.height() <= smallScreenHeight;
}

// The program's icon drawn from its picture at the largest size desktops show; none when the
// picture does not load.
QIcon programIcon(const std::filesystem::path& file)
{
    EmfImage picture;
    if (!picture.load(file)) {
        return {};
    }
    QPixmap pixmap(256, 256);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.play(painter, pixmap.rect());
    }
    return QIcon(pixmap);
}

} // namespace

void COrvDlg::registerModulePage(int moduleId, PageFactory factory)
{
    if (moduleId > ModuleLauncher && moduleId < ModuleCount) {
        pageFactories()[static_cast<size_t>(moduleId)] = std::move(factory);
    }
}

COrvDlg::COrvDlg()
    : MessageReceiver(this)
    , menus_(std::make_unique<PageMenus>())
    , powerOffRequest_(platform::requestPowerOff)
    , discUsage_([] { return diskUsedPercent(platform::fsPath(k6200::PathTable::current().programFolder)); })
{
    // Never by a click: a click on a soft key, the clock or the battery leaves the focus (the page's
    // selection) where it is.
    setFocusPolicy(Qt::TabFocus);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!onQueryEndSession()) {
            manager.cancel();
        }
    });
}

COrvDlg::~COrvDlg()
{
    deletePages();
    BtnWindows::instance().destroy();
    SoftKeyBar::normal().attachButtons(nullptr);
    keypictures::destroy();
    if (mainWindow() == this) {
        setMainWindow(nullptr, nullptr);
    }
}

void COrvDlg::initDialog(bool showOnScreen)
{
    logKeysHeldAtStart(platform::heldKeyCodes());
    DataDiscAccess& disc = screenDataDisc();
    StartupDiscWork discWork(screenPrompts(), disc);
    createShell([&discWork] { discWork.importSkin(); });
    initPowerManagement();
    const k6200::PathTable& paths = k6200::PathTable::current();
    const GlobalSettings& settings = GlobalSettings::live();

    // From here on a resize lays the window out again.
    initialised_ = true;
    if (showOnScreen) {
        showForScreen();
    }

    {
        Config& config = Config::instance();
        const SettingsStep step = config.step();
        config.writeGlobals();
        config.writeGlobals2();
        config.writeSpecSettings();
    }

    const std::wstring discRoot = disc.waitForDataDisc();
    const bool calibrationMode = !discRoot.empty() && discWork.run(discRoot);
    {
        const BusyNotice loading(MessagesTexts.Loading);
        discWork.createOnlineProject(paths.analyserFolder, k6200::names::analyserFolder, true);
        discWork.createOnlineProject(paths.runupFolder, k6200::names::runupFolder, false);
    }
    prepareUnits(discWork, calibrationMode);

    warnIfDiscFull();
    if (calibrationMode) {
        OpenModule(ModuleCalib, {});
    } else {
        const StartModule start = parseStartModule(settings.open);
        OpenModule(start.id, start.project);
    }
    raise();
    activateWindow();
    started_ = true;
    if (endRequested_) {
        endOnRequest();
    }
}

void COrvDlg::endOnRequest()
{
    endRequested_ = true;
    MyDialog::endAllForProgramEnd();
    if (!started_ || endTimer_) {
        return;
    }
    auto* timer = new QTimer(this);
    endTimer_ = timer;
    QObject::connect(timer, &QTimer::timeout, this, [this] {
        if (stepTowardsEnd()) {
            endTimer_->stop();
        }
    });
    timer->start(endStepInterval);
}

bool COrvDlg::stepTowardsEnd()
{
    // A dialog's loop returns only once the loop it was opened from takes events again.
    if (keyrouting::modalDialog() != nullptr) {
        return false;
    }
    if (page_ && page_->isMeasuring()) {
        // STOP again while it measures: a page may answer the first STOP with a notice only (a
        // free-running run asks first). A stopped stage starts no next one: the end refuses starts.
        const auto now = std::chrono::steady_clock::now();
        if (!endStopSent_) {
            endStopSent_ = true;
            endStopDeadline_ = now + endStopWait;
        }
        if (now < endStopDeadline_) {
            page_->onStopRequest();
            return false;
        }
    }
    closeConfirmed_ = true;
    return close();
}

void COrvDlg::createShell(const std::function<void()>& beforeSkin)
{
    setWindowTitle(QStringLiteral("R2616 Kestrel Unit"));
    setMainWindow(this, this);
    loadLanguage();

    const k6200::PathTable& paths = k6200::PathTable::current();
    setWindowIcon(programIcon(platform::fsPath(k6200::pathJoin(paths.programPictureFolder, L"orv.svg"))));
    if (beforeSkin) {
        beforeSkin();
    }
    k6200::SkinResources& skin = k6200::SkinResources::instance();
    skin.load(paths.localPictureFolder, paths.programPictureFolder);

    placeWindow();
    GuiResources::instance().init(
        SkinLook { skin.mainScreenColour, skin.mainScreenTextColour, skin.iconTextFontHeight }, width(), height());

    keypictures::create();
    BtnWindows& buttons = BtnWindows::instance();
    buttons.create(this);
    SoftKeyBar::normal().attachButtons(&buttons);
    SoftKeyBar::normal().resetEnabled(1);
    buttons.createKeyCaptions();

    auto* clock = new ClockBar();
    clock->create(this, toQRect(GuiResources::instance().layout().clockRect()));
    clock_ = clock;

    const GlobalSettings& settings = GlobalSettings::live();
    auto* battery = new BatteryChecker();
    if (powerSource_) {
        battery->setPowerSource(powerSource_);
    }
    battery->create(this, toQRect(GuiResources::instance().layout().batteryRect()), settings.batteryAlert,
        settings.batteryDanger);
    battery_ = battery;
}

void COrvDlg::showAlone(const LocalizedText& message)
{
    createShell({});
    initialised_ = true;
    showForScreen();
    CMsgDlg box(message, answer::Ok);
    box.runModal();
}

void COrvDlg::initPowerManagement()
{
    PowerSettings& power = PowerSettings::instance();
    power.init();
    power.forIdle();
    // Only a probe: the brightness dialog opens the display again when the user asks for it.
    SystemMonitor& monitor = SystemMonitor::instance();
    monitor.init();
    monitor.close();
}

void COrvDlg::prepareUnits(const StartupDiscWork& discWork, bool calibrationMode)
{
    const BusyNotice loading(MessagesTexts.Loading);
    discWork.reloadSettings();
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    if (!state.hasRecordUnit()) {
        // The command line's record, else the source chosen before the last end: a record that no
        // longer opens, or a demo file that is gone or cannot be read (the log says why), leaves the
        // measuring hardware.
        const GlobalSettings& settings = GlobalSettings::live();
        const k6200::PathTable& paths = k6200::PathTable::current();
        const std::wstring& record
            = !settings.commandLineRecord.empty() ? settings.commandLineRecord : settings.record;
        if (!record.empty() && record != L"live") {
            state.openRecordUnit(paths.recorderFolder, record, true);
        } else if (!settings.demoFile.empty() && k6200::isSafeNameInPath(settings.demoFile)
            && k6200::checkReadableFile(L"demo file",
                   platform::fsPath(k6200::pathJoin(paths.demoFolderPath(), settings.demoFile)), ToneProgram::maxFileBytes)
                == 0) {
            state.useDemoUnits();
        } else {
            state.useHardwareUnits();
        }
    }
    if (!calibrationMode) {
        probeMeasuringUnits(FtdiLibrary::instance(), UsbUnitTable::instance());
    }
    update();
}

void COrvDlg::loadLanguage()
{
    GlobalSettings& settings = GlobalSettings::live();
    const std::wstring& folder = k6200::PathTable::current().languageFolder;
    std::wstring path = k6200::pathJoin(folder, settings.language + L".txt");
    if (!k6200::isExistingFile(path)) {
        path.clear();
        std::vector<k6200::DirEntry> entries;
        k6200::listDirectory(entries, folder, L"*.txt");
        for (const k6200::DirEntry& entry : entries) {
            if (k6200::isDirectoryEntry(entry)) {
                // A folder of a language file's name is passed over: the log says so.
                k6200::logReadRefusal(L"language file", platform::fsPath(k6200::pathJoin(folder, entry.name)), EISDIR,
                    LanguageFile::MaxFileBytes);
            } else {
                std::wstring name = entry.name;
                cutAtFirstDot(name);
                settings.language = name;
                path = k6200::pathJoin(folder, entry.name);
            }
        }
    }
    if (!path.empty()) {
        Localization::instance().load(platform::fsPath(path));
    }
}

void COrvDlg::placeWindow()
{
    GlobalSettings& settings = GlobalSettings::live();
    const QSize screen = screenSize();
    int width = settings.screenWidth > 0 ? settings.screenWidth : screen.width();
    int height = settings.screenHeight > 0 ? settings.screenHeight : screen.height();
    width = std::min(width, screen.width());
    height = std::min(height, screen.height());
    if (settings.screenX < 0 || settings.screenX >= screen.width()) {
        settings.screenX = 0;
    }
    if (settings.screenY < 0 || settings.screenY >= screen.height()) {
        settings.screenY = 0;
    }
    resize(width, height);
    move(settings.screenX, settings.screenY);
}

void COrvDlg::showForScreen()
{
    if (isSmallScreen()) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        showFullScreen();
    } else {
        show();
    }
    raise();
    activateWindow();
    drawOnceOnScreen();
}

// The start-up work after the window is shown runs before the event loop does, and on a busy
// machine it takes seconds: until the window is drawn it shows black. So the window is drawn as
// soon as the display has put it on the screen; keys pressed meanwhile wait for the pages.
void COrvDlg::drawOnceOnScreen()
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    QWindow* window = windowHandle();
    while (window != nullptr && !window->isExposed() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(5ms);
    }
    repaint();
}

void COrvDlg::warnIfDiscFull()
{
    const int used = discUsage_();
    if (used > 80) {
        CMsgDlg warning(printfText(std::wstring_view(MessagesTexts.FullDisk), used), answer::Ok);
        warning.runModal();
    }
}

void COrvDlg::deletePages()
{
    delete launcher_.data();
    delete page_.data();
}

void COrvDlg::OpenModule(int id, std::wstring_view projectName)
{
    deletePages();
    k6200::InstrumentState::instance().currentModule = id;
    const PageFactory factory = id > ModuleLauncher && id < ModuleCount ? pageFactories()[static_cast<size_t>(id)] : nullptr;
    if (factory) {
        Log::instance().print(0, moduleOpeningText(id));
        page_ = factory(moduleTakesProject(id) ? std::wstring(projectName) : std::wstring());
    }
    if (page_) {
        page_->createPage(this, *menus_);
        update();
        page_->onCreated();
    } else {
        if (id != ModuleLauncher) {
            Log::instance().print(0, L"module %d has no page", id);
            k6200::InstrumentState::instance().currentModule = ModuleLauncher;
        }
        showLauncher();
    }
    update();
}

void COrvDlg::showLauncher()
{
    deletePages();
    auto* launcher = new ScreenLauncher();
    launcher_ = launcher;
    launcher->createPage(this, *menus_);
    launcher->onCreated();
}

Screen* COrvDlg::currentPage() const
{
    if (page_) {
        return page_.data();
    }
    return launcher_.data();
}

ScreenLauncher* COrvDlg::launcher() const
{
    return launcher_.data();
}

BatteryChecker* COrvDlg::batteryIndicator() const
{
    return battery_.data();
}

ClockBar* COrvDlg::clockBar() const
{
    return clock_.data();
}

bool COrvDlg::preTranslateKey(KeyMessage& key)
{
    if (!key.down) {
        return true;
    }
    if (key.virtualKey == vk::Return || key.virtualKey == vk::Escape || !keyrouting::isEditControl(key.target)) {
        if (Screen* page = currentPage()) {
            page->handleKey(key.virtualKey, key.flags);
        }
        return true;
    }
    return false;
}

bool COrvDlg::event(QEvent* event)
{
    return dispatchPosted(event) || QWidget::event(event);
}

void COrvDlg::onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case shellmsg::WM_MEAS_THREAD_ENDED:
        if (auto* modul = dynamic_cast<ScreenModul*>(page_.data())) {
            modul->onMeasurementFinished();
        }
        break;
    case shellmsg::WM_OPEN_MODULE:
        if (lParam != 0) {
            OpenModule(static_cast<int>(lParam), {});
        } else if (launcher_) {
            close();
        } else {
            OpenModule(ModuleLauncher, {});
        }
        break;
    case shellmsg::WM_BATTERY_LOW:
        if (wParam == 1 && page_) {
            page_->onStopRequest();
        }
        break;
    case shellmsg::WM_END_SESSION_QUERY:
        onPowerOffQuestion();
        break;
    default:
        break;
    }
}

bool COrvDlg::onQueryEndSession()
{
    if (!endSessionQuestionOpen_) {
        if (endSessionAllowed_) {
            return true;
        }
        endSessionQuestionOpen_ = true;
        postMessage(shellmsg::WM_END_SESSION_QUERY, 0, 0);
    }
    raise();
    activateWindow();
    return false;
}

void COrvDlg::onPowerOffQuestion()
{
    if (page_ && page_->isMeasuring()) {
        endSessionQuestionOpen_ = false;
        return;
    }
    CMsgDlg question(MessagesTexts.PowerOffQuestion, answer::YesNo);
    raise();
    const int chosen = question.runModal();
    endSessionQuestionOpen_ = false;
    if (chosen == static_cast<int>(answer::Yes)) {
        endSessionAllowed_ = true;
        closeConfirmed_ = true;
        if (!powerOffRequest_ || !powerOffRequest_()) {
            Log::instance().print(0, L"The system did not power off");
        }
        close();
    }
}

void COrvDlg::closeEvent(QCloseEvent* event)
{
    if (keyrouting::modalDialog() != nullptr) {
        event->ignore();
        return;
    }
    if (page_) {
        if (!closeConfirmed_ && page_->isMeasuring()) {
            event->ignore();
            return;
        }
        // Gone as F9 leaves it before the settings are written: a page that puts something of its
        // own in the settings while it is shown (the ultrasound probe as the first input's sensor,
        // the recorder's live source) gives the user's back as it goes.
        page_->onLeave();
        delete page_.data();
    }
    if (initialised_) {
        GlobalSettings& settings = GlobalSettings::live();
        settings.screenX = x();
        settings.screenY = y();
        Config::instance().save();
    }
    event->accept();
}

void COrvDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(GuiResources::instance().colour(FixedColour::MainScreen)));
}

void COrvDlg::resizeEvent(QResizeEvent*)
{
    if (!initialised_) {
        return;
    }
    GuiResources& resources = GuiResources::instance();
    resources.layoutScreen(width(), height());
    resources.createKeyFonts();
    keypictures::create();
    BtnWindows::instance().setKeyCaptionFont(resources.font(GuiFont::Caption));
    BtnWindows::instance().place();
    SoftKeyBar::active().showPage(false);
    if (battery_) {
        battery_->setGeometry(toQRect(resources.layout().batteryRect()));
    }
    if (clock_) {
        clock_->setGeometry(toQRect(resources.layout().clockRect()));
        clock_->update();
    }
    if (Screen* page = currentPage()) {
        page->setGeometry(toQRect(resources.layout().pageArea));
        // The page laid out again may have other keys (the launcher: more or fewer pages of icons).
        page->updateSoftKeys();
        page->updateStatusBar();
    }
    // Children drawn at once while they were moved and resized leave their old pictures where no
    // widget of the new layout paints again (beside the title after a shrink): all of it anew.
    update();
}
