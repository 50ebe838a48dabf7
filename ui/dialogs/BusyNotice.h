#pragma once

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/windows/WindowBases.h"

// A bar filled to a percentage with a text over it: the progress of notices and long jobs.
class ProgresBar : public CWndDoubleBuffer {
public:
    void create(QWidget* parent, const QRect& rect, uint32_t fillColour);
    // The filled width is percent x width / 100; the text replaces the old one; drawn at once.
    void setPosition(int percent, std::wstring_view text) { setFraction(percent, 100, text); }
    // The filled width is part x width / whole (part within 0 and whole; nothing for a whole below 1).
    void setFraction(int part, int whole, std::wstring_view text);
    int filledWidth() const { return filled_; }
    const std::wstring& text() const { return text_; }

protected:
    void onResize(int cx, int cy) override;
    void drawBuffer(QPainter& painter) override;

private:
    std::wstring text_;
    int filled_ = 0;
    uint32_t fill_ = 0;
};

// The small framed notice over the main window while the program works, optionally with a bar.
class CNotifyWnd : public CWndDoubleBuffer {
public:
    // inCorner: at the bottom-right of the page area, else centred on the main window.
    CNotifyWnd(std::wstring_view text, bool inCorner, bool withProgress);

    void setPercent(int percent);
    void setDetail(std::wstring_view text);
    ProgresBar* progressBar() { return bar_; }
    const std::wstring& detail() const { return detail_; }

protected:
    void onResize(int cx, int cy) override;
    void drawBuffer(QPainter& painter) override;

private:
    std::wstring text_;
    std::wstring detail_;
    ProgresBar* bar_ = nullptr;
};

// The notice that work on the user-interface thread puts on the stack: it disables the main window,
// shows the notice, advances the bar by steps, and at its end gives the window back, with the focus
// where it was, and throws away the keys and clicks that arrived meanwhile.
class BusyNotice {
public:
    BusyNotice(std::wstring_view text, bool inCorner = false, bool withProgress = false, int first = 0, int last = 0);
    ~BusyNotice();
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

    // An empty text shows no notice but still keeps the user away.
    void show(std::wstring_view text, bool inCorner, bool withProgress, int first, int last);
    void setPercent(int percent);
    // One step of (last - first); every (last - first) / 100 steps the bar moves by one percent.
    void step();
    void close();

    CNotifyWnd* window() { return window_; }
    int percent() const { return percent_; }

private:
    bool active_ = false;
    QPointer<CNotifyWnd> window_;
    // Disabling the main window takes the focus from its widget; it gets it back at the end.
    QPointer<QWidget> focusBefore_;
    bool mainWasEnabled_ = true;
    int stepCounter_ = 0;
    int stepsPerPercent_ = 0;
    int percent_ = 0;
};

// The notice for half a second, so the user sees what the page is about to do.
void showBusyPause(std::wstring_view text);
