/*
 * Handles results of two values, level and crest, which are written, read, trended and exported as
 * a pair in that order. The constructor sets up the two private measurements that share one band
 * and differ in detector alone. Stored values are taken from the index entries as they are, with
 * no unit or dB conversion.
 */
#include "core/buffer/DataBufferUltrasound.h"

#include "core/buffer/old/DataBufferOldFixed.h"

#include "core/units/UnitConversion.h"
#include "core/util/NoValue.h"

namespace k6200 {

DataBufferUltrasound::DataBufferUltrasound()
{
    setArrays({ &level, &crest });
    MeasParams params(DataTypeWideband);
    const float fmin = 30000.0f;
    const float fmax = 50000.0f;
    const uint32_t samples = 65536;
    const Unit pascal(UnitPascal);
    params.setBandFmin(&fmin);
    params.setBandFmax(&fmax);
    params.setSampleCount(&samples);
    params.setUnit(&pascal);
    // One params object serves both passes, since add copies it into the node. The order fixes the
    // indexes: buffer 0 is the peak, buffer 1 the crest.
    for (uint32_t detector : { DetectorPeak, DetectorCrest }) {
        params.setDetectType(&detector);
        detectors.add(params);
    }
}

void DataBufferUltrasound::init()
{
    level = kNoValue;
    crest = kNoValue;
    // The private buffers are cleared along with the values derived from them, under the lock the
    // caller holds for this buffer.
    detectors.reset();
}

uint32_t DataBufferUltrasound::writeData(Stream& stream)
{
    // A failed first write skips the second, and either failure gives 0 instead of the 16 bytes.
    return stream.writeDouble(level) && stream.writeDouble(crest) ? 16 : 0;
}

bool DataBufferUltrasound::readStoredData(uint32_t i)
{
    level = index.at(i).values[0];
    crest = index.at(i).values[1];
    return true;
}

void DataBufferUltrasound::pushTrend()
{
    pushTrendRow(*liveTrend, header, { level, crest });
}

void DataBufferUltrasound::rebuildHistoryTrend()
{
    for (uint32_t i = 0; i < index.size(); ++i) {
        const ResultEntry& entry = index.at(i);
        // No conversion is needed here: the columns have the fixed units dB and none.
        pushTrendRow(*historyTrend, entry.header, { entry.values[0], entry.values[1] });
    }
}

void DataBufferUltrasound::updateStatisticsFromEntry(const ResultEntry& entry)
{
    // The third place has no counterpart in this kind and is marked as no value.
    setLastResult(entry.header, entry.values[0], entry.values[1], kNoValue);
}

void DataBufferUltrasound::updateStatistics()
{
    setLastResult(header, level, crest, kNoValue);
}

bool DataBufferUltrasound::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldStatic2*>(&old);
    if (layout == nullptr) {
        return false;
    }
    layout->set(level, crest);
    return true;
}

bool DataBufferUltrasound::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldStatic2*>(&old);
    if (layout == nullptr) {
        return false;
    }
    level = layout->level();
    crest = layout->crestFactor();
    return true;
}

} // namespace k6200
