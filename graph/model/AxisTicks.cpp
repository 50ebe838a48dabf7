/*
 * Chooses which tick labels an axis shows and where they stand, for linear, order, logarithmic,
 * elapsed and date axes. Each layout calls begin() to store the inputs, then fills current_ label
 * by label and hands it to placeLabel(), which tracks the free pixels in both directions. Except
 * for orders, a label that does not fit fails the whole try, and a coarser step is tried. Labels
 * sticking out at an end wait in startSlot_ and endSlot_ for addStartLabel() and addEndLabel().
 */
#include "graph/model/AxisTicks.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>


#include "core/util/Printf.h"
#include "graph/model/AxisRanges.h"
#include "graph/model/TextMeasure.h"
#include "graph/model/Transform.h"
#include "text/format/DateText.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/NumberText.h"

namespace {

// FILETIME counts in units of 100 nanoseconds.
constexpr int64_t ticksPerSecond = 10000000;

int truncatedPixel(double p)
{
    return static_cast<int>(std::clamp(p, -2e9, 2e9));
}

// Unit class of an elapsed time: below a second, a minute, an hour, and above.
int elapsedClass(double seconds)
{
    if (seconds < 1.0) {
        return 0;
    }
    if (seconds < 60.0) {
        return 1;
    }
    return seconds < 3600.0 ? 2 : 3;
}

// The steps of one row are base times each multiplier, in seconds. Unused multipliers are zero,
// and dateStep() passes over them. unitSeconds is the unit to which the first tick is rounded
// down.
struct DateCandidate {
    double base;
    std::array<double, 4> multipliers;
    int labelClass;
    int64_t unitSeconds;
};

constexpr int64_t minute = 60;
constexpr int64_t hour = 3600;
constexpr int64_t day = 86400;

// Tried in this order; the first that covers the wanted step wins. The steps of two weeks to ten
// weeks stand in ascending order between the week and the half-year.
constexpr std::array<DateCandidate, 18> dateCandidates = { {
    { 0.001, { 1, 2, 5 }, 0, 1 },
    { 0.01, { 1, 2, 5 }, 0, 1 },
    { 0.1, { 1, 2, 5 }, 0, 1 },
    { 1, { 1, 2, 5 }, 1, minute },
    { 10, { 1, 2, 3 }, 1, minute },
    { 60, { 1, 2, 5 }, 2, hour },
    { 600, { 1, 2, 3 }, 2, hour },
    { 3600, { 1, 2, 6, 12 }, 2, day },
    { 86400, { 1 }, 4, day },
    { 604800, { 1, 2, 3 }, 4, day },
    { 1209600, { 1 }, 4, day },
    { 2678400, { 1 }, 5, day },
    { 5270400, { 1 }, 5, day },
    { 6134400, { 1 }, 4, day },
    { 15811200, { 1 }, 5, day },
    { 31536000, { 1, 2, 5 }, 6, day },
    { 315360000, { 1, 2, 5 }, 6, day },
} };

} // namespace

// Tells whether the present labels still serve. The text measure, step rule, date base and
// transform are not compared, so a change in one of them needs markStale(); begin() clears that
// mark.
bool AxisTicks::matches(int start, int end, double low, double high, TickLayoutKind kind) const
{
    return !stale_ && start == start_ && end == end_ && low == low_ && high == high_ && kind == kind_;
}

void AxisTicks::markStale()
{
    stale_ = true;
}

// The text's size along the axis. It reads measure_, so begin() must have returned true before.
int AxisTicks::extentOf(const std::wstring& text) const
{
    const TextSize size = measure_->extent(GraphFont::Axis, text);
    return horizontal_ ? size.width : size.height;
}

