/*
 * Runs a LongProcess on a worker thread under a modal dialog. The window's set-up starts the
 * worker, which reports through onProgress() and finally posts the done message; onMessage()
 * handles both messages on the window's side. There the worker is joined before its result is
 * read, an error is shown, and the modal loop ends. Cancelling only sets a flag, so the dialog
 * stays until the worker has finished.
 */
#include "ui/dialogs/GuiLongProcessDlg.h"

#include <chrono>
#include <exception>
#include <system_error>

#include "core/log/Log.h"
#include "core/stream/InterfaceError.h"
#include "core/textfile/StringUtils.h"
#include "core/util/Printf.h"
#include "platform/WideText.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/ButtonsTexts.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/MessageColour.h"
#include "ui/resources/QtDrawing.h"

GuiLongProcessDlg::GuiLongProcessDlg()
    : MessageReceiver(this)
{
}

// The thread uses this object's members, and destroying a joinable std::thread terminates the
// program. So the destructor asks for cancellation and then waits until work() has returned.
GuiLongProcessDlg::~GuiLongProcessDlg()
{
    cancel = true;
    joinWorker();
}

// Keeps only a pointer to the process, which must outlive the run.
void GuiLongProcessDlg::setProcess(std::wstring_view title, k6200::LongProcess& process)
{
    title_ = title;
    process_ = &process;
}

bool GuiLongProcessDlg::onInitDialog()
{
    SoftKeyBar& keys = SoftKeyBar::keyboard();
    keys.reset(1);
    keys.setKey(softkeys::EscKey, KeyPictureId::Stop, &ButtonsTexts.Cancel, true);

    const GuiResources& resources = GuiResources::instance();
    const PixelRect& area = resources.layout().pageArea;
    const int w = area.width();
    std::wstring title = title_;
    const QSize titleSize = wrapText(resources.font(GuiFont::Dialog), title, w - 40);
    const int barWidth = (w - 40) / 4;
    // The wider of bar and title decides, plus 8 pixels on each side, up to the page width. On a
    // page 800 wide the bar is 190: a title of 300 gives 316, one of 100 gives 206.
    const int width = std::min(std::max(barWidth, titleSize.width()) + 16, w);
    const int height = titleSize.height() + resources.fontHeight(GuiFont::Dialog) * 3 / 4 + 29;
    setGeometry(toQRect(centredRect(area, width, height)));
    titleDisplay_.create(title, this, resources.font(GuiFont::Dialog), messageTextColour(),
        resources.colour(FixedColour::DialogBackground), QRect(8, 8, width - 16, titleSize.height()),
        MyStaticDisplay::leftNoWrap);
    bar_.create(this, QRect(width / 2 - barWidth / 2, titleSize.height() + 21, barWidth, height - 8 - (titleSize.height() + 21)),
        resources.colour(FixedColour::Cyan));

    // Lies above 100, so that a first report of 0 percent still counts as a change and is posted.
    lastShownPercent_ = 101;
    try {
        worker_ = std::thread([this] { work(); });
    } catch (const std::system_error&) {
        // Without a thread nobody else would post the end. result_ keeps its earlier value, -1 on
        // a first run, so the done handler shows an error and closes the dialog.
        postMessage(shellmsg::WM_LONG_PROCESS_DONE, 0, 0);
    }
    return true;
}

void GuiLongProcessDlg::work()
{
    using namespace std::chrono_literals;
    std::this_thread::sleep_for(100ms);
    if (process_ != nullptr) {
        // Has to come before run(), so that the counters and onProgress() of this dialog serve the
        // operation from its start.
        process_->setListener(this);
        try {
            result_ = process_->run();
        } catch (const std::exception& failure) {
            // A failure of the work (out of memory, say) ends the operation, never the program.
            Log::instance().print(0, L"%s failed: %s", title_, platform::fromUtf8(failure.what()));
            result_ = InterfaceError::SystError;
        }
        const FileErrorInfo& error = process_->errorInfo();
        if (error.isSet()) {
            Log::instance().print(0, L"Error func %s line %d msg %s errno %d errcode %d %s", error.source, error.line,
                error.path, error.errnoValue, static_cast<int>(error.systemError),
                formatSystemError(static_cast<int>(error.systemError)));
        }
    }
    // With the 100 ms above, keeps the dialog up for at least 0.6 seconds, however short the
    // operation.
    std::this_thread::sleep_for(500ms);
    // Comes last, after result_ is written: the handler joins this thread and would otherwise hold
    // up the window for the rest of the work.
    postMessage(shellmsg::WM_LONG_PROCESS_DONE, 0, 0);
}

void GuiLongProcessDlg::joinWorker()
{
    if (worker_.joinable()) {
        worker_.join();
    }
}

// Posts only when the whole percentage changes, so frequent reports don't flood the message queue.
// With a total of 2000, done 500 and current 250 give 75000 / 2000 = 37. A total of 0 returns
// early, before the division.
void GuiLongProcessDlg::onProgress()
{
    const uint64_t totalBytes = total.load();
    if (totalBytes == 0) {
        lastShownPercent_ = 0;
        return;
    }
    const int percent = static_cast<int>((done.load() + current.load()) * 100 / totalBytes);
    if (lastShownPercent_.exchange(percent) != percent) {
        postMessage(shellmsg::WM_LONG_PROCESS_PROGRESS, static_cast<uintptr_t>(percent), 0);
    }
}

bool GuiLongProcessDlg::preTranslateKey(KeyMessage& key)
{
    if (!key.down) {
        return false;
    }
    if (key.virtualKey == vk::Escape && !cancelQuestion_.isRunning()) {
        cancelQuestion_.set(printfText(std::wstring_view(L"%s?"), ButtonsTexts.Cancel.str()), answer::YesNo,
            geometry().bottom() + 1);
        // Runs a nested event loop, so progress and the done message still arrive while the
        // question is open.
        if (cancelQuestion_.runModal() == static_cast<int>(answer::Yes)) {
            cancel = true;
        }
    }
    return true;
}

bool GuiLongProcessDlg::event(QEvent* event)
{
    return dispatchPosted(event) || MyDialog::event(event);
}

void GuiLongProcessDlg::onMessage(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == shellmsg::WM_LONG_PROCESS_PROGRESS) {
        const int percent = static_cast<int>(wParam);
        bar_.setPosition(percent, printfText(std::wstring_view(L"%d%%"), percent));
    } else if (message == shellmsg::WM_LONG_PROCESS_DONE) {
        // Joining makes the worker's write to result_ visible here, which a plain int needs.
        joinWorker();
        // The operation may end while the question is open. Answering No closes it without setting
        // the cancel flag.
        cancelQuestion_.endIfRunning(static_cast<int>(answer::No));
        if (result_ != 0) {
            hide();
            CMsgDlg error(interfaceErrorText(result_), answer::Ok);
            error.runModal();
        }
        endIfRunning(0);
    }
}
