/*
 * Prepares a calibration result for display: texts for eight boxes, the places of those boxes in a
 * window, and three measurement buffers for the graphs. boxes(), summarize() and layout() share
 * one fixed numbering: 0 the count, 1 the distortion, 2 to 4 the frequency group, 5 to 7 the level
 * group. The view changes where a group is placed and how large, not its numbers. Text sizes come
 * from the caller's measuring function. KpMeasurements is set up once from the configuration, and
 * show() then refills its buffers from each result.
 */
#include "module/calibration/model/KpDisplay.h"

#include <algorithm>
#include <mutex>

#include "core/buffer/DataBufferOrders.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferTime.h"
#include "core/util/CodePages.h"
#include "core/util/FrequencyRange.h"
#include "core/util/NarrowText.h"
#include "core/util/Printf.h"
#include "platform/WideText.h"
#include "signal/detect/VectorStatistics.h"
#include "text/format/NumberText.h"

namespace kpDisplay {

namespace {

constexpr size_t shownValues = 10;

// Six significant digits, at most six decimals: the station's readings carry no more.
std::wstring number(double value)
{
    return numberText(value, 6, false, false, false);
}

// Median, largest deviation and that deviation in percent; "-" where the deviation is 0.
void statistics(const std::vector<double>& series, std::wstring& median, std::wstring& deviation, std::wstring& percent)
{
    // The "::" is needed because the output parameter named median hides the function.
    const double middle = ::median(series);
    const double largest = maxDeviation(series, middle);
    median = number(middle);
    deviation = largest == 0.0 ? L"-" : number(largest);
    // Testing the deviation first also keeps an all-zero series away from percentOf and shows it
    // as "-". For 1, 2, 4 the median is 2, the largest deviation 2 and the percentage 100.
    percent = largest == 0.0 ? L"-" : number(percentOf(middle, largest));
}

} // namespace

bool frequencyIsMain(const CalibProcedureConfig& config)
{
    return config.view.view == CalibProcedureConfig::View::frequency;
}

std::array<Box, boxCount> boxes(const CalibProcedureConfig& config)
{
    const std::wstring& unit = config.output.unit;
    return { {
        { L"n:", L"" },
        { L"thd:", L"%" },
        { L"f:", L"Hz" },
        { L"dvt:", L"Hz" },
        { L"dvt:", L"%" },
        { L"RMS:", unit },
        { L"dvt:", unit },
        { L"dvt:", L"%" },
    } };
}

Summary summarize(const KpResult& result, const CalibProcedureConfig& config)
{
    Summary summary;
    if (!result.values.empty()) {
        auto& v = summary.values;
        v[0] = printfText(L"%d", result.values.size());
        // The result's distortion is not computed here, so its box shows "-" whenever there are
        // values.
        v[1] = L"-";
        statistics(result.frequencies, v[2], v[3], v[4]);
        statistics(result.values, v[5], v[6], v[7]);
    }
    const std::vector<double>& main = frequencyIsMain(config) ? result.frequencies : result.values;
    // Starts so that at most ten values remain: with 12 values i begins at 2 and the third to the
    // twelfth are shown. The size is compared before subtracting because size_t would wrap around
    // for a shorter series.
    for (size_t i = main.size() > shownValues ? main.size() - shownValues : 0; i < main.size(); ++i) {
        summary.valuesLine += number(main[i]) + L"; ";
    }
    return summary;
}

namespace {

// The widest number the boxes are laid out for: twelve characters.
constexpr std::wstring_view widestValue = L"-1234.567891";
constexpr int columnGap = 20;
constexpr int firstRowTop = 2;
constexpr int valuesLineLeft = 10;
constexpr int rightMargin = 2;

// The first box of the main group and the first of the other.
int mainBox(const CalibProcedureConfig& config)
{
    // Box numbers 2 and 5 begin the two groups; in both, the deviation and the percentage follow
    // as the next two numbers. layout() relies on this when it adds 1 and 2.
    return frequencyIsMain(config) ? 2 : 5;
}

int secondBox(const CalibProcedureConfig& config)
{
    return frequencyIsMain(config) ? 5 : 2;
}

// One column's label, value and unit widths in a font: the widest label and unit of all boxes.
struct Column {
    int label = 0;
    int value = 0;
    int unit = 0;
    int height = 0;
    int width() const { return label + value + unit; }
};

// The value width comes from the fixed widest number and not from a reading, so the columns depend
// on the font, labels and units and stay still while readings change.
Column columnIn(int font, const std::array<Box, boxCount>& all, const MeasureText& measure)
{
    Column column;
    for (const Box& box : all) {
        column.label = std::max(column.label, measure(font, box.label).width);
        column.unit = std::max(column.unit, measure(font, box.unit).width);
    }
    const TextSize value = measure(font, widestValue);
    column.value = value.width;
    column.height = value.height;
    return column;
}

struct FittedColumn {
    int font = 0;
    Column column;
};

// The largest font below fontCount whose column fits; font 0 when none does.
template <typename ColumnIn, typename Fits> FittedColumn largestFitting(int fontCount, ColumnIn columnIn, Fits fits)
{
    // Tries the fonts from the largest down and takes the first that fits. Font 0 is never tested:
    // it is the fallback, so even a tiny window gets a layout, though its boxes may then reach
    // past the edges.
    for (int font = fontCount - 1; font > 0; --font) {
        const Column candidate = columnIn(font);
        if (fits(candidate)) {
            return { font, candidate };
        }
    }
    return { 0, columnIn(0) };
}

// Works for the small columns and for the large main box alike. The unit's width is not stored; it
// is what the rectangle has left after the label and the value.
BoxPlace place(int font, int left, int top, const Column& column)
{
    return { font, { left, top, left + column.width(), top + column.height }, column.label, column.value };
}

} // namespace

std::optional<Layout> layout(int width, int height, const CalibProcedureConfig& config, const MeasureText& measure)
{
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const auto all = boxes(config);
    // The 44 pixels kept free cover the two gaps of 20 between the columns and 4 more, so a
    // fitting row leaves 2 pixels at either side. Changing columnGap means changing this number as
    // well.
    const FittedColumn small = largestFitting(
        smallFonts, [&](int font) { return columnIn(font, all, measure); },
        [&](const Column& c) { return 3 * c.width() <= width - 44 && c.height <= height / 8; });
    const int smallFont = small.font;
    const Column& column = small.column;
    const Box& main = all[static_cast<size_t>(mainBox(config))];
    // The main box stands alone in its row, so it is measured with its own label and unit and not
    // with the widest of all boxes.
    const FittedColumn fittedMain = largestFitting(
        largeFonts,
        [&](int font) {
            const TextSize value = measure(font, widestValue);
            return Column { measure(font, main.label).width, value.width, measure(font, main.unit).width,
                value.height };
        },
        [&](const Column& c) { return c.width() <= width - 40 && c.height <= height / 6; });
    const int largeFont = fittedMain.font;
    const Column& large = fittedMain.column;

    Layout result;
    // Centres three columns and two gaps as one block. Columns of 100 pixels in a window 800 wide
    // take 340, so the block starts at 230.
    const int left = (width - (3 * column.width() + 2 * columnGap)) / 2;
    const auto columnLeft = [&](int i) { return left + i * (column.width() + columnGap); };
    int top = firstRowTop;
    result.boxes[0] = place(smallFont, columnLeft(0), top, column);
    result.boxes[1] = place(smallFont, columnLeft(1), top, column);
    top += column.height;
    // The second group goes above the main one. Boxes are stored under their fixed numbers, so the
    // caller can pair them with the texts of summarize() in either view.
    const int second = secondBox(config);
    for (int i = 0; i < 3; ++i) {
        result.boxes[static_cast<size_t>(second + i)] = place(smallFont, columnLeft(i), top, column);
    }
    top += column.height;
    const int first = mainBox(config);
    result.boxes[static_cast<size_t>(first)] = place(largeFont, (width - large.width()) / 2, top, large);
    top += large.height;
    // The two deviations take the middle and right columns, under the same columns as the
    // deviations of the second group; the left column stays empty.
    for (int i = 1; i < 3; ++i) {
        result.boxes[static_cast<size_t>(first + i)] = place(smallFont, columnLeft(i), top, column);
    }
    top += column.height;
    result.valuesLine = { valuesLineLeft, top, width - rightMargin, top + 2 * measure(valuesLineFont, widestValue).height };

    // Three equal bands below; the last ends one pixel above the bottom.
    const int graphsTop = result.valuesLine.bottom;
    // The lower limit of 0 matters when the rows above already fill the window: the bands then
    // have no height instead of a negative one.
    const int band = std::max(0, height - 1 - graphsTop) / 3;
    for (int i = 0; i < 3; ++i) {
        const int bandTop = graphsTop + i * band;
        // The last band ends at height - 1 and so takes the one or two pixels lost in the division
        // by 3. Its bottom is never put above its top, even when the window is too low.
        result.graphs[static_cast<size_t>(i)] = { 1, bandTop, width - rightMargin, i == 2 ? std::max(bandTop, height - 1) : bandTop + band };
    }
    return result;
}

} // namespace kpDisplay

