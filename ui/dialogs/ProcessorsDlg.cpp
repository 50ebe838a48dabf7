/*
 * Runs a job from start to end behind a modal progress dialog. Initialising starts the job and a
 * timer; each tick reads the percentage and closes the dialog once the job no longer runs.
 * Questions from the job arrive as posted messages, are put to the user in a nested dialog, and
 * the answer goes back to the job. Esc only asks the job to cancel, so here too it is the timer
 * that ends the dialog.
 */
#include "ui/dialogs/ProcessorsDlg.h"

#include <QTimerEvent>

#include "core/files/PathText.h"
#include "core/util/Printf.h"
#include "text/format/ProcessorQuestionText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/MessageColour.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/MainWindow.h"

namespace {

// Both the bar and the closing of the dialog can lag behind the job by about this long.
constexpr int tickMs = 200;

} // namespace

ProcessorsDlg::ProcessorsDlg()
    : MessageReceiver(this)
{
}

// Call before runModal, as onInitDialog starts the job. Only its address is kept, so the processor
// must outlive the run.
void ProcessorsDlg::setJob(std::wstring_view title, Processor& processor)
{
    title_ = title;
    job_ = &processor;
}

bool ProcessorsDlg::onInitDialog()
{
    const GuiResources& resources = GuiResources::instance();
    const QWidget* screen = mainWindow();
    const int screenWidth = screen != nullptr ? screen->width() : resources.layout().clientWidth;
    const int screenHeight = screen != nullptr ? screen->height() : resources.layout().clientHeight;
    const int w = screenWidth - 40;
    std::wstring title = title_;
    const QSize titleSize = wrapText(resources.font(GuiFont::Dialog), title, w);
    const int width = std::min(std::max(w / 4, titleSize.width()) + 16, screenWidth);
    // The 29 is the 21 above the bar and the 8 below it. With a title and a font height of 32 the
    // dialog is 85 high, and the bar is 24 high at 53.
    const int height = titleSize.height() + resources.fontHeight(GuiFont::Dialog) * 3 / 4 + 29;
    setGeometry((screenWidth - width) / 2, (screenHeight - height) / 2, width, height);
    titleDisplay_.create(title, this, resources.font(GuiFont::Dialog), messageTextColour(),
        resources.colour(FixedColour::DialogBackground), QRect(8, 8, width - 16, titleSize.height()),
        MyStaticDisplay::leftNoWrap);
    const int barTop = titleSize.height() + 21;
    bar_.create(this, QRect(width / 2 - w / 8, barTop, w / 4, height - 8 - barTop), resources.colour(FixedColour::Cyan));

    // Differs from a first reading of 0, so the first tick draws the bar even then.
    shownPercent_ = 101;
    timer_ = startTimer(tickMs);
    if (job_ != nullptr) {
        // Set before the start, so a question asked at once already has a receiver.
        job_->setNotifyTarget(this, Processor::WM_PROCESSOR_QUESTION);
        job_->start();
    }
    return true;
}

void ProcessorsDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_) {
        return;
    }
    // Without a job the first tick ends the dialog as well. The code is 0 for a finished and a
    // cancelled job alike, so it does not tell them apart.
    if (job_ == nullptr || !job_->isRunning()) {
        killTimer(timer_);
        timer_ = 0;
        endModalLoop(0);
        return;
    }
    const int percent = job_->percent();
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        bar_.setPosition(percent, printfText(std::wstring_view(L"%d%%"), percent));
    }
}

bool ProcessorsDlg::preTranslateKey(KeyMessage& key)
{
    if (key.down && key.virtualKey == vk::Escape && job_ != nullptr) {
        CMsgDlg question(printfText(std::wstring_view(L"%s?"), ButtonsTexts.Cancel.str()), answer::YesNo);
        if (question.runModal() == static_cast<int>(answer::Yes)) {
            job_->cancel();
        }
    }
    // Every key is taken here, so neither Enter nor Esc ends the dialog directly.
    return true;
}

bool ProcessorsDlg::event(QEvent* event)
{
    return dispatchPosted(event) || MyDialog::event(event);
}

void ProcessorsDlg::onMessage(uint32_t message, uintptr_t, intptr_t)
{
    if (message != Processor::WM_PROCESSOR_QUESTION || job_ == nullptr) {
        return;
    }
    CMsgDlg question(processorQuestionText(job_->question()), static_cast<uint32_t>(job_->buttons()), geometry().top());
    int code = question.runModal();
    if (code == static_cast<int>(answer::Rename)) {
        // The progress is out of sight while the name is typed, and back before the job gets its
        // answer.
        hide();
        code = askNewName();
        show();
    }
    job_->answer(code);
}

// Asks until the name is valid and free, or the user gives up; Esc and an empty name both count as
// Skip. A refused name is offered again for correction.
int ProcessorsDlg::askNewName()
{
    std::wstring name = job_->targetName();
    while (true) {
        CTextEditDlg entry(MessagesTexts.EnterNewName, name, 0, CTextEditDlg::fileNameForbidden);
        if (entry.runModal() != 1 || entry.text().empty()) {
            return static_cast<int>(answer::Skip);
        }
        name = entry.text();
        if (!k6200::isValidFolderName(name)) {
            showMessage(MessagesTexts.WrongName);
        } else if (!job_->isTargetFree(name)) {
            showMessage(printfText(std::wstring_view(CommonTexts.Exists), name));
        } else {
            // Stored before Rename is returned, so the job has the name when onMessage answers it.
            job_->setText(name);
            return static_cast<int>(answer::Rename);
        }
    }
}
