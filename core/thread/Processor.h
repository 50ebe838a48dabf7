#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "core/thread/ProcessorQuestion.h"
#include "platform/Event.h"
#include "platform/MessageTarget.h"

// A job that runs once on a worker thread while a progress dialog shows its percentage, lets the
// user cancel, and answers the questions the job asks in the middle of its work.
// A kind's run() tests keepRunning() between its steps. A kind with members of its own that run()
// uses calls shutdown() in its destructor, because the base destructor runs after they are gone.
class Processor {
public:
    // Posted to the notify target when a question waits for its answer.
    static constexpr uint32_t WM_PROCESSOR_QUESTION = platform::WM_APP + 28;

    Processor() = default;
    virtual ~Processor();
    Processor(const Processor&) = delete;
    Processor& operator=(const Processor&) = delete;

    // Starts the worker unless the job runs already.
    void start();
    // Asks the job to stop and returns when it has ended.
    void cancel();
    bool isRunning() const { return running_.load(); }
    bool keepRunning() const { return keepRunning_.load(); }

    void setTotal(int64_t total);
    void setProgress(int64_t done);
    // done * 100 / total, 0 while the total is 0.
    int percent() const;

    void setNotifyTarget(platform::MessageTarget* target, uint32_t message);

    // The question's text; after a "Rename" answer the new name.
    void setText(std::wstring text);
    std::wstring text() const;
    ProcessorQuestion question() const;
    int buttons() const;

    // On the worker: posts the question and blocks until answer(); 0 at once when there is no
    // notify target or another question is open.
    int ask(ProcessorQuestion question, int buttons);
    int ask(std::wstring text, int buttons);
    // On the user-interface thread: the chosen button's code.
    void answer(int code);

    // The name the job is about to write, offered when the user renames.
    virtual std::wstring targetName() const { return {}; }
    virtual bool isTargetFree(const std::wstring& name) const;

protected:
    virtual void run() = 0;
    virtual void onStop() { }

    // Asks the job to stop, releases an open question with the answer 0, and waits for the end.
    void shutdown();

private:
    void workerProc();
    void joinWorker();

    std::atomic<bool> running_ { false };
    std::atomic<bool> keepRunning_ { false };

    mutable std::mutex progressLock_;
    int64_t total_ = 0;
    int64_t done_ = 0;

    mutable std::mutex questionLock_;
    platform::MessageTarget* notifyTarget_ = nullptr;
    uint32_t notifyMessage_ = WM_PROCESSOR_QUESTION;
    ProcessorQuestion question_;
    int buttons_ = 0;
    int answer_ = 0;
    bool questionPending_ = false;
    platform::Event questionAnswered_ { platform::Event::Reset::Auto };

    std::mutex workerLock_;
    std::thread worker_;
};
