#pragma once

// The texts of one unit's information panel while a run goes on: a title, the status line built
// from it, and a detail line. The panel only stores them; its owner draws when it chooses.

#include <string>

namespace k6200 {

class InfoWndText {
public:
    void setTitle(std::wstring title) { title_ = std::move(title); }
    void setDetail(std::wstring detail) { detail_ = std::move(detail); }
    // "title: text", or the text alone without a title.
    void setStatusText(const std::wstring& text) { status_ = title_.empty() ? text : title_ + L": " + text; }

    const std::wstring& title() const { return title_; }
    const std::wstring& statusText() const { return status_; }
    const std::wstring& detail() const { return detail_; }

private:
    std::wstring title_;
    std::wstring status_;
    std::wstring detail_;
};

} // namespace k6200
