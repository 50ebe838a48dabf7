/*
 * Shows a fixed-size picture of the sensor angles in a corner of the main window. The constructor
 * loads the drawing, create() attaches and places the widget still hidden, and
 * showSensorPositionPicture() runs both before showing it. The caller owns the result, so dropping
 * the pointer removes the picture.
 */
#include "ui/windows/SensorHelperWindow.h"

#include <QPainter>

#include "core/files/PathText.h"
#include "core/paths/PathTable.h"
#include "platform/FsPath.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/MainWindow.h"

SensorHelperWindow::SensorHelperWindow()
{
    picture_.load(
        platform::fsPath(k6200::pathJoin(k6200::PathTable::current().programPictureFolder, L"SensorAngles.svg")));
}

void SensorHelperWindow::create()
{
    const PixelRect& area = GuiResources::instance().layout().pageArea;
    constexpr int width = 400;
    constexpr int height = 247;
    setParent(mainWindow());
    // With right 800 and bottom 600 the top left corner lands at 400, 353.
    setGeometry(area.right - width, area.bottom - height, width, height);
    setEnabled(false);
    hide();
    raise();
}

void SensorHelperWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const GuiResources& resources = GuiResources::instance();
    painter.setPen(QPen(toQColor(resources.colour(FixedColour::Black)), 1));
    painter.setBrush(toQColor(resources.colour(FixedColour::White)));
    // A one-pixel pen draws one pixel past the rectangle's width and height; without the -1 the
    // right and bottom border would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    picture_.play(painter, rect().adjusted(1, 1, -2, -2));
}

std::unique_ptr<SensorHelperWindow> showSensorPositionPicture()
{
    auto picture = std::make_unique<SensorHelperWindow>();
    picture->create();
    picture->show();
    return picture;
}

int windowTopOf(const QWidget& window)
{
    // Qt keeps a normal geometry only for top-level windows; a child's is empty.
    return window.isWindow() ? window.normalGeometry().top() : window.geometry().top();
}
