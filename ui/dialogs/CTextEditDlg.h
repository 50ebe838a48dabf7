#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/dialogs/MyDialog.h"
#include "ui/windows/MyDisplay.h"
#include "ui/windows/MyStaticDisplay.h"

// Asks for one line of text or one number with the keypad: a title, an optional hint and one
// entry field, with the soft keys as a digit keypad or a multi-tap letter keypad.
class CTextEditDlg : public MyDialog {
public:
    // maxLength 0: no limit; forbiddenChars are left out of the letter keypad.
    CTextEditDlg(std::wstring_view title, std::wstring_view text, int maxLength = 0,
        std::wstring_view forbiddenChars = {}, bool numeric = false, std::wstring_view hint = {});

    // -1 selects the whole text when the dialog opens.
    void setCaretPosition(int position) { caret_ = position; }
    const std::wstring& text() const { return text_; }
    // The text read as one number (blanks around it allowed); none when it is not a number.
    std::optional<double> parsedNumber() const;
    // The number, 0 when the text is not one.
    double number() const { return parsedNumber().value_or(0.0); }
    MyDisplay& entryField() { return entry_; }

    bool preTranslateKey(KeyMessage& key) override;

    // The characters file names cannot hold.
    static constexpr std::wstring_view fileNameForbidden = L"/\\|?*<>:\"";

protected:
    bool onInitDialog() override;
    void onOk() override;
    void setInitialFocus() override;

private:
    std::wstring title_;
    std::wstring hint_;
    std::wstring text_;
    int maxLength_;
    std::wstring forbidden_;
    bool numeric_;
    int caret_ = -1;
    MyStaticDisplay titleDisplay_;
    MyStaticDisplay hintDisplay_;
    MyDisplay entry_;
};
