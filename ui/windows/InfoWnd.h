#pragma once

#include <QFont>

#include <string>
#include <string_view>

#include "ui/windows/WindowBases.h"

// An information panel with a centred main line and a detail line, over the main window: the
// measurement status shows one per measuring unit while a measurement runs.
class InfoWnd : public CWndDoubleBuffer {
public:
    // Hidden at first, taking no input, above its siblings.
    void create(const QRect& rect);
    void close();
    void setTopMargin(int pixels) { topMargin_ = pixels; }
    void setMainFont(const QFont& font) { mainFont_ = font; }
    void setDetailFont(const QFont& font) { detailFont_ = font; }
    // These store only; draw() shows them.
    void setTitle(std::wstring_view text) { title_ = text; }
    // The main line: "title: text", or the text alone without a title.
    void setStatusText(std::wstring_view text);
    void setDetail(std::wstring_view text) { detail_ = text; }
    const std::wstring& mainText() const { return main_; }
    void moveBottomRightTo(int x, int y);
    void draw();

protected:
    void onResize(int cx, int cy) override;

private:
    std::wstring title_;
    std::wstring main_;
    std::wstring detail_;
    int topMargin_ = 0;
    QFont mainFont_;
    QFont detailFont_;
};
