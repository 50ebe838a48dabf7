/*
 * Draws a live picture of a running recording: the speed on top, a row of DC values below it and
 * one strip for each AC channel. onResize divides the widget's height among these areas, and
 * drawBuffer fills them from a LiveRecord taken from the buffer set. The lock on the set is held
 * until drawBuffer returns, so the samples are drawn under it as well. The strip titles and the DC
 * overload line are kept in members, so the accessors return the texts of the last drawing.
 */
#include "graph/CGraphRecActual.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/records/RecordBufferSet.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "graph/model/AxisRanges.h"
#include "graph/model/RecorderLive.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

// Both counts are forced into 1 to 4, because onResize and drawBuffer divide by them. acCount_ has
// to be declared before acPlots_ and titles_, which take their size from it.
CGraphRecActual::CGraphRecActual(k6200::RecordBufferSet* record, int acCount, int dcCount, QWidget* parent)
    : CWndDoubleBuffer(parent)
    , record_(record)
    , acCount_(std::clamp(acCount, 1, 4))
    , dcCount_(std::clamp(dcCount, 1, 4))
    , acPlots_(static_cast<size_t>(acCount_))
    , titles_(static_cast<size_t>(acCount_))
{
    for (SignalWindowProporcional& plot : acPlots_) {
        // The Y range is derived from each block in drawBuffer, and the X axis is to span exactly
        // the block's samples, without rounding.
        plot.yAxis.setRangeMode(AxisRangeMode::User);
        plot.xAxis.setNiceRounding(false);
    }
}

void CGraphRecActual::onResize(int cx, int cy)
{
    measure_.followScale();
    const int h = measure_.height(GraphFont::Bold);
    headerArea_.setRect(measure_, { 1, 0, cx - 1, 3 * h }, 1, false);
    dcArea_.setRect(measure_, { 1, 3 * h, cx - 1, 7 * h }, 1, false);
    // The header takes 3 text lines and the DC area 4; the strips share the rest. With h = 20, cy
    // = 500 and two channels each strip gets (500 - 140) / 2 = 180 pixels.
    const int stripHeight = (cy - 7 * h) / acCount_;
    for (int u = 0; u < acCount_; ++u) {
        const int top = 7 * h + u * stripHeight;
        // The last strip runs down to the widget's edge and so takes up the pixels the integer
        // division leaves over.
        const int bottom = u == acCount_ - 1 ? cy - 1 : top + stripHeight;
        // The title line above the plot.
        acPlots_[static_cast<size_t>(u)].SignalWindowDynamic::layout(measure_, { 1, top + h, cx - 1, bottom }, 1, true);
        acPlots_[static_cast<size_t>(u)].textRect = { 1, top, cx - 1, bottom };
    }
    redraw();
}