// Returns false with no labels for an axis without length, a reversed range or a NaN end. The
// inputs are stored even then, so matches() recognises the empty layout too.
bool AxisTicks::begin(const TextMeasure& measure, int start, int end, double low, double high)
{
    labels_.clear();
    start_ = start;
    end_ = end;
    low_ = low;
    high_ = high;
    stale_ = false;
    if (start == end || !(low <= high)) {
        return false;
    }
    measure_ = &measure;
    // A vertical axis starts at the bottom, so its start pixel is the larger one.
    horizontal_ = start < end;
    gap_ = horizontal_ ? 5 : 0;
    const TextSize sample = measure.extent(GraphFont::Axis, L"88888");
    sampleHeight_ = sample.height;
    // At least 1, because the layouts divide by it.
    leastSpacing_ = std::max(1, horizontal_ ? sample.width : sample.height * 3 / 2);
    // Pixels 100..500 over values 0..10 give slope 40 and intercept 100, so 2.5 lands on 200. On a
    // vertical axis the slope is negative.
    slope_ = high > low ? (end - start) / (high - low) : 0.0;
    intercept_ = start - low * slope_;
    previousStep_ = 0.0;
    reset();
    return true;
}

// Frees the whole axis for both walks before a new try. previousStep_ stays as it is, since
// walkSteps() compares steps across tries.
void AxisTicks::reset()
{
    labels_.clear();
    startSlot_ = {};
    endSlot_ = {};
    upwardBound_ = start_;
    downwardBound_ = end_;
    walkingUp_ = true;
}

// Places current_ if it fits. True means placed, held for an end, or tick off the axis; false
// means it meets a placed label or its end slot is taken. `forced` moves a label that sticks out
// back inside instead of holding it; `loose`, for horizontal axes alone, lets it stick out at the
// low end.
bool AxisTicks::placeLabel(bool forced, bool loose)
{
    loose = loose && horizontal_;
    const int w = extentOf(current_.text);
    const int pmin = std::min(start_, end_);
    const int pmax = std::max(start_, end_);
    int lo;
    int hi;
    // lo and hi bound the pixels still free in the walking direction. Walking up a vertical axis
    // means falling pixels, so there the moving bound is the high one.
    if (walkingUp_) {
        lo = horizontal_ ? upwardBound_ : pmin;
        hi = horizontal_ ? pmax : upwardBound_;
    } else {
        lo = horizontal_ ? pmin : downwardBound_;
        hi = horizontal_ ? downwardBound_ : pmax;
    }
    if (current_.tickPixel < pmin || current_.tickPixel > pmax) {
        return true;
    }
    int position = current_.tickPixel - w / 2;
    auto hold = [this](TickLabel& slot) {
        if (!slot.text.empty()) {
            return false;
        }
        slot = current_;
        return true;
    };
    // On a horizontal axis from pixel 100, a label 30 wide at tick 105 would begin at 90. Unforced
    // it goes to startSlot_; forced it begins at 100. On a vertical axis the small pixels are the
    // end, so the slots swap.
    if (!loose && position < pmin) {
        if (!forced) {
            return hold(horizontal_ ? startSlot_ : endSlot_);
        }
        position = pmin;
    }
    if (position + w > pmax) {
        if (!forced) {
            return hold(horizontal_ ? endSlot_ : startSlot_);
        }
        // Without clampHighEdge a forced label stays where it sticks out, and the test against hi
        // below is skipped as well.
        if (clampHighEdge) {
            position = pmax - w;
        }
    }
    if (!loose && position < lo) {
        return false;
    }
    if (clampHighEdge && position + w > hi) {
        return false;
    }
    const int labelEnd = position + w;
    // Each placed label moves the bound of its own walk and, where needed, the other one, so that
    // the walk down begins beneath the labels of the walk up.
    if (walkingUp_) {
        if (horizontal_) {
            upwardBound_ = labelEnd + gap_;
            downwardBound_ = std::min(downwardBound_, position - gap_);
        } else {
            upwardBound_ = position - gap_;
            downwardBound_ = std::max(downwardBound_, labelEnd + gap_);
        }
    } else if (horizontal_) {
        downwardBound_ = position - gap_;
        upwardBound_ = std::max(upwardBound_, labelEnd + gap_);
    } else {
        downwardBound_ = labelEnd + gap_;
        upwardBound_ = std::min(upwardBound_, position - gap_);
    }
    current_.labelPosition = position;
    labels_.push_back(current_);
    return true;
}

