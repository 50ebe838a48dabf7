#pragma once

#include <cstdint>

// The sensor menu's dialogs, from loading the instrument's records to storing them. Each returns
// true when the user saved a change: the records are then in the instrument state and in the
// settings file (or, while a record is replayed, only in the replay, after a notice saying so),
// and the caller sends the channel set-up to the units and tells the page.

// One global AC channel: its sensor, ISO machine class and bearing.
bool editAcPoint(int32_t channel);
// Every AC channel at once; rows the user changed go into every channel.
bool editAllAcSensors();
bool editAllBearings();
bool editAllIso();
// One global DC channel, or all of them (without the mounting angle).
bool editDcSensor(int32_t channel);
bool editAllDcSensors();
// The speed sensor of one measuring unit, or of all.
bool editSpeedSensor(int32_t unitIndex);
bool editAllSpeedSensors();