namespace {

// The order graph shows the first eleven orders.
constexpr uint32_t orderValues = 11;

} // namespace

KpMeasurements::KpMeasurements(const CalibProcedureConfig& config)
{
    int32_t rate = 0;
    float fmax = 0.0f;
    const bool ranged = k6200::rangeFromSamplingRate(&config.board.fsc, &fmax, &rate);
    // The unit as UTF-8 that fits the unit's text with its terminating zero, whole characters only.
    NarrowText unitText;
    // Converts one wchar_t at a time so that the byte limit is checked before a character is
    // added. The loop stops at the first one that does not fit instead of skipping it, so the
    // stored text is the beginning of the unit.
    for (const wchar_t c : config.output.unit) {
        const std::string one = platform::toUtf8(std::wstring(1, c));
        if (unitText.text.size() + one.size() > k6200::Unit::userTextBytes - 1) {
            break;
        }
        unitText.text += one;
    }
    unitText.codePage = Utf8CodePage;
    k6200::Unit unit(k6200::UnitUser);
    unit.setUserText(unitText);
    // The order of the types fixes the buffer numbers 0, 1 and 2 that time(), spectrum() and
    // orders() use, and the casts in show() depend on it.
    for (const k6200::DataType type : { k6200::DataTypeTime, k6200::DataTypeSpec, k6200::DataTypeOrda }) {
        k6200::MeasParams params(type);
        params.setChannel(0, &config.board.channel);
        params.setUnit(&unit);
        // Without a range for the sampling rate, fmax still holds its initial 0, so the band is
        // left unset.
        if (ranged) {
            params.setBandFmax(&fmax);
        }
        if (type == k6200::DataTypeTime) {
            params.setSampleCount(&config.proc.measLen);
        }
        measurements_.add(params);
    }
}

