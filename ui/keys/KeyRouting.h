#pragma once

#include <cstdint>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

// One key message on the keypad path: a key-down (marked when it is an auto-repeat) or a key-up,
// for the window that has the keyboard focus. Filters may change the key on its way.
struct KeyMessage {
    uint32_t virtualKey = 0;
    uint32_t flags = 0; // vk::repeatFlag on auto-repeats
    bool down = true;
    QWidget* target = nullptr;

    bool isRepeat() const;
};

// A window that looks at the keys for itself and its children before they arrive, as the main
// window, the dialogs and the entry fields do. The keys of a window pass its own filter first,
// then those of its parents.
class KeyFilter {
public:
    virtual ~KeyFilter() = default;
    // True when the key is taken (handled or swallowed); false lets it go on.
    virtual bool preTranslateKey(KeyMessage& key) = 0;
};

namespace keyrouting {

// Routes a key event of the toolkit through the filters; true when it is taken. While a modal
// dialog runs, keys for windows outside it go to the dialog.
bool routeKeyEvent(QObject* receiver, QKeyEvent* event);

// A dialog's modal run: its keys go to it and its children only.
void pushModal(QWidget* dialog);
void popModal(QWidget* dialog);
QWidget* modalDialog();

// Whether the key is held down now.
bool isKeyDown(uint32_t virtualKey);

uint32_t virtualKeyOf(const QKeyEvent& event);
int qtKeyOf(uint32_t virtualKey);

// The window keys go to now: the focus window, else the active window.
QWidget* keyTarget();
// Posts a key message as a touched soft key does, so that it takes the keypad's path.
void postKey(uint32_t virtualKey, bool down, uint32_t flags);

bool isEditControl(const QObject* window);

} // namespace keyrouting
