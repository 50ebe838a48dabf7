/*
 * Drives the monitor window as a user would and compares what its widgets show with a known
 * engine. Two tests let it poll a real server process started by a fixture, and one gives it a
 * port where nobody listens. The service manager is replaced by a fake whose answers the test
 * changes in flight and whose recorded actions it reads back. Updates reach the window through
 * Qt's event loop, so a test has to pump events while it waits before it checks lists, buttons or
 * log line.
 */
#include "monitor/CR2600_MonitorDlg.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>

#include "monitor/model/MonitorHost.h"
#include "platform/Process.h"
#include "server/protocol/FrameSocket.h"
#include "server/tests/ServerFolder.h"
#include "testing/WaitUntil.h"

namespace {

using monitor::CR2600_MonitorDlg;
using monitor::MonitorSettings;
using testing_support::waitUntil;
using namespace std::chrono_literals;

// Keeps one QApplication alive around all tests of the program, because Qt widgets cannot be
// created without it.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QApplication holds references to argc and argv for its whole life, so they are static
        // and outlive this call.
        static int argc = 1;
        static char name[] = "monitor_tests";
        static char* argv[] = { name, nullptr };
        // A platform chosen by the caller stays in force; otherwise the tests run without a
        // display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QApplication> application_;
};

// GoogleTest takes ownership of the environment. The initialisation of this constant registers it,
// before the tests are run.
const auto* environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// The service manager and the processes of the computer, as the test sets them.
class FakeHost : public monitor::MonitorHost {
public:
    uint8_t serviceState() override
    {
        // Counted so that a test can show that the window asked for the service state, or that it
        // did not.
        ++queries;
        return bits;
    }
    bool analyserRunning() override { return analyser; }
    void startService() override { actions.push_back("start"); }
    void stopService() override { actions.push_back("stop"); }
    void runUnitProgram(const std::filesystem::path& program) override { actions.push_back("run " + program.string()); }

    // Zero stands for a service that is not installed; the tests combine the Service flags for the
    // other states.
    uint8_t bits = 0;
    bool analyser = false;
    int queries = 0;
    std::vector<std::string> actions;
};

// Each try first delivers the pending Qt events on this thread and then looks at the condition.
// Without that the window would get no timer or queued event, and the wait could not succeed.
bool waitShown(const std::function<bool()>& condition)
{
    return waitUntil([&] {
        QApplication::processEvents();
        return condition();
    });
}

std::vector<std::string> boardTexts(const CR2600_MonitorDlg& window)
{
    std::vector<std::string> texts;
    for (int i = 0; i < window.boardsList()->count(); ++i) {
        texts.push_back(window.boardsList()->item(i)->text().toStdString());
    }
    return texts;
}

std::vector<std::string> loopRow(const CR2600_MonitorDlg& window, int row)
{
    std::vector<std::string> cells;
    for (int column = 0; column < 5; ++column) {
        const auto* item = window.loopsList()->item(row, column);
        // A cell without an item reads "?", so it cannot pass for a cell whose text is empty.
        cells.push_back(item != nullptr ? item->text().toStdString() : "?");
    }
    return cells;
}

// "HH:MM:SS text" without the time.
std::string loggedText(const CR2600_MonitorDlg& window) { return window.logLine()->text().mid(9).toStdString(); }

// The defaulted comparison lets one EXPECT_EQ check the three buttons together, in the order
// start, stop, run.
struct ButtonsShown {
    bool start, stop, run;
    bool operator==(const ButtonsShown&) const = default;
};
ButtonsShown buttons(const CR2600_MonitorDlg& window)
{
    return { window.startButton()->isEnabled(), window.stopButton()->isEnabled(), window.runUnitButton()->isEnabled() };
}

void savePicture(CR2600_MonitorDlg& window, const std::filesystem::path& file)
{
    QApplication::processEvents();
    // ASSERT_TRUE leaves only this helper, which is why it returns void; the calling test goes on,
    // marked as failed.
    ASSERT_TRUE(window.grab().save(QString::fromStdString(file.string())));
    // For review: ORV_SCREENS names a folder that keeps the pictures.
    if (const char* keep = std::getenv("ORV_SCREENS")) {
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
            std::filesystem::copy_options::overwrite_existing);
    }
}

