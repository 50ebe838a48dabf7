#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs/MyDialog.h"
#include "ui/model/MessageAnswers.h"
#include "ui/windows/MyStaticDisplay.h"

// The message box: a main text, an optional detail text, and answers on the soft keys chosen by
// answer flags (ui/model/MessageAnswers.h). It returns the flag of the answer given.
class CMsgDlg : public MyDialog {
public:
    CMsgDlg() = default;
    // top: the dialog's top edge in the main window; 0 centres it in the page area.
    CMsgDlg(std::wstring_view mainText, uint32_t flags, int top = 0, std::wstring_view detailText = {});

    void set(std::wstring_view mainText, uint32_t flags, int top = 0, std::wstring_view detailText = {});
    void setDetail(std::wstring_view text) { detail_ = text; }
    // The lines joined by line feeds; an empty list changes nothing.
    void setTextLines(const std::vector<std::wstring>& lines);
    const std::wstring& mainText() const { return main_; }
    const std::wstring& detailText() const { return detail_; }

    // Language texts of the three custom answers and of Rewrite; set before the run.
    CustomAnswerTexts customTexts;

    bool preTranslateKey(KeyMessage& key) override;

protected:
    bool onInitDialog() override;

private:
    std::wstring main_;
    std::wstring detail_;
    uint32_t flags_ = 0;
    int top_ = 0;
    MyStaticDisplay mainDisplay_;
    MyStaticDisplay detailDisplay_;
};

// A notice with OK.
void showMessage(std::wstring_view mainText, std::wstring_view detailText = {}, int top = 0);
// The lines become the detail text; the caller's list is emptied.
void showMessageLines(std::wstring_view mainText, std::vector<std::wstring>& lines, int top = 0);
// The detail is the text of the current error number.
void showErrnoMessage(std::wstring_view mainText);
// The question with Yes and No; true for Yes.
bool askYesNo(std::wstring_view question);
// "Delete %s?" with Yes and No; true for Yes.
bool askDeleteQuestion(std::wstring_view name);

// A value the user entered is out of its range: "Error" over "label: must be ... limit". The value's
// text is taken but not shown; an empty label or limit leaves the detail empty.
void showTooSmallExclusiveMessage(std::wstring_view label, std::wstring_view valueText, std::wstring_view limitText);
void showTooSmallMessage(std::wstring_view label, std::wstring_view valueText, std::wstring_view limitText);
void showTooLargeMessage(std::wstring_view label, std::wstring_view valueText, std::wstring_view limitText);
// Zero was entered where it is not accepted: "Error" over "label: invalid value".
void showZeroValueMessage(std::wstring_view label, std::wstring_view valueText);
