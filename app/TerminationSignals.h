#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;
class QWidget;

// SIGTERM and SIGINT close the window as its close button does, so the settings are saved and the
// log closed; open dialogs end as after Esc. The handler only writes to a pipe that the event loop
// reads. A signal before the
// window is on the screen is kept for the caller to act on once the start is over.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(QWidget& window);
    bool received() const { return received_; }
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void onSignal();

    QWidget& window_;
    QSocketNotifier* notifier_ = nullptr;
    bool received_ = false;
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};