uint16_t closedPort()
{
    r2616::R2600SocketServer listener;
    // Port 0 lets the system pick a free port. The number is read before the local listener is
    // destroyed on return.
    listener.listen("127.0.0.1", 0);
    return listener.localPort();
}

MonitorSettings localSettings(const std::filesystem::path& programFolder)
{
    auto settings = MonitorSettings::load(programFolder);
    // The folders passed here hold no ini file, and such a folder must give the local mode, not
    // the watch-only one.
    EXPECT_FALSE(settings.watchOnly);
    return settings;
}

// The server program with the tests' engine: two cards, the multiplexer and the online board.
class ViewerWithServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Engine and script are written before the program is spawned, so that they are in the
        // folder when the server starts.
        folder.setEngine("cards=2\n");
        folder.writeScript(server_test::scriptOf(L"Plant", { server_test::measurementNode(5, k6200::DataTypeWideband, 50) }));
        server = platform::spawnProgram({ ORV_SERVER_PROGRAM, "--folder", folder.path().string() });
        ASSERT_TRUE(server.has_value());
    }
    void TearDown() override
    {
        // Empty when the spawn failed or when the test has already ended the server itself.
        // Waiting for the process also keeps it from using the folder after the fixture is
        // destroyed.
        if (server) {
            kill(server->pid, SIGTERM);
            int status = -1;
            waitpid(server->pid, &status, 0);
        }
    }

    server_test::ServerFolder folder;
    std::optional<platform::ProcessIdentity> server;
};

TEST_F(ViewerWithServer, ShowsTheEngineAndDrivesTheServiceFromItsButtons)
{
    FakeHost host;
    host.bits = monitor::ServiceRunning | monitor::ServiceStartable | monitor::ServiceOnDemand;
    CR2600_MonitorDlg window(localSettings(folder / "viewer"), host, folder.port(), 50ms);
    window.show();
    EXPECT_EQ(window.windowTitle().toStdString(), "R2616 Server Monitor");
    EXPECT_FALSE(window.exitButton()->isVisible());
    EXPECT_FALSE(window.debugButton()->isVisible());

    // The lists fill only when an answer of the server has been processed. Three lines are
    // expected: the engine itself and its two cards.
    ASSERT_TRUE(waitShown([&] { return window.boardsList()->count() == 3; }));
    EXPECT_EQ(boardTexts(window),
        (std::vector<std::string> { "R2616", "Card A (icp:1,3)(dc_ovr:2)(WaitingTrig)", "Card B - not used" }));
    EXPECT_EQ(window.multiplexerLine()->text().toStdString(), "Multiplexer : communicating (actual multiplex = 3)");
    ASSERT_EQ(window.loopsList()->rowCount(), 8);
    EXPECT_EQ(loopRow(window, 0), (std::vector<std::string> { "1", "4.00 mA", "energized", "1", "0x00AB" }));
    EXPECT_EQ(loopRow(window, 1), (std::vector<std::string> { "2", "12.25 mA", "deenergized", "0", "" }));
    EXPECT_EQ(loopRow(window, 4), (std::vector<std::string> { "5", "", "", "0", "" }));
    EXPECT_EQ(loggedText(window), "Status updated");
    EXPECT_EQ(buttons(window), (ButtonsShown { false, true, false }));
    savePicture(window, folder / "viewer_local_server.png");

    // Stop: the service is asked to stop, and the next poll shows the state the manager reports.
    host.bits = monitor::ServiceStopped | monitor::ServiceStartable | monitor::ServiceOnDemand;
    QTest::mouseClick(window.stopButton(), Qt::LeftButton);
    EXPECT_EQ(host.actions, (std::vector<std::string> { "stop" }));
    EXPECT_EQ(loggedText(window), "Stop measuring");
    // Checked straight after the click without pumping events, so the fake's new state had to be
    // set before the click.
    EXPECT_EQ(buttons(window), (ButtonsShown { true, false, true }));

    QTest::mouseClick(window.runUnitButton(), Qt::LeftButton);
    QTest::mouseClick(window.startButton(), Qt::LeftButton);
    // The list accumulates over the test, so this also proves the order of the three clicks and
    // that none acted twice.
    EXPECT_EQ(host.actions,
        (std::vector<std::string> { "stop", "run " + (folder / "viewer" / "Orv").string(), "start" }));
    EXPECT_EQ(loggedText(window), "Start measuring");

    // The signal analyser running holds all three; a service that is not installed leaves them.
    host.analyser = true;
    // The count is read after the fake was changed, and the wait ends once it has grown; the
    // buttons are judged only after a further update.
    const int shown = window.updatesShown();
    ASSERT_TRUE(waitShown([&] { return window.updatesShown() > shown; }));
    EXPECT_EQ(buttons(window), (ButtonsShown { false, false, false }));
    host.bits = 0;
    // Cleared along with the bits, so that the disabled buttons below come from the absent service
    // and not from the analyser.
    host.analyser = false;
    const int again = window.updatesShown();
    ASSERT_TRUE(waitShown([&] { return window.updatesShown() > again; }));
    EXPECT_EQ(buttons(window), (ButtonsShown { false, false, false }));

    // The server going away empties the lists and the line.
    kill(server->pid, SIGTERM);
    int status = -1;
    waitpid(server->pid, &status, 0);
    // The process has been reaped here, and its number may be given to another one; resetting
    // keeps TearDown from signalling it again.
    server.reset();
    ASSERT_TRUE(waitShown([&] { return boardTexts(window) == std::vector<std::string> { "Server not running" }; }));
    EXPECT_EQ(window.loopsList()->rowCount(), 0);
    EXPECT_EQ(window.multiplexerLine()->text().toStdString(), "");
    EXPECT_EQ(loggedText(window), "Server not running");
}

