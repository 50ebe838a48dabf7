/*
 * Reads a reference record in stream order: header, definition, sensors, data. Flags in the header
 * tell which of the middle parts are present, and the derived class supplies the reading of the
 * data and the clearing.
 */
#include "core/result/Reference.h"

#include "core/measure/SensorAC.h"
#include "core/measure/SensorDC.h"
#include "core/stream/StreamFile.h"
#include "platform/FsPath.h"

namespace k6200 {

bool Reference::read(Stream& stream, const MeasParams* nodeParams)
{
    clear();
    if (readRecord(stream, nodeParams)) {
        return true;
    }
    clear();
    return false;
}

bool Reference::readRecord(Stream& stream, const MeasParams* nodeParams)
{
    if (!header.read(stream)) {
        return false;
    }
    if (header.paramsFollow != 0) {
        if (!params.read(stream)) {
            return false;
        }
    } else if (nodeParams != nullptr) {
        params = *nodeParams;
    } else {
        return false;
    }
    // The definition must be settled by now, because skipSensor picks the sensor kind from it.
    if (header.sensor1Follows != 0 && !skipSensor(stream)) {
        return false;
    }
    if (header.sensor2Follows != 0 && !skipSensor(stream)) {
        return false;
    }
    return readData(stream);
}

// The sensors are read only to reach the data; their kind follows from the measurement type.
bool Reference::skipSensor(Stream& stream) const
{
    if (params.isVibrationType()) {
        SensorAC sensor;
        return sensor.read(stream);
    }
    if (params.isDcType()) {
        SensorDC sensor;
        return sensor.read(stream);
    }
    // For any other type the kind of sensor record is unknown, so the data cannot be reached and
    // the read fails.
    return false;
}

bool readReferenceFile(Reference& reference, std::wstring_view file, const MeasParams* nodeParams)
{
    StreamFile stream;
    return stream.openRead(platform::fsPath(file)) && reference.read(stream, nodeParams);
}

} // namespace k6200
