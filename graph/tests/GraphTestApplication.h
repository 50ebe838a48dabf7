#pragma once

#include <QApplication>

#include "ui/resources/GuiResources.h"

// The one application object of the graph tests (an inline function: one instance for all files),
// with the fonts the graphs measure their header lines with. Offscreen unless a platform is named:
// the tests run without a display.
inline QApplication& graphTestApplication()
{
    static const bool offscreen = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return true;
    }();
    (void)offscreen;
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
