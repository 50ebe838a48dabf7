/*
 * Translates between Qt keys and virtual keys and decides which widget gets a key. postKey()
 * queues key events for the current target. routeKeyEvent() examines an event before its delivery:
 * it records the key state, redirects to the top modal dialog and offers the key to the KeyFilter
 * widgets from the target up through its parents. The key state, the modal stack and the event
 * being redelivered are plain statics, so calls belong on the GUI thread.
 */
#include "ui/keys/KeyRouting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <array>
#include <bitset>
#include <vector>

#include "ui/model/VirtualKeys.h"

namespace {

struct KeyPair {
    int qtKey;
    uint32_t virtualKey;
};

// Searched from the top in both directions, so order matters where a virtual key appears twice:
// vk::Tab becomes Qt::Key_Tab, not Qt::Key_Backtab, and vk::Return becomes Qt::Key_Return.
constexpr std::array<KeyPair, 17> namedKeys = { {
    { Qt::Key_Backspace, vk::Back },
    { Qt::Key_Tab, vk::Tab },
    { Qt::Key_Backtab, vk::Tab },
    { Qt::Key_Return, vk::Return },
    { Qt::Key_Enter, vk::Return },
    { Qt::Key_Escape, vk::Escape },
    { Qt::Key_Space, vk::Space },
    { Qt::Key_Left, vk::Left },
    { Qt::Key_Up, vk::Up },
    { Qt::Key_Right, vk::Right },
    { Qt::Key_Down, vk::Down },
    { Qt::Key_Delete, vk::Delete },
    { Qt::Key_Shift, 0x10 },
    { Qt::Key_Control, 0x11 },
    { Qt::Key_Alt, 0x12 },
    { Qt::Key_Home, 0x24 },
    { Qt::Key_End, 0x23 },
} };

std::bitset<256> keysDown;
// A key changed by a filter is delivered on its own; it must not pass the filters again.
const QKeyEvent* deliveredChange = nullptr;
std::vector<QPointer<QWidget>> modalStack;

// The ancestor itself counts as inside. parentWidget() also crosses window borders, so a dialog
// opened as a child of the modal one counts too.
bool isInside(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

bool KeyMessage::isRepeat() const
{
    return (flags & vk::repeatFlag) != 0;
}

namespace keyrouting {

// F5 lies 4 above Qt::Key_F1 and becomes vk::F1 + 4. Digits and letters pass unchanged, because
// Qt's codes for them are the ASCII ones. 0 means no virtual key, and routeKeyEvent() leaves such
// a key alone.
uint32_t virtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return vk::F1 + static_cast<uint32_t>(key - Qt::Key_F1);
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return static_cast<uint32_t>(key);
    }
    for (const KeyPair& pair : namedKeys) {
        if (pair.qtKey == key) {
            return pair.virtualKey;
        }
    }
    return 0;
}

int qtKeyOf(uint32_t virtualKey)
{
    if (virtualKey >= vk::F1 && virtualKey <= vk::F1 + 23) {
        return Qt::Key_F1 + static_cast<int>(virtualKey - vk::F1);
    }
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
        return static_cast<int>(virtualKey);
    }
    for (const KeyPair& pair : namedKeys) {
        if (pair.virtualKey == virtualKey) {
            return pair.qtKey;
        }
    }
    return Qt::Key_unknown;
}

bool isKeyDown(uint32_t virtualKey)
{
    return virtualKey < keysDown.size() && keysDown.test(virtualKey);
}

void pushModal(QWidget* dialog)
{
    modalStack.emplace_back(dialog);
}

void popModal(QWidget* dialog)
{
    // Removes the dialog wherever it stands in the stack, so dialogs may close in any order, and
    // drops entries whose widget is gone.
    std::erase_if(modalStack, [dialog](const QPointer<QWidget>& w) { return w.isNull() || w == dialog; });
}

QWidget* modalDialog()
{
    while (!modalStack.empty() && modalStack.back().isNull()) {
        modalStack.pop_back();
    }
    return modalStack.empty() ? nullptr : modalStack.back().data();
}

bool isEditControl(const QObject* window)
{
    return qobject_cast<const QLineEdit*>(window) != nullptr || qobject_cast<const QPlainTextEdit*>(window) != nullptr;
}

QWidget* keyTarget()
{
    if (QWidget* focus = QApplication::focusWidget()) {
        return focus;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// The event is posted, not sent: it is handled later from the event loop, by the target chosen
// now, and Qt deletes it. Without a target the key is dropped.
void postKey(uint32_t virtualKey, bool down, uint32_t flags)
{
    if (QWidget* target = keyTarget()) {
        QCoreApplication::postEvent(target,
            new QKeyEvent(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKeyOf(virtualKey), Qt::NoModifier,
                QString(), (flags & vk::repeatFlag) != 0));
    }
}

// True ends the event here; false lets it go on to the receiver unchanged.
bool routeKeyEvent(QObject* receiver, QKeyEvent* event)
{
    QWidget* target = qobject_cast<QWidget*>(receiver);
    if (target == nullptr || event == deliveredChange) {
        return false;
    }
    const bool down = event->type() == QEvent::KeyPress;
    const uint32_t virtualKey = virtualKeyOf(*event);
    if (event->isAutoRepeat() && !down) {
        return true; // the toolkit's repeats come in pairs; a held key sends only key-downs
    }
    if (virtualKey == 0) {
        return false;
    }
    if (!target->window()->isEnabled()) {
        return true; // a window kept away from the user (a busy notice) drops the keys
    }
    // Noted before redirection and filters, so isKeyDown() tells of the key that came in even when
    // a filter swallows or changes it.
    if (!event->isAutoRepeat() && virtualKey < keysDown.size()) {
        keysDown.set(virtualKey, down);
    }
    if (QWidget* dialog = modalDialog(); dialog != nullptr && !isInside(target, dialog)) {
        target = dialog;
    }
    KeyMessage key { virtualKey, event->isAutoRepeat() ? vk::repeatFlag : 0, down, target };
    // A filter may rewrite the virtual key, and those further up then see the new one.
    for (QWidget* w = target; w != nullptr; w = w->parentWidget()) {
        if (auto* filter = dynamic_cast<KeyFilter*>(w); filter != nullptr && filter->preTranslateKey(key)) {
            return true;
        }
    }
    if (target != receiver || key.virtualKey != virtualKey) {
        // The event's text belongs to the original key, so a changed key goes out without it.
        const QString text = key.virtualKey == virtualKey ? event->text() : QString();
        QKeyEvent changed(event->type(), qtKeyOf(key.virtualKey), event->modifiers(), text, event->isAutoRepeat());
        // sendEvent() runs the handlers at once and they may route another changed key, so the
        // previous pointer is put back afterwards.
        const QKeyEvent* outer = deliveredChange;
        deliveredChange = &changed;
        QCoreApplication::sendEvent(target, &changed);
        deliveredChange = outer;
        return true;
    }
    return false;
}

} // namespace keyrouting
