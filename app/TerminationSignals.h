#pragma once

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

// SIGTERM and SIGINT call the given end of the program on the user-interface thread: the handler
// only writes to a pipe that the event loop reads.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> end);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void onSignal();

    std::function<void()> end_;
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};
