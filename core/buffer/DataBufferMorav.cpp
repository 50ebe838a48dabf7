/*
 * Combines four measurement parts (two overall values, a spectrum and a 1x result) with a
 * fixed-size byte block, which is what gets written, read back and exchanged with the old layout.
 * The constructor creates the parts, prepareRun hands them this node's channel before a run, and
 * init clears the block, the parts and their last speeds. Questions about duration and step time
 * are answered by the spectrum part.
 */
#include "core/buffer/DataBufferMorav.h"

#include "core/buffer/old/DataBufferOldFixed.h"

#include <algorithm>
#include <bit>

#include "core/buffer/ArrayIo.h"
#include "core/util/NoValue.h"

namespace k6200 {

namespace {

// These need static lifetime because getUnit hands out their addresses.
const Unit unitAcceleration(UnitG);
const Unit unitVelocity(UnitMetrePerSecond, PrefixMilli);

MeasParams overall(float fmin, float fmax, uint32_t samples, const Unit& unit)
{
    MeasParams params(DataTypeWideband);
    params.setBandFmin(&fmin);
    params.setBandFmax(&fmax);
    params.setSampleCount(&samples);
    params.setUnit(&unit);
    return params;
}

MeasParams spectrum()
{
    MeasParams params(DataTypeSpec);
    const float fmin = 10.0f;
    const float fmax = 800.0f;
    const uint32_t lines = 800;
    params.setBandFmin(&fmin);
    params.setBandFmax(&fmax);
    params.setLineCount(&lines);
    params.setUnit(&unitVelocity);
    return params;
}

MeasParams oneTimes()
{
    MeasParams params(DataTypeAps);
    params.setUnit(&unitVelocity);
    return params;
}

} // namespace

DataBufferMorav::DataBufferMorav()
{
    // Parts are later fetched by index, as with Spectrum and OneTimes, so the order of these calls
    // must match those constants.
    parts.add(overall(10.0f, 1000.0f, 4096, unitVelocity));
    parts.add(overall(500.0f, 25600.0f, 65536, unitAcceleration));
    parts.add(spectrum());
    parts.add(oneTimes());
    for (uint32_t i = 0; i < parts.size(); ++i) {
        parts.buffer(i).useLastSpeed = true;
    }
    setArrays({}, {}, { block.data() });
    clearBlock();
}

void DataBufferMorav::clearBlock()
{
    block.fill(0);
    const auto bits = std::bit_cast<uint64_t>(kNoValue);
    // Stores the bit pattern lowest byte first, whatever the host's byte order: b = 0 takes bits 0
    // to 7, b = 7 takes bits 56 to 63. The value behind the old layout thus reads as absent
    // instead of as 0.
    for (uint32_t b = 0; b < 8; ++b) {
        block[oldLayoutBytes + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
}

const Unit* DataBufferMorav::getUnit(uint32_t index) const
{
    return index == 0 ? &unitAcceleration : &unitVelocity;
}

void DataBufferMorav::init()
{
    clearBlock();
    parts.reset();
    for (uint32_t i = 0; i < parts.size(); ++i) {
        // The parts are set up with useLastSpeed, so a speed from before the reset must not carry
        // over.
        parts.buffer(i).lastSpeed = 0.0;
    }
}

uint32_t DataBufferMorav::writeData(Stream& stream)
{
    return writeByteArray(stream, block.data(), blockBytes) ? blockBytes : 0;
}

bool DataBufferMorav::readStoredData(uint32_t i)
{
    const ResultEntry& entry = index.at(i);
    // Clearing first matters when the record is shorter than the block: one of oldLayoutBytes
    // leaves the value behind it at kNoValue. The min below keeps a longer record from overrunning
    // the block.
    clearBlock();
    Stream& stream = file.stream();
    if (stream.seek(static_cast<int64_t>(entry.dataPosition))) {
        readByteArray(stream, block.data(), std::min(blockBytes, entry.header.dataSize));
    }
    return true;
}

const MeasParams& DataBufferMorav::spectrumParams() const
{
    return parts.buffer(Spectrum).nodeParams();
}

double DataBufferMorav::getDuration() const
{
    return spectrumParams().getDuration();
}

double DataBufferMorav::getTotalTime(bool withOverlap) const
{
    return spectrumParams().getTotalTime(withOverlap);
}

double DataBufferMorav::getStepTime(uint8_t overlap) const
{
    return spectrumParams().getStepTime(overlap);
}

void DataBufferMorav::prepareRun()
{
    const uint8_t* channel = nodeParams().getChannel1();
    for (uint32_t i = 0; i < parts.size(); ++i) {
        parts.buffer(i).nodeParams().setChannel1(channel);
    }
    parts.buffer(OneTimes).createLiveTrend(32, 64, true);
}

bool DataBufferMorav::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldMorav*>(&old);
    if (layout == nullptr) {
        return false;
    }
    layout->setBlock(block.data());
    return true;
}

bool DataBufferMorav::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldMorav*>(&old);
    if (layout == nullptr) {
        return false;
    }
    // The last bytes of the block are not in the layout and stay as they are.
    layout->copyBlockTo(block.data());
    return true;
}

} // namespace k6200
