#pragma once

#include <memory>
#include <vector>

#include "ui/dialogs/MyDialog.h"
#include "ui/windows/MyStaticDisplay.h"

// The About box: version, build and installation times, disc space; F3 copies the log files
// onto the data disc.
class AboutDlg : public MyDialog {
public:
    bool preTranslateKey(KeyMessage& key) override;
    // The value shown in row i (from 0).
    std::wstring valueText(size_t row) const { return values_[row]->text(); }

protected:
    bool onInitDialog() override;

private:
    std::vector<std::unique_ptr<MyStaticDisplay>> labels_;
    std::vector<std::unique_ptr<MyStaticDisplay>> values_;
};

// Runs the About box.
void showAbout();
// Copies the log files into the data disc's "log" folder, once the disc can be reached; the
// user is told how many could not be copied.
void exportLogsToDataDisc();
