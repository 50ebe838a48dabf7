#include "app/OrvApplication.h"

#include <QKeyEvent>

#include <clocale>

#include "ui/keys/KeyRouting.h"

OrvApplication::OrvApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // Qt takes the user's locale for everything; numbers in files, settings and entry fields are
    // read and written with a decimal point whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");
}

bool OrvApplication::notify(QObject* receiver, QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && keyrouting::routeKeyEvent(receiver, static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QApplication::notify(receiver, event);
}
