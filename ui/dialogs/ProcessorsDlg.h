#pragma once

#include <string>
#include <string_view>

#include "core/thread/Processor.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/windows/MyStaticDisplay.h"
#include "ui/windows/PostedMessage.h"

// The progress of a job (export, copy, conversion) that runs on its own worker: its percentage on a
// bar, Esc to cancel it, and the questions the job asks in the middle of its work.
class ProcessorsDlg : public MyDialog, public MessageReceiver {
public:
    ProcessorsDlg();
    void setJob(std::wstring_view title, Processor& processor);
    bool preTranslateKey(KeyMessage& key) override;

protected:
    bool onInitDialog() override;
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    // The answer to a question whose chosen button was "Rename".
    int askNewName();

    std::wstring title_;
    Processor* job_ = nullptr;
    MyStaticDisplay titleDisplay_;
    ProgresBar bar_;
    int shownPercent_ = 101;
    int timer_ = 0;
};
