#pragma once

#include <mutex>
#include <thread>

// Base of long-lived worker threads that loop until asked to stop (port readers, server threads).
// A kind's run() polls keepRunning() and ends when it turns false; its onStopRequest() wakes
// whatever run() blocks on. A kind whose run() uses the kind's own members calls stopAndWait()
// in its destructor, because the base destructor runs after those members are gone.
class Thread {
public:
    Thread() = default;
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False, starting nothing, when the thread is alive or cannot be started.
    bool start();
    void requestStop();
    // Returns once run() has returned, looking every 100 ms.
    void waitForEnd();
    void stopAndWait();

    bool isAlive() const;
    bool keepRunning() const;

protected:
    virtual void run() = 0;
    virtual void onStopRequest() { }

private:
    void threadProc();
    void joinFinished();

    mutable std::recursive_mutex runningLock_;
    bool keepRunning_ = false;
    mutable std::recursive_mutex aliveLock_;
    bool alive_ = false;
    std::mutex workerLock_;
    std::thread worker_;
};