// Runs after the walks and counts as walking down, so the label must fit before the lowest one
// placed; if it does not, it is dropped. With nothing held, a vertical axis gets its low value as
// a label and a horizontal one gets none.
void AxisTicks::addStartLabel(double low)
{
    walkingUp_ = false;
    if (!startSlot_.text.empty()) {
        // Forced inside like the end label, not left sticking out of the plot into the Y labels.
        current_ = startSlot_;
        placeLabel(true, false);
    } else if (!horizontal_) {
        current_ = { formatLabel(low), 0, start_, low == 0.0 };
        placeLabel(true, false);
    }
}

void AxisTicks::addEndLabel(double high)
{
    walkingUp_ = true;
    if (!endSlot_.text.empty()) {
        current_ = endSlot_;
        placeLabel(true, false);
    } else if (!horizontal_) {
        current_ = { formatLabel(high), 0, end_, high == 0.0 };
        placeLabel(true, false);
    }
}

void AxisTicks::removeOutside()
{
    const int pmin = std::min(start_, end_);
    const int pmax = std::max(start_, end_);
    std::erase_if(labels_, [&](const TickLabel& l) { return l.tickPixel < pmin || l.tickPixel > pmax; });
}

// The step sets the decimals: a step of 2.5 gives one. Without a positive step there is nothing to
// derive them from, and the general format serves.
void AxisTicks::chooseLabelFormat(double low, double high, double step)
{
    if (step <= 0.0) {
        format_ = Format::General;
        return;
    }
    const double m = std::max(std::fabs(low), std::fabs(high));
    if (m >= 0.001 && m <= 1e8) {
        format_ = Format::Fixed;
        decimals_ = decimalsFor(step, 7);
        return;
    }
    format_ = Format::Exponent;
    int e = static_cast<int>(std::floor(std::log10(m)));
    // The exponent is rounded down to a multiple of 3. For 0.00002 it goes from -5 to -6, so the
    // label reads 20e-06; for 2e10 it goes from 10 to 9, giving 20e+09.
    e = e >= 0 ? e / 3 * 3 : -((-e + 2) / 3 * 3);
    exponentScale_ = std::pow(10.0, -e);
    exponentSuffix_ = printfText(L"e%+03d", e);
    decimals_ = decimalsFor(step * exponentScale_, 2);
}

std::wstring AxisTicks::formatLabel(double x) const
{
    switch (format_) {
    case Format::Fixed:
        return printfText(L"%.*f", decimals_, x);
    case Format::Exponent:
        return x == 0.0 ? std::wstring(L"0") : printfText(L"%.*f%s", decimals_, x * exponentScale_, exponentSuffix_);
    case Format::General:
        break;
    }
    return numberText(x, 3, true, false, false);
}

