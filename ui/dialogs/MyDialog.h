#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/keys/KeyRouting.h"

class QEventLoop;

// The base of every popup dialog: a child of the main window, sized and filled by its kind, run by
// a local modal loop while the page and the other windows that take the focus are disabled. While
// it runs the soft keys show the dialog's keys (the keyboard binding set); the page's keys come
// back when it ends. Dialogs are objects on the caller's stack: construct, run, read, let go.
class MyDialog : public QWidget, public KeyFilter {
public:
    MyDialog();
    ~MyDialog() override;

    // Creates, initialises, shows and runs the dialog; 1 after Enter, 2 after Esc, or the code a
    // kind ended it with; 2 when there is no window to open it on.
    int runModal();
    // Ends the run with the code, only while it runs.
    void endIfRunning(int code);
    bool isRunning() const { return running_; }
    // The program is ending (a termination signal): every running dialog ends as after Esc, and
    // any dialog run from now on returns 2 at once, so no question waits for a user who is gone.
    static void endAllForProgramEnd();

    bool preTranslateKey(KeyMessage& key) override;

protected:
    // The kind makes its children, sets its soft keys, size and place. True gives the dialog the focus.
    virtual bool onInitDialog();
    virtual void onOk() { }
    virtual void onCancel() { }
    // Called whenever the dialog gets the focus: a kind moves it on to its entry field or list.
    virtual void setInitialFocus() { }

    void endModalLoop(int code);
    // The run was ended and its loop is about to return: keys no longer act.
    bool isEnding() const { return earlyEnd_.has_value(); }
    // The frame: 3-pixel red by default.
    void setFramePen(uint32_t colour, int width);

    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    static inline std::vector<MyDialog*> runningDialogs_;

    QEventLoop* loop_ = nullptr;
    bool running_ = false;
    // The end asked for first, also before the loop ran (while the dialog was initialised).
    std::optional<int> earlyEnd_;
    uint32_t backgroundColour_;
    uint32_t frameColour_;
    int frameWidth_ = 3;
};
