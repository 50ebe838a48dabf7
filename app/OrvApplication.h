#pragma once

#include <QApplication>

// The application object of the programs with screens: every key passes the keypad's routing
// (the filters of the main window, the dialogs and the entry fields) before any window sees it.
class OrvApplication : public QApplication {
public:
    OrvApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