// Labels the multiples of `step` in low..high, first upward, then downward. Failed and Repeat ask
// the caller for fewer labels; Degenerate means that no step will do.
AxisTicks::Walk AxisTicks::walkSteps(
    double low, double high, double step, StepRule rule, bool elapsed, int highClass, int stepClass)
{
    // A step too small to change high or low in a double would not move the value on: 1e16 + 1 is
    // 1e16 again.
    if (!(step > 0.0) || high + step == high || low - step == low) {
        return Walk::Degenerate;
    }
    // Rounding gives several label counts the same step, which would only fail again.
    if (step == previousStep_) {
        return Walk::Repeat;
    }
    previousStep_ = step;
    chooseLabelFormat(low, high, step);
    // Starting from zero when it is in range gives it the first claim on space. Otherwise the
    // first multiple inside is taken: low 3 with step 2.5 starts at 5. The loop after it mends a
    // product rounded to just under low.
    double first = low <= 0.0 && 0.0 <= high ? 0.0 : std::ceil(low / step) * step;
    while (first < low) {
        first += step;
    }
    auto place = [&](double value) {
        const std::wstring text = elapsed ? axisSecondsText(value, highClass, stepClass) : formatLabel(value);
        current_ = { text, 0, truncatedPixel(slope_ * value + intercept_), value == 0.0 };
        return placeLabel(false, false);
    };
    walkingUp_ = true;
    for (int k = 0;; ++k) {
        // Multiplying instead of adding up keeps rounding errors from growing along the axis.
        const double value = first + k * step;
        if (value > high || (rule == StepRule::PlainUpToOne && value > 1.0)) {
            break;
        }
        if (!place(value)) {
            return Walk::Failed;
        }
    }
    walkingUp_ = false;
    // Starts at 1, because the walk up has already placed `first`.
    for (int k = 1;; ++k) {
        const double value = first - k * step;
        if (value < low) {
            break;
        }
        if (!place(value)) {
            return Walk::Failed;
        }
    }
    return Walk::Done;
}

// Replaces the labels with low, high and a zero strictly between them, centred on their ticks
// without a test for overlap.
void AxisTicks::appendEdgeLabels(double low, double high)
{
    labels_.clear();
    chooseLabelFormat(low, high, std::min(std::fabs(low), std::fabs(high)));
    auto append = [this](double value, int pixel) {
        const std::wstring text = formatLabel(value);
        labels_.push_back({ text, pixel - extentOf(text) / 2, pixel, value == 0.0 });
    };
    append(low, start_);
    if (low < 0.0 && 0.0 < high) {
        // intercept_ is the pixel of value 0.
        append(0.0, truncatedPixel(intercept_));
    }
    append(high, end_);
}

void AxisTicks::layoutLinear(const TextMeasure& measure, int start, int end, double low, double high, StepRule rule)
{
    kind_ = TickLayoutKind::Linear;
    if (!begin(measure, start, end, low, high)) {
        return;
    }
    // With room for 10 labels on 0..70 the raw step 7 becomes 10. If that fails, 9, 8 and 7 labels
    // round to 10 again and are passed over, and 6 labels give a step of 25.
    for (int n = std::abs(end - start) / leastSpacing_; n > 0 && high > low;) {
        reset();
        const double raw = (high - low) / n;
        const double step = rule == StepRule::Phase ? roundPhaseStep(raw)
            : rule == StepRule::Decibel             ? roundDecibelStep(raw)
                                                    : ceilToTickStep(raw);
        const Walk walk = walkSteps(low, high, step, rule, false, 0, 0);
        if (walk == Walk::Done) {
            break;
        }
        if (walk == Walk::Degenerate) {
            labels_.clear();
            break;
        }
        --n;
        labels_.clear();
    }
    addStartLabel(low);
    // Under this rule the labels stop at 1, so a higher top end gets none.
    if (rule != StepRule::PlainUpToOne || high <= 1.0) {
        addEndLabel(high);
    }
    if (edgeLabelsWhenSparse && labels_.size() < 4) {
        appendEdgeLabels(low, high);
    }
    removeOutside();
}

// Makes a single pass with no retry: a label that meets an earlier one is left out, so lower
// orders win. The clamp on `last` bounds the loop.
void AxisTicks::layoutOrders(const TextMeasure& measure, int start, int end, double low, double high)
{
    kind_ = TickLayoutKind::Orders;
    if (!begin(measure, start, end, low, high)) {
        return;
    }
    walkingUp_ = true;
    const int last = static_cast<int>(std::clamp(high, 0.0, 1e6));
    for (int i = 1; i <= last; ++i) {
        current_ = { orderText(i), 0, truncatedPixel(i * slope_ + intercept_), false };
        placeLabel(true, false);
    }
    if (low == 0.0) {
        walkingUp_ = false;
        // Order 0 stands at value 0.5 and comes last, so it yields to the labels already placed.
        current_ = { orderText(0), 0, truncatedPixel(0.5 * slope_ + intercept_), false };
        placeLabel(true, false);
    }
    removeOutside();
}

