#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

// A cooperative pause of measuring loops. A loop asks the gate between two blocks, holding no
// lock, and waits there while the run is paused, so a page that locks the engine during a pause
// never waits for a loop stopped inside a lock. A stopped loop leaves the wait at once.
class PauseGate {
public:
    void pause();
    void resume();
    bool paused() const;
    // Returns when the gate is open or running() turns false (looked at every 100 ms).
    void waitWhilePaused(const std::function<bool()>& running);

private:
    mutable std::mutex lock_;
    std::condition_variable opened_;
    bool paused_ = false;
};
