/*
 * Puts the instrument on its hardware units for the object's lifetime. The constructor notes a
 * replayed record or, failing that, a demo file, and the destructor opens it again; with neither
 * noted, the hardware units stay.
 */
#include "module/common/model/HardwareSourceLease.h"

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/records/RecordPlayer.h"
#include "core/settings/GlobalSettings.h"

// The folder is copied now, so the record reopens from there even if the path table changes.
HardwareSourceLease::HardwareSourceLease()
    : recordFolder_(k6200::PathTable::current().recorderFolder)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    if (const k6200::RecordPlayer* player = state.recordPlayer()) {
        record_ = player->name;
    } else if (state.firstUnitKind() == k6200::UnitKindDemo) {
        demoFile_ = GlobalSettings::live().demoFile;
    }
    // The hardware forgets the demo file, so it is remembered above.
    state.useHardwareUnits();
}

HardwareSourceLease::~HardwareSourceLease()
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    if (!record_.empty()) {
        state.openRecordUnit(recordFolder_, record_, true);
    } else if (!demoFile_.empty()) {
        GlobalSettings::live().demoFile = demoFile_;
        state.useDemoUnits();
    }
}