// Takes its pixels from `pixels`, not from the line stored by begin(). A low end of zero or less
// has no logarithm and leaves the axis without labels.
void AxisTicks::layoutLog(
    const TextMeasure& measure, int start, int end, double low, double high, const Transform& pixels)
{
    kind_ = TickLayoutKind::Log;
    if (!begin(measure, start, end, low, high) || !(low > 0.0)) {
        return;
    }
    format_ = Format::General;
    const int n = std::max(1, std::abs(end - start) / leastSpacing_);
    // 1 to 1e6 with room for 4 labels needs 1.5 decades each, rounded up to 2, so 1, 100, 1e4 and
    // 1e6 are tried. When one decade is enough, 2 and 5 are tried as well.
    const double decades = std::max(1.0, std::ceil((std::log10(high) - std::log10(low)) / n));
    double multiplier = std::pow(10.0, decades);
    std::vector<double> mantissas = decades == 1.0 ? std::vector<double> { 1, 2, 5 } : std::vector<double> { 1 };
    const double firstDecade = std::pow(10.0, std::floor(std::log10(low)));
    while (multiplier < 1e8) {
        reset();
        bool failed = false;
        for (double b = firstDecade; b <= high && !failed; b *= multiplier) {
            for (double m : mantissas) {
                const double value = b * m;
                if (value < low) {
                    continue;
                }
                if (value > high) {
                    break;
                }
                current_ = { formatLabel(value), 0, pixels.toPixel(value), false };
                if (!placeLabel(false, false)) {
                    failed = true;
                    break;
                }
            }
        }
        if (!failed) {
            break;
        }
        // A failed try first gives up the 2 and 5, then widens the spacing by a decade each time.
        if (mantissas.size() == 1) {
            multiplier *= 10.0;
        } else {
            mantissas.resize(1);
        }
        labels_.clear();
    }
    addStartLabel(low);
    addEndLabel(high);
    removeOutside();
}

// Takes the first listed step above the wanted one: 45 gives 60, and 60 gives 120. From an hour on
// it rounds in hours, so 2.2 hours become 2.5.
double AxisTicks::elapsedStep(int n, double low, double high)
{
    const double d = (high - low) / n;
    if (d < 1.0) {
        return ceilToTickStep(d);
    }
    for (double step : { 1, 2, 5, 10, 20, 30, 60, 120, 300, 600, 900, 1800, 3600 }) {
        if (step > d) {
            return step;
        }
    }
    return ceilToTickStep(d / 3600.0) * 3600.0;
}

void AxisTicks::layoutElapsed(const TextMeasure& measure, int start, int end, double low, double high)
{
    kind_ = TickLayoutKind::Elapsed;
    usedPlainNumbers_ = false;
    if (!begin(measure, start, end, low, high)) {
        return;
    }
    for (int n = std::abs(end - start) / leastSpacing_; n > 0 && high > low;) {
        reset();
        const double step = elapsedStep(n, low, high);
        if (step < 60.0 && low < 60.0) {
            // layoutLinear() begins anew and sets its own kind_, which must be put back, or
            // matches() would not recognise this layout as an elapsed one.
            layoutLinear(measure, start, end, low, high, StepRule::Plain);
            kind_ = TickLayoutKind::Elapsed;
            usedPlainNumbers_ = true;
            return;
        }
        const Walk walk = walkSteps(low, high, step, StepRule::Plain, true, elapsedClass(high), elapsedClass(step));
        if (walk == Walk::Done) {
            break;
        }
        if (walk == Walk::Degenerate) {
            labels_.clear();
            break;
        }
        --n;
        labels_.clear();
    }
    addStartLabel(low);
    addEndLabel(high);
    removeOutside();
}

