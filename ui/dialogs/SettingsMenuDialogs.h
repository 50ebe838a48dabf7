#pragma once

// The settings menu's dialogs, from copying the live settings in to storing them. Each returns
// true when the user saved: the settings are then live and written to the settings file, and the
// caller tells the page (onSettingsChanged, or onSpecSettingsChanged for the spectrum settings).

// The trigger settings of unit 0, copied into every unit.
bool editTriggerSettings();
bool editSpecSettings();
bool editRunupGlobals();
bool editSpeedCheck();
