/*
 * Polls the server in a loop on its own thread and passes each result to the sink. Callers steer
 * the loop through two flags guarded by the mutex and through the stop request.
 */
#include "monitor/model/StatusPoller.h"

namespace monitor {

StatusUpdate pollStatus(CR2600_Client& client)
{
    std::vector<uint8_t> reply;
    // Fewer than 4 bytes cannot hold the version that decodeStatus() reads first.
    if (!client.getStatus(reply) || reply.size() < 4) {
        return { serverNotRunning(), false };
    }
    return { decodeStatus(reply), true };
}

StatusPoller::StatusPoller(const std::string& host, uint16_t port, Sink sink, std::chrono::milliseconds period,
    std::chrono::milliseconds timeout)
    : client_(host, port, timeout)
    , sink_(std::move(sink))
    , period_(period)
    , thread_([this](std::stop_token stop) { run(stop); })
{
}

StatusPoller::~StatusPoller() { stop(); }

void StatusPoller::refreshNow()
{
    {
        std::lock_guard lock(mutex_);
        refreshAsked_ = true;
    }
    wake_.notify_all();
}

void StatusPoller::requestReboot()
{
    {
        std::lock_guard lock(mutex_);
        rebootAsked_ = true;
        refreshAsked_ = true;
    }
    wake_.notify_all();
}

void StatusPoller::stop()
{
    // A second call finds nothing to join. The sink must not call this, as a thread cannot join
    // itself.
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

void StatusPoller::run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        bool reboot = false;
        {
            std::lock_guard lock(mutex_);
            std::swap(reboot, rebootAsked_);
        }
        // Sent without the lock, so callers setting flags do not wait for the network.
        if (reboot) {
            client_.reboot();
        }
        StatusUpdate update = pollStatus(client_);
        if (stop.stop_requested()) {
            break;
        }
        sink_(std::move(update));
        std::unique_lock lock(mutex_);
        // A request made during the poll has already set the flag, so the wait ends at once;
        // several such requests share one poll.
        wake_.wait_for(lock, stop, period_, [this] { return refreshAsked_; });
        refreshAsked_ = false;
    }
    client_.disconnect();
}

} // namespace monitor
