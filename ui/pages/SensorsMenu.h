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
    explicit SensorsMenu(Screen& page)
        : page_(page)
    {
    }

    void fill(CDrwListBox& menu) const;
    void choose(int32_t id);

    void editAcChannel(int32_t channel);
    void editAllAcSensors();
    void editAllBearings();
    void editAllIso();
    void editDcChannel(int32_t channel);
    void editAllDcSensors();
    void editTachoChannel(int32_t unit);
    void editAllTachoSensors();
    void editSettlingProlongation();

private:
    // Runs a sensor edit; only units whose supplies it switched get their channel set-up again.
    template <typename Edit> void editSensors(Edit edit);

    Screen& page_;
};

// A route point's stored sensors of the positions its measurements use: with the measuring
// hardware as the only unit, those that differ from the unit's are taken over and named in a
// message over the page; changed tells whether that happened.
void adoptRecordSensors(Screen& page, const k6200::MeasurementSet& stored, std::array<uint8_t, 4> acUsed,
    std::array<uint8_t, 4> dcUsed, bool& changed);
