/*
 * Saves, loads and compares the view choices of a graph. write and read pass the fields in the
 * same fixed order, with no tags between them, so a field moved or resized in one must change in
 * the other, and blockBytes must follow the total size. Both stop at the first call that fails and
 * return false.
 */
#include "core/project/GraphViewSettings.h"

#include "core/stream/Block.h"

namespace k6200 {

// The block size is announced before the fields. They take 117 bytes: eighteen 32-bit numbers are
// 72, four doubles 32, eight single bytes 8 and the periodic cursor bases 5. blockBytes counts 4
// more, the same surplus as the 6 that IsoMachineClass has for its two bytes.
bool GraphViewSettings::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU8(reservedFlag1) && stream.writeU32(frespView)
        && stream.writeU32(orbitView) && stream.writeU32(apsView) && stream.writeU32(spectrumView)
        && stream.writeU32(scaleMode) && stream.writeDouble(userScale) && stream.writeDouble(reservedValue1)
        && stream.writeU32(axisX) && stream.writeU32(axisY) && stream.writeU8(reservedFlag2) && stream.writeU32(axisZ)
        && stream.writeDouble(dbRange) && stream.writeU8(ordersTable) && stream.writeU8(primaryCursor)
        && stream.writeU32(spectrumCursor) && stream.writeU32(cursorType) && stream.writeU8(bearingFaults)
        && stream.writeU32(orderZ) && stream.writeU32(detector) && stream.writeU8(peaksList)
        && stream.writeU8(statisticsTable) && stream.writeDouble(reservedValue2)
        && stream.write(periodBase.data(), PeriodBaseCount) && stream.writeU8(synchTable)
        && stream.writeU32(trendSpectrumView) && stream.writeU32(display) && stream.writeU32(graphLines)
        && stream.writeU32(phaseShiftView) && stream.writeU32(timeView) && stream.writeU32(filteredOrbitView)
        && writer.end();
}

// The fields are reset first, so after a failure those not yet reached hold their defaults and not
// the former settings, while the ones read before it keep the loaded values.
bool GraphViewSettings::read(Stream& stream)
{
    *this = GraphViewSettings();
    BlockReader reader;
    return reader.begin(stream) && reader.readU8(reservedFlag1) && reader.readU32(frespView)
        && reader.readU32(orbitView) && reader.readU32(apsView) && reader.readU32(spectrumView)
        && reader.readU32(scaleMode) && reader.readDouble(userScale) && reader.readDouble(reservedValue1)
        && reader.readU32(axisX) && reader.readU32(axisY) && reader.readU8(reservedFlag2) && reader.readU32(axisZ)
        && reader.readDouble(dbRange) && reader.readU8(ordersTable) && reader.readU8(primaryCursor)
        && reader.readU32(spectrumCursor) && reader.readU32(cursorType) && reader.readU8(bearingFaults)
        && reader.readU32(orderZ) && reader.readU32(detector) && reader.readU8(peaksList)
        && reader.readU8(statisticsTable) && reader.readDouble(reservedValue2)
        && reader.readBytes(periodBase.data(), PeriodBaseCount) && reader.readU8(synchTable)
        && reader.readU32(trendSpectrumView) && reader.readU32(display) && reader.readU32(graphLines)
        && reader.readU32(phaseShiftView) && reader.readU32(timeView) && reader.readU32(filteredOrbitView)
        && reader.end();
}

// Doubles are compared exactly, so a scale that differs in its last bit makes the settings
// unequal. reservedFlag2 is skipped although it is saved: settings that differ only in it count as
// equal.
bool GraphViewSettings::equals(const GraphViewSettings& other) const
{
    return reservedFlag1 == other.reservedFlag1 && frespView == other.frespView && orbitView == other.orbitView
        && apsView == other.apsView && spectrumView == other.spectrumView && scaleMode == other.scaleMode
        && userScale == other.userScale && reservedValue1 == other.reservedValue1 && axisX == other.axisX
        && axisY == other.axisY && axisZ == other.axisZ && dbRange == other.dbRange && ordersTable == other.ordersTable
        && primaryCursor == other.primaryCursor && spectrumCursor == other.spectrumCursor
        && cursorType == other.cursorType && bearingFaults == other.bearingFaults && orderZ == other.orderZ
        && detector == other.detector && peaksList == other.peaksList && statisticsTable == other.statisticsTable
        && reservedValue2 == other.reservedValue2 && periodBase == other.periodBase && synchTable == other.synchTable
        && trendSpectrumView == other.trendSpectrumView && display == other.display && graphLines == other.graphLines
        && phaseShiftView == other.phaseShiftView && timeView == other.timeView
        && filteredOrbitView == other.filteredOrbitView;
}

} // namespace k6200
