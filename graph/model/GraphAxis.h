#pragma once

// One numeric axis of a plotting area: turns raw values into display units and pixels, decides
// which range is shown (all data seen, the current data or the user's range), zooms and shifts
// it, and lays out its labelled ticks.

#include <cfloat>

#include "graph/model/AxisRanges.h"
#include "graph/model/AxisTicks.h"
#include "graph/model/Transform.h"

class TextMeasure;

enum class AxisScale { Linear = 0, Log = 1, Decibel = 2 };
enum class AxisRangeMode { Extent = 0, Data = 1, User = 2 };
// 0 plain numbers, 1 phase in degrees, 2 orders, 3 plain numbers not above 1, 4 decibel steps.
enum class AxisLabelStyle { Plain = 0, Phase = 1, Orders = 2, PlainUpToOne = 3, Decibel = 4 };

class GraphAxis {
public:
    GraphAxis();

    // These make the whole new full range the shown one.
    void setScale(AxisScale scale);
    void setRangeMode(AxisRangeMode mode);
    void setNiceRounding(bool on);
    void setRoundUserTop(bool on);
    void setIncludeZero(bool on);
    void setZoomable(bool on);
    void setPhase(bool on);
    void setReference(double reference);
    // dB shown below the top of logarithmic and decibel axes; 0 for none.
    void setDynamicRange(double decibels);
    // These keep the shown range where it was relative to the full range.
    void setUnitFactor(double factor);
    void setUnitOffset(double offset);
    void setRangeExpansion(double factor);
    void setPixelSpan(int start, int end);
    void setPixelOrigin(int origin);
    void setSubMode(AxisLabelStyle style) { labelStyle_ = style; }

    // An index axis of bands first..last, each band one unit wide.
    void setBandRange(double first, double last);
    void setDataRange(double low, double high);
    void resetDataExtent();
    void setUserRange(double low, double high);

    void zoomIn();
    void zoomInAt(double raw);
    void zoomOut();
    void zoomOutAt(double raw);
    void shiftUp();
    void shiftDown();
    void EnsureVisible(double raw);
    bool isDrawable() const;
    bool canShiftUp() const { return full_.high > shown_.high; }
    bool canShiftDown() const { return full_.low < shown_.low; }
    bool canZoomOut() const { return zoomable_ && (canShiftUp() || canShiftDown()); }

    void layoutTicks(const TextMeasure& measure);
    // True when the range was short enough for plain seconds.
    bool layoutElapsedTicks(const TextMeasure& measure);
    void layoutDateTicks(const TextMeasure& measure, const FILETIME& base);
    const AxisTicks& ticks() const { return ticks_; }
    AxisTicks& ticks() { return ticks_; }
    size_t tickCount() const { return ticks_.count(); }

    AxisScale scale() const { return scale_; }
    AxisRangeMode rangeMode() const { return rangeMode_; }
    AxisLabelStyle labelStyle() const { return labelStyle_; }
    bool phase() const { return phase_; }
    double unitFactor() const { return unitFactor_; }
    double unitOffset() const { return unitOffset_; }
    int pixelOrigin() const { return origin_; }
    int spanStart() const { return spanStart_; }
    int spanEnd() const { return spanEnd_; }
    // The pixel ends with the origin added.
    int pixelStart() const { return origin_ + spanStart_; }
    int pixelEnd() const { return origin_ + spanEnd_; }

    const ValueRange& dataRange() const { return data_; }
    const ValueRange& userRange() const { return user_; }
    // In display units (decibels on decibel axes).
    const ValueRange& fullRange() const { return full_; }
    const ValueRange& shownRange() const { return shown_; }

    // Raw value to display units.
    const Transform& scaleMapping() const { return *scaleMapping_; }
    // Raw value to pixel: what the plotting areas draw through.
    const Transform& pixels() const { return *rawPixels_; }

private:
    void rebuild();
    void rebuildShowingFull();
    ValueRange computeFullRange() const;
    void buildMappings();
    double displayOfRaw(double raw) const;

    AxisScale scale_ = AxisScale::Linear;
    AxisRangeMode rangeMode_ = AxisRangeMode::User;
    AxisLabelStyle labelStyle_ = AxisLabelStyle::Plain;
    bool niceRounding_ = true;
    bool roundUserTop_ = false;
    bool includeZero_ = true;
    bool zoomable_ = true;
    bool phase_ = false;
    double unitFactor_ = 1.0;
    double unitOffset_ = 0.0;
    double expansion_ = 1.0;
    double reference_ = 1.0;
    double dynamicRange_ = 0.0;
    int origin_ = 0;
    int spanStart_ = 0;
    int spanEnd_ = 1;

    ValueRange data_ { 0.0, 0.9 };
    ValueRange extent_ { DBL_MAX, -DBL_MAX };
    ValueRange user_ { 0.0, 0.9 };
    ValueRange full_ { 0.0, 0.9 };
    ValueRange shown_ { 0.0, 0.9 };

    // Every kind is kept by value and the axis points at the one in use, so that moving a plane
    // of a 3-D plot (a new origin per spectrum) allocates nothing.
    TransformLin unitMapping_;
    TransformLog decibelMapping_;
    TransformLog decibelScale_;
    TransformLin shownLin_;
    TransformLinPhase shownPhase_;
    TransformLog shownLog_;
    TransformLin rawLin_;
    TransformLinPhase rawPhase_;
    TransformLog rawLog_;
    const Transform* scaleMapping_ = &unitMapping_;
    const Transform* shownPixels_ = &shownLin_;
    const Transform* rawPixels_ = &rawLin_;
    AxisTicks ticks_;
};

// A raw value in the axis's display units; the no-value marker passes unchanged.
double toDisplay(const GraphAxis& axis, double raw);