TEST(Viewer, WithoutAServerShowsServerNotRunningAndKeepsTheButtonsOfAServiceNotInstalled)
{
    testing_support::TempDir programFolder;
    FakeHost host;
    CR2600_MonitorDlg window(localSettings(programFolder.path()), host, closedPort(), 20ms);
    window.show();
    // Three updates show that the window goes on polling after a failed attempt.
    ASSERT_TRUE(waitShown([&] { return window.updatesShown() >= 3; }));
    EXPECT_EQ(boardTexts(window), (std::vector<std::string> { "Server not running" }));
    EXPECT_EQ(buttons(window), (ButtonsShown { false, false, false }));
    EXPECT_GE(host.queries, 3);
    savePicture(window, programFolder / "viewer_no_server.png");
}

TEST_F(ViewerWithServer, WatchOnlyNamesItsServerAsksNoServiceAndEndsWithExit)
{
    const auto programFolder = folder / "viewer";
    std::filesystem::create_directories(programFolder);
    // The temporary stream is closed at the end of this statement, so the ini file is complete
    // before load() reads it below.
    std::ofstream(programFolder / "R2616_Monitor.ini") << "[Setup]\r\nServer=127.0.0.1\r\n";
    FakeHost host;
    // Stopped and startable would offer work for the Start button in local mode; here the buttons
    // must stay disabled and the state must not even be queried.
    host.bits = monitor::ServiceStopped | monitor::ServiceStartable;
    auto window = std::make_unique<CR2600_MonitorDlg>(MonitorSettings::load(programFolder), host, folder.port(), 20ms);
    window->show();
    EXPECT_EQ(window->windowTitle().toStdString(), "R2616 Server Monitor - 127.0.0.1");
    EXPECT_TRUE(window->exitButton()->isVisible());
    EXPECT_TRUE(window->exitButton()->isEnabled());
    ASSERT_TRUE(waitShown([&] { return window->boardsList()->count() == 3 && window->updatesShown() >= 3; }));
    EXPECT_EQ(buttons(*window), (ButtonsShown { false, false, false }));
    EXPECT_EQ(host.queries, 0);
    savePicture(*window, folder / "viewer_watch_only.png");

    // Exit closes the window and stops the polling: no update arrives afterwards, not even one
    // that was on its way.
    EXPECT_TRUE(window->polling());
    QTest::mouseClick(window->exitButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->polling());
    // Read before any event is pumped after the click. An update still queued would be delivered
    // by processEvents() and raise the count.
    const int shown = window->updatesShown();
    QApplication::processEvents();
    EXPECT_EQ(window->updatesShown(), shown);
    EXPECT_TRUE(host.actions.empty());
}

} // namespace
