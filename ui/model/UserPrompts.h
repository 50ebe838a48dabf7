#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace k6200 {
class LongProcess;
}

// How work outside the screens talks to the user: questions, notices, a busy notice while it works,
// and a long disc operation under a progress dialog. The screens implement it with their dialogs;
// tests answer it themselves.
class UserPrompts {
public:
    // Kept while the work runs; the notice goes with it.
    class Busy {
    public:
        virtual ~Busy() = default;
    };

    virtual ~UserPrompts() = default;
    // A message box with the answers of the flags (ui/model/MessageAnswers.h); the flag chosen.
    virtual uint32_t ask(std::wstring_view text, uint32_t answers, std::wstring_view detail = {}) = 0;
    // A notice with OK.
    virtual void tell(std::wstring_view text, std::wstring_view detail = {}) = 0;
    virtual std::unique_ptr<Busy> busy(std::wstring_view text) = 0;
    // Runs the operation with its progress and a cancel; the operation's result code.
    virtual int runLongProcess(std::wstring_view title, k6200::LongProcess& process) = 0;
};