void KpMeasurements::show(const KpResult& result)
{
    const double speed = result.frequencies.empty() ? 0.0 : median(result.frequencies);
    // limit: values taken at most; a fixed data length, else the count.
    const auto store = [speed](k6200::DataBuffer& buffer, const std::vector<double>& series, size_t limit,
                           uint32_t dataLength, auto&& setRange) {
        // The lock is held until the result is stored, so another thread that takes it does not
        // see new values beside an old range or header.
        std::lock_guard guard(buffer);
        const size_t count = std::min(series.size(), limit);
        // An empty series withdraws the previous result. Returning here also means that setRange
        // is never called with an empty range.
        if (count == 0) {
            buffer.hasResult = false;
            return;
        }
        // Sized before the copy so that the main array has room for count values.
        buffer.resize(static_cast<uint32_t>(count));
        std::copy_n(series.begin(), count, buffer.getMainArray());
        setRange(series.begin(), series.begin() + static_cast<std::ptrdiff_t>(count));
        ResultHeader header;
        header.averages = 1;
        header.speed = speed;
        header.dataLength = dataLength != 0 ? dataLength : static_cast<uint32_t>(count);
        buffer.storeResult(header, false);
    };
    // "this->" is needed because the new local variable already hides the method of the same name;
    // the same holds for the two buffers below.
    auto& time = static_cast<k6200::DataBufferTime&>(this->time());
    store(time, result.samples, result.samples.size(), 0, [&time](auto first, auto last) {
        std::fill(time.flags.begin(), time.flags.end(), uint8_t(0));
        // Both iterators may be dereferenced, as store() has returned by now for an empty series.
        const auto [low, high] = std::minmax_element(first, last);
        time.minimum = *low;
        time.maximum = *high;
    });
    auto& spectrum = static_cast<k6200::DataBufferSpec&>(this->spectrum());
    store(spectrum, result.series4, result.series4.size(), 0,
        [&spectrum](auto first, auto last) { spectrum.maximum = *std::max_element(first, last); });
    auto& orders = static_cast<k6200::DataBufferOrda&>(this->orders());
    // Of 15 orders the first eleven are copied, and the maximum is taken from those alone.
    store(orders, result.series5, orderValues, orderValues,
        [&orders](auto first, auto last) { orders.maximum = *std::max_element(first, last); });
}
