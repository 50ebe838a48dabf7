#pragma once

// The labelled ticks of one axis and how they are laid out: values are walked from a first tick
// up and then down, each label placed where it does not collide with those already placed; when
// the labels do not fit, the step grows and the walk starts again.

#include <cstdint>
#include <string>
#include <vector>

#include "core/util/FileTime.h"

class TextMeasure;
class Transform;

struct TickLabel {
    std::wstring text;
    int labelPosition = 0; // left edge on a horizontal axis, top edge on a vertical one
    int tickPixel = 0;
    bool zero = false; // the value is 0: grids draw it solid
    bool operator==(const TickLabel&) const = default;
};

enum class TickLayoutKind { None = 0, Linear = 1, Log = 2, Orders = 3, Elapsed = 4, Date = 5 };

// How a linear layout rounds its step (the axis's label style).
enum class StepRule { Plain = 0, Phase = 1, PlainUpToOne = 3, Decibel = 4 };

class AxisTicks {
public:
    void layoutLinear(const TextMeasure& measure, int start, int end, double low, double high, StepRule rule);
    void layoutOrders(const TextMeasure& measure, int start, int end, double low, double high);
    void layoutLog(const TextMeasure& measure, int start, int end, double low, double high, const Transform& pixels);
    // Seconds; below a minute the plain numbers of the linear layout, which usedPlainNumbers tells.
    void layoutElapsed(const TextMeasure& measure, int start, int end, double low, double high);
    // Seconds after the base time.
    void layoutDate(const TextMeasure& measure, int start, int end, double low, double high, const FILETIME& base);

    const std::vector<TickLabel>& labels() const { return labels_; }
    size_t count() const { return labels_.size(); }
    bool usedPlainNumbers() const { return usedPlainNumbers_; }

    // Whether the list was made for these ends, this range and this kind; markStale forgets it.
    bool matches(int start, int end, double low, double high, TickLayoutKind kind) const;
    void markStale();

    // A forced label sticking out at the high-pixel end is moved inside [on].
    bool clampHighEdge = true;
    // Fewer than four labels are replaced by labels at the ends and at zero [off].
    bool edgeLabelsWhenSparse = false;

    struct DateStep {
        int64_t start = 0; // 100-ns time of the first tick
        int64_t step = 0; // 100-ns units
        int labelClass = 6;
    };
    static DateStep dateStep(int n, double low, double high, const FILETIME& base);
    static double elapsedStep(int n, double low, double high);

    void chooseLabelFormat(double low, double high, double step);
    std::wstring formatLabel(double x) const;

private:
    enum class Format { General, Fixed, Exponent };

    bool begin(const TextMeasure& measure, int start, int end, double low, double high);
    void reset();
    bool placeLabel(bool forced, bool loose);
    void addStartLabel(double low);
    void addEndLabel(double high);
    void removeOutside();
    int extentOf(const std::wstring& text) const;
    // The linear walk of the linear and elapsed layouts; false when the step does not fit.
    enum class Walk { Done, Failed, Degenerate, Repeat };
    Walk walkSteps(double low, double high, double step, StepRule rule, bool elapsed, int highClass, int stepClass);
    void appendEdgeLabels(double low, double high);

    std::vector<TickLabel> labels_;
    TickLayoutKind kind_ = TickLayoutKind::None;
    int start_ = 0;
    int end_ = 0;
    double low_ = 0.0;
    double high_ = 0.0;
    bool stale_ = true;
    const TextMeasure* measure_ = nullptr;
    bool horizontal_ = true;
    int gap_ = 5;
    int sampleHeight_ = 0;
    int leastSpacing_ = 1;
    double slope_ = 0.0;
    double intercept_ = 0.0;
    double previousStep_ = 0.0;

    TickLabel current_;
    TickLabel startSlot_;
    TickLabel endSlot_;
    int upwardBound_ = 0;
    int downwardBound_ = 0;
    bool walkingUp_ = true;

    Format format_ = Format::General;
    int decimals_ = 0;
    double exponentScale_ = 1.0;
    std::wstring exponentSuffix_;
    bool usedPlainNumbers_ = false;
};
