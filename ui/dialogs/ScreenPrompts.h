#pragma once

#include "ui/model/UserPrompts.h"

// The user prompts as the screens show them: message boxes, the busy notice and the long-process
// dialog over the main window.
class ScreenPrompts : public UserPrompts {
public:
    uint32_t ask(std::wstring_view text, uint32_t answers, std::wstring_view detail = {}) override;
    void tell(std::wstring_view text, std::wstring_view detail = {}) override;
    std::unique_ptr<Busy> busy(std::wstring_view text) override;
    int runLongProcess(std::wstring_view title, k6200::LongProcess& process) override;
};