// Picks the first step not below the wanted spacing. 4000 seconds give 7200, with ticks counted
// from the start of a day. If no candidate is large enough, the raw spacing is used.
AxisTicks::DateStep AxisTicks::dateStep(int n, double low, double high, const FILETIME& base)
{
    double d = (high - low) / n;
    int labelClass = 6;
    int64_t unit = day;
    bool found = false;
    for (const DateCandidate& c : dateCandidates) {
        for (double m : c.multipliers) {
            if (m > 0.0 && d <= c.base * m) {
                d = c.base * m;
                labelClass = c.labelClass;
                unit = c.unitSeconds;
                found = true;
                break;
            }
        }
        if (found) {
            break;
        }
    }
    int64_t first = fileTimeTicks(base) + static_cast<int64_t>(low * ticksPerSecond);
    const int64_t unitTicks = unit * ticksPerSecond;
    // Adding the unit before the second remainder makes times below zero round down too. The first
    // tick can therefore lie before `low`, and layoutDate() skips such ticks.
    first -= ((first % unitTicks) + unitTicks) % unitTicks;
    return { first, static_cast<int64_t>(d * 1e7), labelClass };
}

void AxisTicks::layoutDate(
    const TextMeasure& measure, int start, int end, double low, double high, const FILETIME& base)
{
    kind_ = TickLayoutKind::Date;
    if (!begin(measure, start, end, low, high)) {
        return;
    }
    const int64_t baseTicks = fileTimeTicks(base);
    const int64_t endTime = baseTicks + static_cast<int64_t>(high * ticksPerSecond);
    int64_t previous = 0;
    for (int n = std::abs(end - start) / leastSpacing_; n > 0 && high > low;) {
        reset();
        int acceptLow = std::min(start, end);
        int acceptHigh = std::max(start, end);
        if (!horizontal_) {
            const int h = sampleHeight_;
            const FILETIME lowTime = fileTimeFromTicks(baseTicks + static_cast<int64_t>(low * ticksPerSecond));
            const FILETIME highTime = fileTimeFromTicks(endTime);
            labels_.push_back({ fileTimeDateText(lowTime), start - h, start, false });
            labels_.push_back({ fileTimeTimeText(lowTime), start - 2 * h, start, false });
            labels_.push_back({ fileTimeTimeText(highTime), end, end, false });
            labels_.push_back({ fileTimeDateText(highTime), end + h, end, false });
            acceptLow = end + h + 3 * h / 2 - 1;
            acceptHigh = start - 2 * h - h / 2 + 1;
        }
        const DateStep step = dateStep(n, low, high, base);
        // The tick loop could not advance with such a step.
        if (step.step <= 0) {
            break;
        }
        if (step.step == previous) {
            --n;
            continue;
        }
        previous = step.step;
        bool failed = false;
        walkingUp_ = true;
        for (int64_t t = step.start; t < endTime; t += step.step) {
            const double seconds = static_cast<double>(t - baseTicks) / ticksPerSecond;
            const int pixel = truncatedPixel(seconds * slope_ + intercept_);
            if (pixel < acceptLow || pixel > acceptHigh) {
                continue;
            }
            current_ = { axisDateTimeText(fileTimeFromTicks(t), step.labelClass), 0, pixel, false };
            // The first label of a horizontal axis may stick out at the low end. One sticking out
            // at the high end is held but not placed later, as this layout does not call
            // addEndLabel().
            if (!placeLabel(false, labels_.empty())) {
                failed = true;
                break;
            }
        }
        if (!failed) {
            break;
        }
        --n;
        labels_.clear();
    }
    removeOutside();
}
