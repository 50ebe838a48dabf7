#pragma once

#include <QWidget>

// The drawing objects of the graphs' surfaces (level meters, zone discs, a pie chart, a text table,
// an arc arrow) in the colour scheme in use, on a sheet of the page's size. Apart from the screens
// because Qt's application header declares the X display type, whose name the status icons' base
// class shares.
class DrawingSheet : public QWidget {
public:
    DrawingSheet();

protected:
    void paintEvent(QPaintEvent* event) override;
};
