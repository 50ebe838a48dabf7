#pragma once

// The viewer's poll thread. It alone uses the protocol client: once a period, or at once when
// asked, it fetches the engine status, decodes it and hands the result as a value to the sink,
// which posts it to the window's thread. Nothing mutable is shared with the window, and stopping
// joins the thread, so the client is released only after its last request has ended (a request to
// a silent server ends with the client's time-out).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "monitor/model/StatusView.h"
#include "monitor/model/ViewerClient.h"

namespace monitor {

struct StatusUpdate {
    StatusView view;
    // False when the server did not answer (the view is then serverNotRunning()).
    bool serverAnswered = false;
};

class StatusPoller {
public:
    using Sink = std::function<void(StatusUpdate)>;
    static constexpr std::chrono::milliseconds defaultPeriod { 1000 };
    static constexpr std::chrono::milliseconds defaultTimeout { 3000 };

    // Starts polling at once. The sink runs on the poll thread.
    StatusPoller(const std::string& host, uint16_t port, Sink sink, std::chrono::milliseconds period = defaultPeriod,
        std::chrono::milliseconds timeout = defaultTimeout);
    ~StatusPoller();
    StatusPoller(const StatusPoller&) = delete;
    StatusPoller& operator=(const StatusPoller&) = delete;

    // Polls again without waiting for the period, as after a service action.
    void refreshNow();
    // Asks the server to reboot its computer before the next poll; the answer is not shown.
    void requestReboot();
    // Ends the polling and waits for a poll in progress; the sink is not called afterwards.
    void stop();
    // Until stop: the polling thread runs.
    bool polling() const { return thread_.joinable(); }

private:
    void run(std::stop_token stop);

    CR2600_Client client_;
    Sink sink_;
    std::chrono::milliseconds period_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    bool refreshAsked_ = false;
    bool rebootAsked_ = false;
    std::jthread thread_;
};

// One poll: the status request and its view.
StatusUpdate pollStatus(CR2600_Client& client);

} // namespace monitor
