#pragma once

// The axes and grid under a plot's curves, alike in every graph kind: axis lines in the scheme's
// axis colour, tick labels in the axis font, then the grid lines over the plot.

class Canvas;
class SignalWindowDynamic;

// The pen, font and text colour of axis lines and tick labels.
void selectAxisStyle(Canvas& canvas);
// Every grid line with allLines, else only the zero lines.
void drawGrid(Canvas& canvas, const SignalWindowDynamic& plot, bool allLines);
void drawAxesAndGrid(Canvas& canvas, SignalWindowDynamic& plot, bool allGridLines);
// Every grid line when the grid is switched on in the global settings.
void drawAxesAndGrid(Canvas& canvas, SignalWindowDynamic& plot);
