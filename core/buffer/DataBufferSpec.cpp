/*
 * Holds a spectrum's amplitudes and phases, and computes band energies and peaks from the
 * amplitudes. Phases can arrive as vectors, and their conversion to degrees is put off until the
 * phase array is needed. A count of pending lines records that the degrees are out of date, so
 * code that writes degrees directly has to clear it first. The arrays only grow, which means the
 * presented length can be smaller than the capacity.
 */
#include "core/buffer/DataBufferSpec.h"

#include "core/result/ReferenceSpectrum.h"

#include "core/buffer/old/DataBufferOldArray.h"

#include <algorithm>

#include "core/buffer/ArrayIo.h"
#include "core/util/BandTable.h"
#include "core/util/NoValue.h"
#include "core/util/PhaseKernel.h"

namespace k6200 {

void DataBufferSpec::resize(uint32_t n)
{
    dataLength = n;
    const uint32_t* lines = currentParams->getLineCount();
    // Without a line count in the parameters there is no work length, and work is left as it is.
    workLength = lines != nullptr ? static_cast<uint32_t>(samplingRateForBand(*lines)) : 0;
    if (n > capacity) {
        amplitude.assign(n, 0.0);
        phase_.assign(n, 0.0);
        phaseVectors_.assign(2 * static_cast<size_t>(n), 0.0);
        // The vectors were just overwritten with zeros, so converting them later would be
        // pointless.
        pendingPhases_ = 0;
        capacity = n;
        setArrays({ amplitude.data(), phase_.data() });
    }
    if (work.size() < workLength) {
        work.assign(workLength, 0.0);
    }
}

uint32_t DataBufferSpec::writeData(Stream& stream)
{
    const uint32_t n = presentedLength();
    if (n > capacity || !writeDoubleArray(stream, amplitude.data(), n) || !writeDoubleArray(stream, phases(), n)) {
        return 0;
    }
    return getDataSize(n);
}

bool DataBufferSpec::readStoredData(uint32_t i)
{
    const ResultEntry& entry = index.at(i);
    Stream& stream = file.stream();
    if (!stream.seek(static_cast<int64_t>(entry.dataPosition))) {
        return true;
    }
    const uint32_t n = entry.header.dataLength;
    // Has to be cleared: a conversion still pending from an earlier result would later overwrite
    // the phases read here.
    pendingPhases_ = 0;
    readDoubleArray(stream, amplitude.data(), n);
    // The stored size tells the two forms apart, as only a section with phases has the full size
    // for n lines.
    if (entry.header.dataSize == getDataSize(n)) {
        readDoubleArray(stream, phase_.data(), n);
    } else {
        // Older results carry amplitudes only.
        std::fill_n(phase_.begin(), n, 0.0);
    }
    return true;
}

void DataBufferSpec::setPhaseVectors(const double* vectors, uint32_t n)
{
    const uint32_t lines = std::min(n, capacity);
    std::copy_n(vectors, 2 * static_cast<size_t>(lines), phaseVectorsFor(lines));
}

// Marks the lines as pending before the caller has filled them. The caller must write two values
// per line through the returned pointer before the phases are next used.
double* DataBufferSpec::phaseVectorsFor(uint32_t n)
{
    pendingPhases_ = std::min(n, capacity);
    return phaseVectors_.data();
}

void DataBufferSpec::settleArray(size_t i) const
{
    // Other arrays need no conversion. Clearing the count at the end makes repeated calls cheap
    // and keeps the degrees until new vectors arrive.
    if (i != phaseArray || pendingPhases_ == 0) {
        return;
    }
    phasesInDegrees(phaseVectors_.data(), phaseVectors_.data() + 1, 2, phase_.data(), static_cast<int>(pendingPhases_));
    pendingPhases_ = 0;
}

void DataBufferSpec::updateDerived()
{
    const uint32_t n = std::min<uint32_t>(presentedLength(), static_cast<uint32_t>(amplitude.size()));
    maximum = n > 0 ? *std::max_element(amplitude.begin(), amplitude.begin() + n) : 0.0;
    std::fill(work.begin(), work.end(), 0.0);
    scale = 1.0;
}

void DataBufferSpec::copyViewSettings(const DataBuffer& other)
{
    // The static_cast below relies on this test. A buffer of another type passes on none of its
    // settings, not even the general ones.
    if (other.dataType() != dataType()) {
        return;
    }
    DataBuffer::copyViewSettings(other);
    secondViewState = static_cast<const DataBufferSpec&>(other).secondViewState;
}

double DataBufferSpec::getBandEnergy(uint32_t first, uint32_t last) const
{
    const uint32_t n = std::min<uint32_t>(presentedLength(), static_cast<uint32_t>(amplitude.size()));
    double sum = 0.0;
    // The last line is included, and lines beyond the spectrum are ignored. An empty range gives
    // 0.
    for (uint32_t line = first; line <= last && line < n; ++line) {
        sum += amplitude[line] * amplitude[line];
    }
    const WindowParam* window = currentParams->getWindow();
    // Dividing by the noise bandwidth makes up for the window spreading energy over neighbouring
    // lines. Amplitudes 3 and 4 with a bandwidth of 1.5 give 25 / 1.5, about 16.7.
    return sum / (window != nullptr ? window->noiseBandwidth() : 1.0);
}

double DataBufferSpec::getTotalEnergy() const
{
    const uint32_t n = presentedLength();
    // The test keeps n - 1 from wrapping around when there are no lines.
    return n > 0 ? getBandEnergy(0, n - 1) : 0.0;
}

void DataBufferSpec::findPeaks(SpectrumPeak* peaks, uint32_t count) const
{
    std::fill_n(peaks, count, SpectrumPeak {});
    if (count == 0) {
        return;
    }
    const uint32_t n = std::min<uint32_t>(presentedLength(), static_cast<uint32_t>(amplitude.size()));
    const double* a = amplitude.data();
    uint32_t kept = 0;
    uint32_t smallest = 0;
    double smallestAmplitude = kNoValue;
    // Must run after each change to the kept peaks, because take compares with the smallest one.
    // Only the filled entries are searched.
    const auto findSmallest = [&] {
        smallest = 0;
        for (uint32_t k = 1; k < kept; ++k) {
            if (peaks[k].amplitude < peaks[smallest].amplitude) {
                smallest = k;
            }
        }
        smallestAmplitude = peaks[smallest].amplitude;
    };
    const auto take = [&](uint32_t line) {
        if (kept < count) {
            peaks[kept++] = { line, a[line] };
        } else if (a[line] > smallestAmplitude) {
            // A full list gives up its smallest peak only for a larger one. With count 2 and
            // amplitudes 1, 5, 2, 7, 3, 9, 4 the 9 replaces the 5.
            peaks[smallest] = { line, a[line] };
        } else {
            return;
        }
        findSmallest();
    };
    if (n >= 2 && a[1] <= a[0]) {
        take(0);
    }
    // Written as j + 1 < n so that an empty spectrum does not wrap around. Equal neighbours pass
    // the test, so 1, 2, 2, 1 yields both middle lines.
    for (uint32_t j = 1; j + 1 < n; ++j) {
        if (a[j - 1] <= a[j] && a[j] >= a[j + 1]) {
            take(j);
        }
    }
    // The last line needs a kept peak to compare with.
    if (n >= 2 && kept > 0 && a[n - 1] >= a[n - 2] && a[n - 1] >= smallestAmplitude) {
        // In a full list an equal amplitude is enough to replace the smallest peak here, unlike in
        // take. The smallest is not searched again, as no comparison follows.
        if (kept < count) {
            peaks[kept++] = { n - 1, a[n - 1] };
        } else {
            peaks[smallest] = { n - 1, a[n - 1] };
        }
    }
    // Sorts all count entries by falling amplitude, including those that were never filled.
    std::sort(
        peaks, peaks + count, [](const SpectrumPeak& x, const SpectrumPeak& y) { return x.amplitude > y.amplitude; });
}

bool DataBufferSpec::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldSpec*>(&old);
    if (layout == nullptr) {
        return false;
    }
    const uint32_t n = std::min(presentedLength(), capacity);
    layout->resize(n);
    // Only amplitudes are handed over, so pending phases need not be converted first.
    for (uint32_t i = 0; i < n; ++i) {
        layout->setAmplitude(i, amplitude[i]);
    }
    return true;
}

bool DataBufferSpec::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldSpec*>(&old);
    if (layout == nullptr) {
        return false;
    }
    // The layout has no phases: they stay as they are.
    const uint32_t n = takeOldCount(old);
    for (uint32_t i = 0; i < n; ++i) {
        amplitude[i] = layout->amplitude(i);
    }
    return true;
}

bool DataBufferSpec::loadReference(std::wstring_view folder)
{
    replaceReference(std::make_unique<ReferenceSpectrum>(), folder);
    return true;
}

} // namespace k6200
