#pragma once

#include <QWidget>

#include <array>

#include "ui/windows/MyStaticDisplay.h"

// The hint panel of the ISO machine group choice: the four groups with their descriptions, in the
// bottom-right corner of the page area. It takes neither focus nor clicks.
class HelperWindow : public QWidget {
public:
    // Builds and shows the panel over the main window.
    void create();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<MyStaticDisplay, 4> labels_;
    std::array<MyStaticDisplay, 4> descriptions_;
};
