#pragma once

#include <QWidget>

#include <memory>

#include "ui/pictures/EmfImage.h"

// The picture of how the sensors sit around the shaft and which angles they measure, shown beside
// the sensor dialogs in the lower right corner of the page area. It takes no keys or clicks.
class SensorHelperWindow : public QWidget {
public:
    // Loads the picture from the program's picture folder; a missing one leaves a white box.
    SensorHelperWindow();

    // A hidden child of the main window over the 400 x 247 pixels at the page area's lower right.
    void create();
    bool hasPicture() const { return picture_.isLoaded(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EmfImage picture_;
};

// The picture shown beside the choice list of a sensor's position row; gone with the pointer.
std::unique_ptr<SensorHelperWindow> showSensorPositionPicture();

// The top of a window's normal position, in its parent's coordinates: where dialogs place themselves.
int windowTopOf(const QWidget& window);
