/*
 * Wraps a message number and two parameters in a custom Qt event, which dispatchPosted unwraps
 * again for onMessage.
 */
#include "ui/windows/PostedMessage.h"

#include <QCoreApplication>

PostedMessage::PostedMessage(uint32_t message_, uintptr_t wParam_, intptr_t lParam_)
    : QEvent(eventType())
    , message(message_)
    , wParam(wParam_)
    , lParam(lParam_)
{
}

QEvent::Type PostedMessage::eventType()
{
    // Registered once, so the constructor and dispatchPosted use the same type number.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void MessageReceiver::postMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // The event queue takes ownership of the event and deletes it after delivery.
    QCoreApplication::postEvent(self_, new PostedMessage(message, wParam, lParam));
}

bool MessageReceiver::dispatchPosted(QEvent* event)
{
    if (event->type() != PostedMessage::eventType()) {
        return false;
    }
    const auto* posted = static_cast<PostedMessage*>(event);
    onMessage(posted->message, posted->wParam, posted->lParam);
    return true;
}
