#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/thread/LongProcess.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/UserPrompts.h"

// Plays the screens for work that asks the user: notes every question, notice, busy notice and
// long process, gives the scripted answers in order (OK once they are used up) and runs the
// long processes at once.
class ScriptedPrompts : public UserPrompts {
public:
    struct Question {
        std::wstring text;
        uint32_t answers;
        std::wstring detail;
    };

    std::deque<uint32_t> answers;
    std::vector<Question> questions;
    std::vector<std::wstring> notices;
    std::vector<std::wstring> busyTexts;
    std::vector<std::wstring> processTitles;
    int openBusy = 0;

    uint32_t ask(std::wstring_view text, uint32_t offered, std::wstring_view detail) override
    {
        questions.push_back({ std::wstring(text), offered, std::wstring(detail) });
        if (answers.empty()) {
            return answer::Ok;
        }
        const uint32_t next = answers.front();
        answers.pop_front();
        return next;
    }
    void tell(std::wstring_view text, std::wstring_view detail) override
    {
        notices.push_back(std::wstring(text) + L"|" + std::wstring(detail));
    }
    std::unique_ptr<Busy> busy(std::wstring_view text) override
    {
        busyTexts.emplace_back(text);
        return std::make_unique<Notice>(openBusy);
    }
    int runLongProcess(std::wstring_view title, k6200::LongProcess& process) override
    {
        processTitles.emplace_back(title);
        return process.run();
    }

private:
    class Notice : public Busy {
    public:
        explicit Notice(int& open)
            : open_(++open)
        {
        }
        ~Notice() override { --open_; }

    private:
        int& open_;
    };
};