void CGraphRecActual::drawBuffer(QPainter& painter)
{
    const GuiResources& gui = GuiResources::instance();
    const ColourScheme& scheme = gui.scheme();
    painter.fillRect(rect(), toQColor(scheme[ColourScheme::Background]));
    QtGraphCanvas canvas(painter, measure_);
    canvas.setFont(GraphFont::Bold);
    // Declared outside the if so that the lock lasts through the drawing below; without a buffer
    // set it stays empty and record keeps its default values.
    std::unique_lock<k6200::RecordBufferSet> lock;
    LiveRecord record;
    if (record_) {
        lock = std::unique_lock(*record_);
        record = liveRecordOf(*record_);
    }
    const std::wstring noData = ErrorTexts.NoData.str();
    const std::wstring off = CommonTexts.Off.str();
    const std::wstring dcTitle = MenuSensorsTexts.Dc.str();
    const std::wstring acTitle = MenuSensorsTexts.Ac.str();

    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    headerArea_.drawTextLine(canvas, CommonTexts.Speed.str(), 0);
    if (!record.recording) {
        headerArea_.drawTextLine(canvas, noData, 1);
    } else if (record.speedValid) {
        headerArea_.drawTextLine(canvas,
            liveSpeedText(record, GlobalSettings::live().precisionGraph), 1);
    } else {
        headerArea_.drawTextLine(canvas, off, 1);
    }
    if (record.recording && record.highSpeed) {
        canvas.setTextColour(scheme[ColourScheme::TextWarning]);
        headerArea_.drawTextLineRight(canvas, ErrorTexts.HiSpeed.str(), 1);
    }

    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    dcArea_.drawTextLine(canvas, dcTitle, 0);
    dcOverload_.clear();
    if (!record.recording) {
        dcArea_.drawTextLine(canvas, noData, 1);
    } else {
        const int width = dcArea_.frameRect.width() / dcCount_;
        for (int i = 0; i < dcCount_; ++i) {
            const LiveDcChannel& dc = record.dc[static_cast<size_t>(i)];
            canvas.setTextColour(scheme.channel(i));
            const int x = dcArea_.frameRect.left + i * width;
            const int y = dcArea_.frameRect.top + dcArea_.lineHeight;
            canvas.text(x + 2, y, dcTitle + std::to_wstring(i + 1), TextAlign::Left | TextAlign::Top);
            canvas.text(
                x + 2, y + dcArea_.lineHeight, dc.valid ? dcValueText(dc) : off, TextAlign::Left | TextAlign::Top);
            canvas.text(x + 2, y + 2 * dcArea_.lineHeight, dc.valid ? unitText(&dc.unit) : std::wstring(),
                TextAlign::Left | TextAlign::Top);
        }
        dcOverload_ = dcOverloadLine(record, dcCount_);
        if (!dcOverload_.empty()) {
            canvas.setTextColour(scheme[ColourScheme::TextWarning]);
            dcArea_.drawTextLineRight(canvas, dcOverload_, 0);
        }
    }

    for (int u = 0; u < acCount_; ++u) {
        SignalWindowProporcional& plot = acPlots_[static_cast<size_t>(u)];
        const LiveAcChannel& ac = record.ac[static_cast<size_t>(u)];
        const uint32_t colour = scheme.channel(u);
        std::wstring& title = titles_[static_cast<size_t>(u)];
        title = acTitle + std::to_wstring(u + 1);
        canvas.setTextColour(colour);
        canvas.setFont(GraphFont::Bold);
        // A strip without a usable block shows its title and a note in place of the curve: "off"
        // while recording, "no data" otherwise. Its fault mark is skipped too.
        if (!record.recording || !ac.valid || ac.count <= 0) {
            plot.drawTextLine(canvas, title, 0);
            plot.drawTextInPlot(canvas, record.recording ? off : noData);
            continue;
        }
        // The strip is symmetric about zero: a block from -0.3 to 0.8 gives g = 0.8 and the range
        // -0.8 to 0.8, which niceRange then adjusts for the axis. The title shows g itself, not
        // the adjusted limit.
        const double g = std::max(std::fabs(ac.minimum), std::fabs(ac.maximum));
        ValueRange range { -g, g };
        niceRange(range);
        plot.xAxis.setUserRange(0, ac.count);
        plot.yAxis.setUserRange(range.low, range.high);
        canvas.setPen({ scheme[ColourScheme::Axes], 1, PenStyle::Solid });
        canvas.setFont(GraphFont::Axis);
        plot.drawYAxis(canvas, plot.plotRect);
        plot.selectPlotClip(canvas);
        plot.drawCurve(canvas, { colour, 1, PenStyle::Solid }, ac.samples, 0, ac.count - 1);
        plot.clearClip(canvas);
        title += L" (" + graphValueText(-g) + L";" + graphValueText(g) + L")" + unitText(&ac.unit);
        canvas.setFont(GraphFont::Bold);
        canvas.setTextColour(colour);
        plot.drawTextLine(canvas, title, 0);
        // There is one mark per strip, and the ICP error takes precedence when both flags are set.
        if (ac.icpError || ac.overload) {
            canvas.setTextColour(scheme[ColourScheme::TextWarning]);
            plot.drawTextLineRight(canvas,
                std::wstring(ac.icpError ? ErrorTexts.Icp.str() : ErrorTexts.Overload.str()) + L" "
                    + std::to_wstring(u + 1),
                0);
        }
    }
    canvas.flush();
}
