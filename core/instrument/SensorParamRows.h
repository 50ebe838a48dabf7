#pragma once

// The rows of the sensor, machine-class and bearing dialogs that edit several channels at once;
// their numbers index the dialogs' ParamChangeTable.

namespace k6200 {

enum SensorParamRow : int {
    RowSensorUnit = 23,
    RowSensorName = 40,
    RowSensorLeadingWord = 42,
    RowSensorIcp = 43,
    RowSensorSensitivity = 44,
    RowSensorOffset = 45,
    RowSensorAngle = 46,
    RowTachoThreshold = 47,
    RowTachoPulses = 48,
    RowSensorGapChannel = 49,
    RowMachineGroup = 61,
    RowMachineFoundation = 62,
    RowBearing = 63,
    RowBearingOuterRing = 64,
    RowBearingLast = 72, // the bearing's geometry rows follow the ring flag
};

} // namespace k6200
