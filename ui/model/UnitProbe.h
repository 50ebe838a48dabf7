#pragma once

class FtdiDriver;
class UsbUnitTable;

// Asks every measuring unit at start which inputs it carries: the channels per unit follow the
// number its set-up answer reports, and a unit whose sensor supplies change by that is set up once
// more. Nothing happens while the bridge driver is not loaded; a unit that does not answer keeps
// its configured channels (its source logs why).
void probeMeasuringUnits(FtdiDriver& driver, const UsbUnitTable& units);
