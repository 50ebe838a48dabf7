#pragma once

#include <array>
#include <cstdint>

namespace k6200 {
struct MeasurementSet;
}

class CDrwListBox;
class Screen;

// The sensors menu (F6) that every page offers: the sensor of each input channel and the settings
// of all of them. It works for the page that shows it: the page's status row names the item being
// edited, and a saved edit sends the channel set-up to the units and tells the page.
class SensorsMenu {
public:
    void fill(CDrwListBox& menu) const;
    void choose(Screen& page, int32_t id);
};

// A route point's stored sensors of the positions its measurements use: with the measuring
// hardware as the only unit, those that differ from the unit's are taken over and named in a
// message over the page; changed tells whether that happened.
void adoptRecordSensors(Screen& page, const k6200::MeasurementSet& stored, std::array<uint8_t, 4> acUsed,
    std::array<uint8_t, 4> dcUsed, bool& changed);
