#pragma once

#include <QApplication>

// The one application object of the graph tests (an inline function: one instance for all files).
inline QApplication& graphTestApplication()
{
    static int argc = 1;
    static char name[] = "graph_tests";
    static char* argv[] = { name, nullptr };
    static QApplication app(argc, argv);
    return app;
}
