/*
 * Turns levels into colour indices and paints them as rows stacked from the plot's bottom, then
 * adds a vertical bar that explains the colours. The layout step must come first: it stores the
 * bar width that the painting reads, and the left margin reserves room for the bar and its labels.
 * Rows and bar share one decibel range, so the bar's axis is set again on each painting that
 * reaches it.
 */
#include "graph/model/SignalWindowFlat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "text/sections/GraphTexts.h"

SignalWindowFlat::SignalWindowFlat()
{
    xAxis.setRangeMode(AxisRangeMode::User);
    yAxis.setRangeMode(AxisRangeMode::User);
    colourAxis.setRangeMode(AxisRangeMode::User);
    colourAxis.setSubMode(AxisLabelStyle::Decibel);
}

int SignalWindowFlat::labelBand(const TextMeasure& measure)
{
    // A sample text stands in for the labels, so the reserved width does not change with the range
    // shown.
    return measure.width(GraphFont::Axis, L"+8888.8") + axisGap;
}

int SignalWindowFlat::leftMargin(const TextMeasure& measure) const
{
    return barWidth() + labelBand(measure) + SignalWindow::leftMargin(measure);
}

void SignalWindowFlat::layout(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes)
{
    SignalWindowDynamic::layout(measure, rect, lines, withAxes);
    // Taken after the base layout, from frameRect as it then stands; a frame 750 wide gives a bar
    // of 50.
    colourBarWidth = barWidth();
}

// Reference and range must be above 0. With a range of 80, a tenth of the reference is -20 dB, and
// -20 * 256 / 80 + 256 gives 192; the reference itself gives 256.
int SignalWindowFlat::colourIndex(double value, double reference, double range)
{
    // Written as a negation so that NaN is caught too, along with the zero and negative values
    // that have no logarithm.
    if (!(value > 0.0)) {
        return 0;
    }
    const double db = 20.0 * std::log10(value / reference);
    // The wide clamp keeps the conversion to int defined; it does not confine the index to the
    // colour range.
    return static_cast<int>(std::clamp(db * 256.0 / range + 256.0, -1e6, 1e6));
}

void SignalWindowFlat::drawSpectrogram(Canvas& canvas, std::span<const std::vector<double>> spectra, const double* yValues,
    double reference, double range, int start, int end, int barLengthLimit)
{
    CanvasStateGuard keep(canvas);
    // Element 0 of a spectrum is never painted.
    start = std::max(start, 1);
    const size_t count = spectra.size();
    // Without a spread of Y values, as with a single spectrum, there is no scale to place rows by,
    // and a row takes the plot's full height.
    const bool spread = count > 0 && yValues[0] != yValues[count - 1];
    int rowBottom = plotRect.bottom + 1;
    int rowTop = plotRect.top;
    for (size_t s = 0; s < count; ++s) {
        if (spread) {
            rowTop = yPixel(yValues[s]);
            // This spectrum's pixel row is already taken by an earlier one. Leaving rowBottom
            // alone lets the next visible row join on without a gap.
            if (rowTop >= rowBottom) {
                continue;
            }
        }
        // rowBottom was the previous row's top and now becomes this row's last pixel: with a plot
        // bottom of 300 and tops at 290 and 280, the rows cover 290 to 300 and 280 to 289.
        --rowBottom;
        if ((rowTop > plotRect.bottom && rowBottom > plotRect.bottom) || (rowTop < plotRect.top && rowBottom < plotRect.top)) {
            continue;
        }
        const std::vector<double>& values = spectra[s];
        const int last = std::min(end, static_cast<int>(values.size()) - 1);
        int cellLeft = plotRect.left;
        // A cell reaches from the end of the previous one up to x, so widely spaced points leave
        // no gaps. A point whose column is already covered is dropped.
        auto cell = [&](int x, double value) {
            if (x >= cellLeft) {
                drawColourCell(canvas, cellLeft, x, rowTop, rowBottom, colourIndex(value, reference, range));
                cellLeft = x + 1;
            }
        };
        // With more points than pixels, a column shows the highest of its values, so a narrow peak
        // is not lost.
        if (last - start > plotWidth()) {
            int column = xPixel(start);
            double peak = -DBL_MAX;
            for (int i = start; i <= last; ++i) {
                const int x = xPixel(i);
                if (x > column) {
                    cell(column, peak);
                    column = x;
                    peak = -DBL_MAX;
                }
                peak = std::max(peak, values[static_cast<size_t>(i)]);
            }
            // The loop paints a column when the next begins, so the last one is still pending
            // here.
            cell(column, peak);
        } else {
            for (int i = start; i <= last; ++i) {
                cell(xPixel(i), values[static_cast<size_t>(i)]);
            }
        }
        rowBottom = rowTop;
    }

    const int length = std::min(plotRect.bottom - plotRect.top - 10, barLengthLimit);
    if (length <= 0) {
        return;
    }
    const int barLeft = frameRect.left + labelBand(canvas.measure());
    const int barTop = (plotRect.top + plotRect.bottom) / 2 - length / 2;
    const PixelRect bar { barLeft, barTop, barLeft + colourBarWidth, barTop + length };
    // The bar lies left of the plot, where a clip to the plot would hide it.
    canvas.clearClip();
    for (int k = 0; k < length; ++k) {
        // Colours fall from 256 at the top: for a length of 128 the last row gets 256 - 254 = 2.
        drawColourCell(canvas, bar.left, bar.right - 1, barTop + k, barTop + k, 256 - 256 * k / length);
    }
    // Pixel span and range must be in place before the ticks are laid out. The top row stands for
    // 0 dB, the bottom one for -range.
    colourAxis.setPixelSpan(bar.bottom - 1, bar.top);
    colourAxis.setUserRange(-range, 0.0);
    colourAxis.layoutTicks(canvas.measure());
    drawYAxisAt(canvas, colourAxis, bar.left);
    canvas.setFont(GraphFont::Axis);
    canvas.text((bar.left + bar.right) / 2, bar.bottom, GraphTexts.DecibelScale, TextAlign::HCentre | TextAlign::Top);
    canvas.setPen(style.axis);
    // No brush, so the frame leaves the colours inside it visible.
    canvas.setBrush(DrawBrush::none());
    canvas.rectangle(bar);
}
