#pragma once

#include <iterator>
#include <string>
#include <utility>

#include "text/sections/CommonTexts.h"
#include "ui/dialogs/DlgSelect.h"

// One row per value of [first, end), labelled by the converter, and a last row for typing a value
// in. The values belong to the caller and must outlive the dialog.
template <typename Iterator, typename Converter> class DlgSelectValue : public DlgSelect {
public:
    DlgSelectValue(Iterator first, Iterator end, Converter converter, std::wstring title)
        : DlgSelect(std::move(title))
        , first_(first)
        , end_(end)
        , converter_(std::move(converter))
    {
    }

    // The confirmed row: an index of the values, or any other value (the manual row, no row).
    int selectedIndex() const { return selected_; }
    // The confirmed value's position; end for the manual row or no row.
    Iterator selectedPosition() const
    {
        return selected_ >= 0 && selected_ < std::distance(first_, end_) ? std::next(first_, selected_) : end_;
    }

protected:
    void fillList(CDrwListBox& list) override
    {
        int32_t row = 0;
        for (Iterator it = first_; it != end_; ++it, ++row) {
            list.addTextItem(converter_(*it), row);
        }
        list.addTextItem(CommonTexts.ManualEntry, row);
    }
    void onOk() override { selected_ = list_.selectedIndex(); }

private:
    Iterator first_;
    Iterator end_;
    Converter converter_;
    int selected_ = -1;
};
