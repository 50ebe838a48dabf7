#pragma once

#include <QEvent>

#include <cstdint>

#include "platform/MessageTarget.h"

// A private message posted to a window, from its own thread or any other.
class PostedMessage : public QEvent {
public:
    PostedMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    static QEvent::Type eventType();

    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// A window that takes posted messages: postMessage queues them from any thread, and the window's
// event handler hands them to onMessage on the user-interface thread.
class MessageReceiver : public platform::MessageTarget {
public:
    explicit MessageReceiver(QObject* self)
        : self_(self)
    {
    }
    void postMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

protected:
    // For the window's event(): true when the event was a posted message and has been handled.
    bool dispatchPosted(QEvent* event);
    virtual void onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

private:
    QObject* self_;
};
