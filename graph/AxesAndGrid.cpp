/*
 * Draws a plot's axes and then its grid, with the plot itself supplying the lines and plotRect the
 * area. The pen, font and text colour are set on the canvas first, since the axis calls are passed
 * none of them; drawGrid on its own selects no style.
 */
#include "graph/AxesAndGrid.h"

#include "core/settings/GlobalSettings.h"
#include "graph/model/SignalWindowDynamic.h"
#include "ui/resources/GuiResources.h"

void selectAxisStyle(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setPen({ scheme[ColourScheme::Axes], 1, PenStyle::Solid });
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
}

void drawGrid(Canvas& canvas, const SignalWindowDynamic& plot, bool allLines)
{
    plot.drawXGrid(canvas, plot.plotRect, allLines);
    plot.drawYGrid(canvas, plot.plotRect, allLines);
}

void drawAxesAndGrid(Canvas& canvas, SignalWindowDynamic& plot, bool allGridLines)
{
    selectAxisStyle(canvas);
    plot.drawXAxis(canvas, plot.plotRect);
    plot.drawYAxis(canvas, plot.plotRect);
    drawGrid(canvas, plot, allGridLines);
}

void drawAxesAndGrid(Canvas& canvas, SignalWindowDynamic& plot)
{
    drawAxesAndGrid(canvas, plot, GlobalSettings::live().graphGrid);
}
