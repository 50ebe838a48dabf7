#pragma once

#include "ui/dialogs/MyDialog.h"
#include "ui/windows/MyStaticDisplay.h"

class SystemMonitor;

// Sets the display brightness with Up and Down; Enter is the only way out, so it always ends with 0.
class MyDialogBrightness : public MyDialog {
public:
    explicit MyDialogBrightness(SystemMonitor& monitor);

    bool preTranslateKey(KeyMessage& key) override;
    const std::wstring& valueText() const { return value_.text(); }

protected:
    bool onInitDialog() override;

private:
    void showLevel(bool known, int level);

    SystemMonitor& monitor_;
    MyStaticDisplay title_;
    MyStaticDisplay value_;
};
