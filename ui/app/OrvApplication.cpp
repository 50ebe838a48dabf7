/*
 * Offers key presses and releases to routeKeyEvent first; when it returns true, Qt never delivers
 * the event, while everything else is dispatched normally.
 */
#include "ui/app/OrvApplication.h"

#include <QKeyEvent>

#include "ui/keys/KeyRouting.h"

OrvApplication::OrvApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool OrvApplication::notify(QObject* receiver, QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && keyrouting::routeKeyEvent(receiver, static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QApplication::notify(receiver, event);
}
