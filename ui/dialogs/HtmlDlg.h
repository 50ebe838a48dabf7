#pragma once

#include <string>

#include "ui/dialogs/MyDialog.h"
#include "ui/windows/SimpleBrowser.h"

// An HTML page over the page area below the status bar, read with the keypad; F10 goes back to
// the first page, Esc closes it.
class HtmlDlg : public MyDialog {
public:
    explicit HtmlDlg(std::wstring address);

    SimpleBrowser& browser() { return browser_; }

    bool preTranslateKey(KeyMessage& key) override;

protected:
    bool onInitDialog() override;
    void setInitialFocus() override;

private:
    std::wstring address_;
    SimpleBrowser browser_;
};

// The help of the language in use (English when it has none); when no page is installed, says
// so. False when no page was shown.
bool showHelp();
