#pragma once

// The viewer's window: the boards list, the multiplexer line and the loops and relays of the
// monitoring server's engine, refreshed by the status poller once a second; in local mode also the
// buttons that start and stop the server's service and start the PC edition.

#include <QWidget>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "monitor/model/MonitorState.h"
#include "monitor/model/StatusPoller.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace monitor {

class MonitorHost;

class CR2600_MonitorDlg : public QWidget {
public:
    static constexpr uint16_t serverPort = 26160;

    // Polls the settings' server at once. The host is asked only in local mode.
    CR2600_MonitorDlg(MonitorSettings settings, MonitorHost& host, uint16_t port = serverPort,
        std::chrono::milliseconds period = StatusPoller::defaultPeriod);
    ~CR2600_MonitorDlg() override;

    QPushButton* stopButton() const { return stop_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* runUnitButton() const { return runUnit_; }
    QPushButton* exitButton() const { return exit_; }
    QPushButton* debugButton() const { return debug_; }
    QListWidget* boardsList() const { return boards_; }
    QTableWidget* loopsList() const { return loops_; }
    QLabel* multiplexerLine() const { return multiplexer_; }
    QLabel* logLine() const { return log_; }
    // The status updates shown so far.
    int updatesShown() const { return updates_; }
    // Whether the server is still polled: until the window closes.
    bool polling() const { return poller_->polling(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onStop();
    void onStart();
    void onRunKestrelUnit();
    void refreshButtons();
    void showStatus(const StatusUpdate& update);
    void log(const std::wstring& text);

    MonitorSettings settings_;
    MonitorHost& host_;
    QPushButton* stop_;
    QPushButton* start_;
    QPushButton* runUnit_;
    QPushButton* exit_;
    QPushButton* debug_;
    QListWidget* boards_;
    QTableWidget* loops_;
    QLabel* multiplexer_;
    QLabel* log_;
    int updates_ = 0;
    // Last: it posts to the window until it is stopped, first thing in the destructor.
    std::unique_ptr<StatusPoller> poller_;
};

} // namespace monitor
