/*
 * Turns a calibration result into display texts and into buffers for the graphs. The text side is
 * stateless: boxes gives labels and units, summarize gives the values, and the two are matched by
 * index. KpMeasurements creates its three measurements once from the configuration, and show then
 * overwrites their buffers with each result. The creation order, the buffer indices in the
 * accessors and the casts in show depend on one another.
 */
#include "ui/model/KpDisplay.h"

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

namespace kpDisplay {

namespace {

constexpr size_t shownValues = 10;

std::wstring number(double value)
{
    return fmt::sprintf(L"%.6f", value);
}

// Median, largest deviation and that deviation in percent; "-" where the deviation is 0.
void statistics(const std::vector<double>& series, std::wstring& median, std::wstring& deviation, std::wstring& percent)
{
    // The deviation is measured from the median, not from the mean. A series without spread, such
    // as a single value, has deviation 0 and gets dashes.
    const double middle = ::median(series);
    const double largest = maxDeviation(series, middle);
    median = number(middle);
    deviation = largest == 0.0 ? L"-" : number(largest);
    percent = largest == 0.0 ? L"-" : number(percentOf(middle, largest));
}

} // namespace

bool frequencyIsMain(const CalibProcedureConfig& config)
{
    return config.view.view == 1;
}

// The rows must stay in step with the indices summarize fills: 0 count, 1 distortion, 2 to 4
// frequency, 5 to 7 level. Box::label is only a view, so a label needs text that outlives the box,
// as these literals do.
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
        v[0] = fmt::sprintf(L"%d", result.values.size());
        // The distortion box shows a dash; no figure for it is taken from the result.
        v[1] = L"-";
        statistics(result.frequencies, v[2], v[3], v[4]);
        statistics(result.values, v[5], v[6], v[7]);
    }
    const std::vector<double>& main = frequencyIsMain(config) ? result.frequencies : result.values;
    // Starts at the tenth value from the end: 25 values start at index 15. The size test comes
    // first because the unsigned subtraction would wrap for a shorter series.
    for (size_t i = main.size() > shownValues ? main.size() - shownValues : 0; i < main.size(); ++i) {
        summary.valuesLine += number(main[i]) + L"; ";
    }
    return summary;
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
    // The unit as UTF-8 of at most 20 bytes, whole characters only.
    NarrowText unitText;
    // Characters are converted singly so that the cut never splits one. With 19 bytes used, a
    // two-byte "°" would make 21 and ends the text there, even if a shorter character follows.
    for (const wchar_t c : config.output.unit) {
        const std::string one = platform::toUtf8(std::wstring(1, c));
        if (unitText.text.size() + one.size() > 20) {
            break;
        }
        unitText.text += one;
    }
    unitText.codePage = Utf8CodePage;
    k6200::Unit unit(k6200::UnitUser);
    unit.setUserText(unitText);
    // This order fixes the buffer indices: time() reads buffer 0, spectrum() 1 and orders() 2, and
    // show casts each to its own buffer class. Reordering the list would make those casts wrong.
    for (const k6200::DataType type : { k6200::DataTypeTime, k6200::DataTypeSpec, k6200::DataTypeOrda }) {
        k6200::MeasParams params(type);
        params.setChannel(0, &config.board.channel);
        params.setUnit(&unit);
        // Without a range for the sampling rate fmax holds nothing usable, so the band limit is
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
    // The median frequency serves as the speed of all three results; 0 stands for a result without
    // frequencies.
    const double speed = result.frequencies.empty() ? 0.0 : median(result.frequencies);
    // limit: values taken at most; a fixed data length, else the count.
    const auto store = [speed](k6200::DataBuffer& buffer, const std::vector<double>& series, size_t limit,
                           uint32_t dataLength, auto&& setRange) {
        // Held until storeResult is done, so a reader that takes the same lock does not meet new
        // values with an old range or header.
        std::lock_guard guard(buffer);
        const size_t count = std::min(series.size(), limit);
        // Leaving here also protects the setRange callbacks, which dereference the result of
        // minmax_element or max_element and need at least one value.
        if (count == 0) {
            buffer.hasResult = false;
            return;
        }
        buffer.resize(static_cast<uint32_t>(count));
        std::copy_n(series.begin(), count, buffer.getMainArray());
        // The range is taken over the stored values alone; an order beyond the eleventh does not
        // raise the maximum.
        setRange(series.begin(), series.begin() + static_cast<std::ptrdiff_t>(count));
        ResultHeader header;
        header.averages = 1;
        header.speed = speed;
        header.dataLength = dataLength != 0 ? dataLength : static_cast<uint32_t>(count);
        buffer.storeResult(header, false);
    };
    auto& time = static_cast<k6200::DataBufferTime&>(this->time());
    store(time, result.samples, result.samples.size(), 0, [&time](auto first, auto last) {
        std::fill(time.flags.begin(), time.flags.end(), uint8_t(0));
        const auto [low, high] = std::minmax_element(first, last);
        time.minimum = *low;
        time.maximum = *high;
    });
    auto& spectrum = static_cast<k6200::DataBufferSpec&>(this->spectrum());
    store(spectrum, result.series4, result.series4.size(), 0,
        [&spectrum](auto first, auto last) { spectrum.maximum = *std::max_element(first, last); });
    auto& orders = static_cast<k6200::DataBufferOrda&>(this->orders());
    // Time signal and spectrum pass 0 and so get their count as data length; the orders state
    // eleven.
    store(orders, result.series5, orderValues, orderValues,
        [&orders](auto first, auto last) { orders.maximum = *std::max_element(first, last); });
}
