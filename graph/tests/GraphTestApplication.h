#pragma once

#include <QApplication>

#include "ui/resources/GuiResources.h"

// The one application object of the graph tests (an inline function: one instance for all files),
// with the fonts the graphs measure their header lines with.
inline QApplication& graphTestApplication()
{
    static int argc = 1;
    static char name[] = "graph_tests";
    static char* argv[] = { name, nullptr };
    static QApplication app(argc, argv);
    static const bool fonts = [] {
        GuiResources::instance().createFonts();
        return true;
    }();
    (void)fonts;
    return app;
}
