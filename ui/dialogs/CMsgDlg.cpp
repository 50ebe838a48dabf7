/*
 * Shows a modal box with a main text and an optional detail, and ends it with the answer flag that
 * belongs to the pressed key. The texts and flags are set first; onInitDialog then labels the soft
 * keys, measures the texts and sizes the window from them, so later changes do not reach the
 * screen. preTranslateKey maps keys to answers with the same flags. The free functions below wrap
 * this into single calls that return once the box is closed.
 */
#include "ui/dialogs/CMsgDlg.h"

#include <cerrno>
#include <cstring>

#include "core/util/Printf.h"
#include "platform/WideText.h"
#include "text/format/ParamText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/MessageColour.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/MainWindow.h"

CMsgDlg::CMsgDlg(std::wstring_view mainText, uint32_t flags, int top, std::wstring_view detailText)
{
    set(mainText, flags, top, detailText);
}

void CMsgDlg::set(std::wstring_view mainText, uint32_t flags, int top, std::wstring_view detailText)
{
    // The members own copies, so the caller's texts need to live just for the call.
    main_ = mainText;
    flags_ = flags;
    top_ = top;
    detail_ = detailText;
}

void CMsgDlg::setTextLines(const std::vector<std::wstring>& lines)
{
    if (lines.empty()) {
        return;
    }
    // Replaces a detail set earlier. The feeds go between lines, so "a" and "b" give "a", a feed
    // and "b", with none at the end.
    detail_.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        detail_ += (i > 0 ? L"\n" : L"") + lines[i];
    }
}

bool CMsgDlg::onInitDialog()
{
    SoftKeyBar& keys = SoftKeyBar::keyboard();
    keys.reset(1);
    // Without flags the box would have no key to close it, so it falls back to OK.
    if (flags_ == 0) {
        flags_ = answer::Ok;
    }
    for (const AnswerKey& k : answerKeys(flags_, customTexts)) {
        keys.setKey(k.key, k.picture, k.text, true);
    }

    const GuiResources& resources = GuiResources::instance();
    const PixelRect& area = resources.layout().pageArea;
    const int w = area.width();
    // Copies are passed to the wrapping, so main_ and detail_ keep the texts as they were set.
    std::wstring mainText = main_;
    QSize mainSize = wrapText(resources.font(GuiFont::Dialog), mainText, w - 40);
    mainSize.rwidth() += 5;
    std::wstring detailText = detail_;
    QSize detailSize = wrapText(resources.font(GuiFont::SmallBold), detailText, w - 40);
    // An empty detail must count as no height at all, whatever was measured for it, because the
    // height below depends on that.
    if (detail_.empty()) {
        detailSize = QSize(0, 0);
    }
    detailSize.rwidth() += 3;

    // The 16 are the margins of 8 on both sides; the box is never wider than the page area.
    const int width = std::min(std::max(mainSize.width(), detailSize.width()) + 16, w);
    // A main text 40 high alone gives a box of 59. With a detail 30 high it is 92: the detail
    // starts 11 below the main text and 11 remain under it.
    const int height = mainSize.height() + (detailSize.height() < 1 ? 19 : detailSize.height() + 22);
    const int left = area.left + w / 2 - width / 2;
    const int top = top_ != 0 ? top_ : area.top + area.height() / 2 - height / 2;
    setGeometry(left, top, width, height);

    const uint32_t textColour = messageTextColour();
    const uint32_t background = resources.colour(FixedColour::DialogBackground);
    mainDisplay_.create(mainText, this, resources.font(GuiFont::Dialog), textColour, background,
        QRect(8, 8, width - 16, mainSize.height()), MyStaticDisplay::leftNoWrap);
    detailDisplay_.create(detailText, this, resources.font(GuiFont::SmallBold), textColour, background,
        QRect(8, mainSize.height() + 11, width - 16, detailSize.height()), MyStaticDisplay::leftNoWrap);
    return true;
}

bool CMsgDlg::preTranslateKey(KeyMessage& key)
{
    // Once the box is ending, further presses are still reported as handled but can no longer
    // change the answer; releases are passed over.
    if (!key.down || isEnding()) {
        return key.down;
    }
    // Posted for any press, including keys that stand for no answer.
    if (platform::MessageTarget* target = mainWindowTarget()) {
        target->postMessage(shellmsg::WM_USER_ACTIVITY, 0, 0);
    }
    if (const uint32_t chosen = answerForKey(flags_ == 0 ? answer::Ok : flags_, key.virtualKey); chosen != 0) {
        endModalLoop(static_cast<int>(chosen));
    }
    return true;
}

void showMessage(std::wstring_view mainText, std::wstring_view detailText, int top)
{
    CMsgDlg dialog(mainText, answer::Ok, top, detailText);
    dialog.runModal();
}

void showMessageLines(std::wstring_view mainText, std::vector<std::wstring>& lines, int top)
{
    CMsgDlg dialog(mainText, answer::Ok, top);
    dialog.setTextLines(lines);
    // The dialog already holds the joined text, so the list is emptied before the run; lines added
    // to it while the box is open are kept for the caller.
    lines.clear();
    dialog.runModal();
}

void showErrnoMessage(std::wstring_view mainText)
{
    // errno is read before the dialog is made, as later calls may change it. For the same reason
    // the caller must come here directly after the failed call.
    showMessage(mainText, platform::fromUtf8(std::strerror(errno)));
}

bool askYesNo(std::wstring_view question)
{
    CMsgDlg dialog(question, answer::YesNo);
    // Any result other than Yes counts as no.
    return dialog.runModal() == static_cast<int>(answer::Yes);
}

bool askDeleteQuestion(std::wstring_view name)
{
    // The name is an argument and not part of the format, so a percent sign in it stays plain
    // text.
    return askYesNo(printfText(std::wstring_view(CommonTexts.DeleteQuestion), std::wstring(name)));
}

// For a limit that is itself refused, such as a level that must be above 0.
void showTooSmallExclusiveMessage(std::wstring_view label, std::wstring_view, std::wstring_view limitText)
{
    std::wstring detail;
    mustBeGreaterText(detail, label, limitText);
    showMessage(MessagesTexts.Error, detail);
}

// For a limit that is itself still accepted, such as a pretrigger of -100.
void showTooSmallMessage(std::wstring_view label, std::wstring_view, std::wstring_view limitText)
{
    std::wstring detail;
    mustBeGreaterOrEqualText(detail, label, limitText);
    showMessage(MessagesTexts.Error, detail);
}

void showTooLargeMessage(std::wstring_view label, std::wstring_view, std::wstring_view limitText)
{
    std::wstring detail;
    mustBeLessOrEqualText(detail, label, limitText);
    showMessage(MessagesTexts.Error, detail);
}

// The dialogs also use this when the typed text gives no number at all.
void showZeroValueMessage(std::wstring_view label, std::wstring_view)
{
    std::wstring detail;
    invalidValueText(detail, label);
    showMessage(MessagesTexts.Error, detail);
}
