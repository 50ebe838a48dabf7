#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialogs/MyDialog.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/MyStaticDisplay.h"

namespace k6200 {
class DataBuffer;
}

// Offers the speeds a detection found, in the speed display unit, and a last row for typing one
// in, beside the spectrum they were found in. Runs to 1 after Enter (OK) and 2 after Esc; after
// OK the selected row is read back.
class DlgSelectSpeed : public MyDialog {
public:
    // The bare spectrum graph of the buffer in the rectangle of the parent. The graphs, which stand
    // above the dialogs, set it at start; without it the list stands alone.
    using SpectrumMaker = std::function<std::unique_ptr<QWidget>(QWidget* parent, k6200::DataBuffer* buffer, const QRect& rect)>;
    static void setSpectrumMaker(SpectrumMaker maker);

    // speeds in the base unit; spectrum: the detection's result, shown beside the list.
    DlgSelectSpeed(std::wstring title, std::vector<double> speeds, k6200::DataBuffer* spectrum = nullptr);
    ~DlgSelectSpeed() override;

    // The confirmed row: an index of the speeds, or any other value (the manual row, no row).
    int selectedIndex() const { return selected_; }
    const CDrwListBox& list() const { return list_; }
    // The spectrum beside the list; null without one.
    QWidget* spectrumView() const { return spectrumView_.get(); }

    bool preTranslateKey(KeyMessage& key) override;

protected:
    bool onInitDialog() override;
    void onOk() override { selected_ = list_.selectedIndex(); }

private:
    std::wstring title_;
    std::vector<double> speeds_;
    k6200::DataBuffer* spectrum_;
    int selected_ = -1;
    MyStaticDisplay titleDisplay_;
    CDrwListBox list_;
    std::unique_ptr<QWidget> spectrumView_;
};
