/*
 * Runs a job on its own thread and passes progress and questions between that thread and its
 * owner. start() launches workerProc(), which calls run() and then clears running_; cancel() and
 * shutdown() ask for a stop and poll that flag before joining. ask() blocks the worker on an event
 * until answer() or shutdown() sets it.
 */
#include "core/thread/Processor.h"

#include <system_error>

#include "core/thread/EndPoll.h"

Processor::~Processor()
{
    shutdown();
}

void Processor::start()
{
    if (running_.load()) {
        return;
    }
    // A finished job leaves its thread joinable, and assigning to a joinable std::thread would
    // terminate the process.
    joinWorker();
    // Both flags are set before the thread exists, so run() cannot see a stale stop and
    // isRunning() is true at once. If the thread cannot be created they are taken back, or
    // cancel() would wait for ever.
    running_ = true;
    keepRunning_ = true;
    try {
        std::lock_guard guard(workerLock_);
        worker_ = std::thread(&Processor::workerProc, this);
    } catch (const std::system_error&) {
        running_ = false;
        keepRunning_ = false;
    }
}

// Clearing running is the worker's last step: the dialog closes on it and cancel() waits for it.
void Processor::workerProc()
{
    run();
    running_ = false;
}

void Processor::cancel()
{
    keepRunning_ = false;
    onStop();
    while (running_.load()) {
        std::this_thread::sleep_for(threadEndPollPeriod);
    }
    joinWorker();
}

void Processor::shutdown()
{
    keepRunning_ = false;
    onStop();
    while (running_.load()) {
        {
            // Looked at in every round, because the job may open a question after the stop
            // request. answer_ is 0 unless a button was chosen, so ask() then returns 0.
            std::lock_guard guard(questionLock_);
            if (questionPending_) {
                questionAnswered_.set();
            }
        }
        std::this_thread::sleep_for(threadEndPollPeriod);
    }
    joinWorker();
}

void Processor::joinWorker()
{
    std::lock_guard guard(workerLock_);
    // A thread that joins itself gets an exception, so a call from the worker skips the join.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) {
        worker_.join();
    }
}

void Processor::setTotal(int64_t total)
{
    std::lock_guard guard(progressLock_);
    total_ = total;
}

void Processor::setProgress(int64_t done)
{
    std::lock_guard guard(progressLock_);
    done_ = done;
}

int Processor::percent() const
{
    std::lock_guard guard(progressLock_);
    // Multiplies before dividing, so 1 of 3 gives 100 / 3 = 33. The product must fit in 64 bits.
    return total_ == 0 ? 0 : static_cast<int>(done_ * 100 / total_);
}

void Processor::setNotifyTarget(platform::MessageTarget* target, uint32_t message)
{
    std::lock_guard guard(questionLock_);
    notifyTarget_ = target;
    notifyMessage_ = message;
}

void Processor::setText(std::wstring text)
{
    std::lock_guard guard(questionLock_);
    question_.text = std::move(text);
}

std::wstring Processor::text() const
{
    std::lock_guard guard(questionLock_);
    return question_.text;
}

ProcessorQuestion Processor::question() const
{
    std::lock_guard guard(questionLock_);
    return question_;
}

int Processor::buttons() const
{
    std::lock_guard guard(questionLock_);
    return buttons_;
}

bool Processor::isTargetFree(const std::wstring&) const
{
    return true;
}

int Processor::ask(std::wstring text, int buttons)
{
    return ask(ProcessorQuestion { ProcessorQuestion::Kind::Text, std::move(text) }, buttons);
}

int Processor::ask(ProcessorQuestion question, int buttons)
{
    platform::MessageTarget* target = nullptr;
    uint32_t message = 0;
    {
        std::lock_guard guard(questionLock_);
        if (notifyTarget_ == nullptr || questionPending_) {
            return 0;
        }
        question_ = std::move(question);
        buttons_ = buttons;
        // A question released without an answer (the job is being destroyed) must not reuse the last one.
        answer_ = 0;
        questionPending_ = true;
        // Drops a signal left by an answer() that came with no question open; otherwise the wait
        // below would end at once.
        questionAnswered_.reset();
        target = notifyTarget_;
        message = notifyMessage_;
    }
    // Posted with the lock released, because the receiver reads the question through methods that
    // take the same lock.
    target->postMessage(message, 0, 0);
    questionAnswered_.wait();
    std::lock_guard guard(questionLock_);
    questionPending_ = false;
    return answer_;
}

void Processor::answer(int code)
{
    std::lock_guard guard(questionLock_);
    answer_ = code;
    questionAnswered_.set();
}
