#pragma once

class FtdiDriver;
class UsbUnitTable;

// Sends the channel set-up to every measuring-hardware unit whose sensor supplies differ from the
// remembered ones (all of them when none were remembered). A unit may take seconds to wake, so a
// worker talks to the units while the busy notice "Saving..." keeps painting. Nothing happens
// while the bridge driver is not loaded.
void sendChannelSetup(FtdiDriver& driver, const UsbUnitTable& units);
// The same for the units of the program: those the bridge driver loaded at start reaches.
void sendChannelSetupToUnits();
