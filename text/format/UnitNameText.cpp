/*
 * Names the signal source by precedence: a record player, when there is one, hides the unit kind,
 * and without one the first unit decides.
 */
#include "text/format/UnitNameText.h"

#include "core/instrument/InstrumentState.h"
#include "core/records/RecordPlayer.h"
#include "core/settings/GlobalSettings.h"
#include "core/util/AbsentValueText.h"
#include "text/sections/SignalSourceTexts.h"

std::wstring unitNameText(const k6200::InstrumentState& instrument)
{
    if (const k6200::RecordPlayer* player = instrument.recordPlayer()) {
        return player->name;
    }
    switch (instrument.firstUnitKind()) {
    case k6200::UnitKindHardware:
        // Follows the language, unlike the fixed names of the sound card and computed units.
        return SignalSourceTexts.Live;
    case k6200::UnitKindDemo:
        // Read from the live settings at each call, so a change of demo file shows at the next
        // one.
        return GlobalSettings::live().demoFile;
    case k6200::UnitKindSoundCard:
        return L"Sound Card";
    case k6200::UnitKindComputed:
        return L"Math";
    default:
        return std::wstring(AbsentValueText);
    }
}
