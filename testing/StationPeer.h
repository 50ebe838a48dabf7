#pragma once

// The calibration station at the far end of the serial line: a pseudo-terminal that the instrument
// opens as its USB-serial bridge by the bridge's description, while the test sends the station's
// packets and reads the answers.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "testing/PtyPeer.h"
#include "testing/TerminalBridge.h"
#include "testing/WaitUntil.h"

namespace testing_support {

class StationPeer {
public:
    explicit StationPeer(const std::string& description) : bridges(description, peer.path()) {}

    void send(const std::string& packet) { peer.answer(packet); }
    // The next answer, up to and including its ";".
    std::string answer()
    {
        const auto end = std::chrono::steady_clock::now() + kGenerousWait;
        size_t terminator = pending_.find(';');
        while (terminator == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p { peer.device(), POLLIN, 0 };
            if (::poll(&p, 1, 100) > 0) {
                char bytes[256];
                const ssize_t got = ::read(peer.device(), bytes, sizeof bytes);
                if (got <= 0) {
                    break;
                }
                pending_.append(bytes, static_cast<size_t>(got));
            }
            terminator = pending_.find(';');
        }
        EXPECT_NE(terminator, std::string::npos) << "no answer; got " << pending_;
        const std::string text = pending_.substr(0, terminator == std::string::npos ? pending_.size() : terminator + 1);
        pending_.erase(0, text.size());
        return text;
    }
    std::string ask(const std::string& packet)
    {
        send(packet);
        return answer();
    }

    PtyPeer peer;
    TerminalBridgeDriver bridges;

private:
    std::string pending_;
};

} // namespace testing_support
