#pragma once

#include <string>
#include <vector>

#include "ui/dialogs/MyDialog.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/MyStaticDisplay.h"

// Offers the speeds a detection found, in the speed display unit, and a last row for typing one
// in. Runs to 1 after Enter (OK) and 2 after Esc; after OK the selected row is read back.
class DlgSelectSpeed : public MyDialog {
public:
    // speeds in the base unit.
    DlgSelectSpeed(std::wstring title, std::vector<double> speeds);

    // The confirmed row: an index of the speeds, or any other value (the manual row, no row).
    int selectedIndex() const { return selected_; }
    const CDrwListBox& list() const { return list_; }

    bool preTranslateKey(KeyMessage& key) override;

protected:
    bool onInitDialog() override;
    void onOk() override { selected_ = list_.selectedIndex(); }

private:
    std::wstring title_;
    std::vector<double> speeds_;
    int selected_ = -1;
    MyStaticDisplay titleDisplay_;
    CDrwListBox list_;
};
