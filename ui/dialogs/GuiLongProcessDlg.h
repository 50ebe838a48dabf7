#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

#include "core/thread/ILongProcessListener.h"
#include "core/thread/LongProcess.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/windows/MyStaticDisplay.h"
#include "ui/windows/PostedMessage.h"

// Runs one long disc operation on a worker thread while it shows its title and a percentage bar;
// Esc asks whether to cancel. An error is shown and logged when the operation ends. The worker
// reaches the window only through posted messages.
class GuiLongProcessDlg : public MyDialog, public k6200::ILongProcessListener, public MessageReceiver {
public:
    // What resultCode() gives while the operation has not run.
    static constexpr int notRun = -1;

    GuiLongProcessDlg();
    ~GuiLongProcessDlg() override;

    void setProcess(std::wstring_view title, k6200::LongProcess& process);
    int resultCode() const { return result_; }

    // On the worker thread, after the operation's counters changed.
    void onProgress() override;
    bool preTranslateKey(KeyMessage& key) override;

protected:
    bool onInitDialog() override;
    bool event(QEvent* event) override;
    void onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    void work();
    void joinWorker();

    std::wstring title_;
    k6200::LongProcess* process_ = nullptr;
    MyStaticDisplay titleDisplay_;
    ProgresBar bar_;
    std::atomic<int> lastShownPercent_ { 101 };
    int result_ = notRun;
    CMsgDlg cancelQuestion_;
    std::thread worker_;
};
