/*
 * The handler writes one byte per signal into a pipe; the notifier on its read end then runs
 * onSignal in the event loop, where calling end_ is allowed.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

// One window per process takes the signals.
int pipeEnds[2] = { -1, -1 };

void onTerminationSignal(int signal)
{
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> end)
    : end_(std::move(end))
{
    // Non-blocking, so a full pipe cannot hang the handler and the read loop in onSignal stops
    // once the pipe is empty.
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { onSignal(); });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previousTerm_);
    sigaction(SIGINT, &action, &previousInt_);
}

TerminationSignals::~TerminationSignals()
{
    if (notifier_ == nullptr) {
        return;
    }
    // The old handlers return before the pipe closes, so no later signal writes to a closed
    // descriptor.
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
    delete notifier_;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::onSignal()
{
    char bytes[16];
    // Signals that piled up are drained together and give one end_ call.
    while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    end_();
}
