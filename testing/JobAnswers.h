#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/thread/Processor.h"
#include "platform/MessageTarget.h"
#include "text/format/ProcessorQuestionText.h"

namespace testing_support {

// Plays the progress dialog of a job: notes each question and gives the next scripted answer,
// with the name typed for a "Rename" answer; 0 once the script is used up.
class JobAnswers : public platform::MessageTarget {
public:
    struct Answer {
        int code;
        std::wstring name;
    };
    struct Question {
        std::wstring text;
        int buttons;
    };

    JobAnswers(Processor& job, std::deque<Answer> answers)
        : job_(job)
        , answers_(std::move(answers))
    {
        job_.setNotifyTarget(this, Processor::WM_PROCESSOR_QUESTION);
    }

    void postMessage(uint32_t, uintptr_t, intptr_t) override
    {
        questions.push_back({ processorQuestionText(job_.question()), job_.buttons() });
        Answer next { 0, {} };
        if (!answers_.empty()) {
            next = answers_.front();
            answers_.pop_front();
        }
        if (!next.name.empty()) {
            job_.setText(next.name);
        }
        job_.answer(next.code);
    }

    // Written on the job's worker, read after the job has ended.
    std::vector<Question> questions;

private:
    Processor& job_;
    std::deque<Answer> answers_;
};

} // namespace testing_support
