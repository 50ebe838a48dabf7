/*
 * Builds the sensors menu from the flags of the inputs that have a sensor record. Channel items
 * carry their index in the id, so a handler can split it again with action() and target(); the
 * "all" items and the settling item are added whatever the flags say.
 */
#include "ui/model/SensorsMenuItems.h"

#include "text/format/ChannelText.h"
#include "text/sections/MenuSensorsTexts.h"

using namespace sensorsmenu;

std::vector<MenuItem> sensorsMenuItems(const SensorsMenuState& state)
{
    std::vector<MenuItem> items;
    const MenuSensorsSection& t = MenuSensorsTexts;
    for (size_t c = 0; c < state.acSensors.size(); ++c) {
        if (state.acSensors[c]) {
            items.push_back({ acChannelText(static_cast<int32_t>(c)), itemId(AcChannel, static_cast<int32_t>(c)) });
        }
    }
    items.push_back({ t.AllAcSensors, AllAcSensors });
    items.push_back({ t.AllBearings, AllBearings });
    items.push_back({ t.AllIso, AllIso });
    for (size_t c = 0; c < state.dcSensors.size(); ++c) {
        if (state.dcSensors[c]) {
            // DC channel 2 gets 2 * 256 + 5 = 517, which splits back into action 5 and target 2.
            items.push_back({ dcChannelText(static_cast<int32_t>(c)), itemId(DcChannel, static_cast<int32_t>(c)) });
        }
    }
    items.push_back({ t.AllDcSensors, AllDcSensors });
    if (state.tachoSensors.size() == 1) {
        // The plain id equals itemId(Tacho, 0), so target() yields unit 0.
        items.push_back({ t.Tacho, Tacho });
    } else if (state.tachoSensors.size() > 1) {
        for (size_t u = 0; u < state.tachoSensors.size(); ++u) {
            if (state.tachoSensors[u]) {
                items.push_back({ tachoChannelText(static_cast<int32_t>(u)), itemId(Tacho, static_cast<int32_t>(u)) });
            }
        }
        items.push_back({ t.AllTachoSensors, AllTachoSensors });
    }
    items.push_back({ t.SettlingProlongation, SettlingProlongation });
    return items;
}
