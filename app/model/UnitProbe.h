#pragma once

class FtdiDriver;
class UsbUnitTable;

// Asks every measuring unit at start which inputs it carries: the channels per unit follow the
// number its set-up answer reports, and every answering unit whose sensor supplies changed by the
// probe is set up once more. Nothing happens while the bridge driver is not loaded; a unit that
// does not answer, or answers without any input, leaves the configured channels (its source logs
// why).
void probeMeasuringUnits(FtdiDriver& driver, const UsbUnitTable& units);
