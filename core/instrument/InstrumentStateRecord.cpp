/*
 * Switches the instrument between replaying a stored record and measuring with hardware, and
 * answers questions about the record players that its units hold. Opening turns the unit table to
 * the record kind, then hands one unit the player it has opened. The queries walk the same table
 * and skip units without a player, so with no record open the records count as at their start and
 * none as unpositioned.
 */
#include <algorithm>
#include <utility>

#include "core/instrument/InstrumentState.h"
#include "core/records/RecordPlayer.h"
#include "core/settings/GlobalSettings.h"

namespace k6200 {

namespace {

// Records carry no unit number of their own, so a record made with several units replays on the first.
constexpr int32_t recordUnitIndex = 0;

} // namespace

bool InstrumentState::openRecordUnit(std::wstring_view root, std::wstring_view name, bool withPreview)
{
    GlobalSettings::live().demoFile.clear();
    useKind(UnitKindRecord);
    auto player = std::make_unique<RecordPlayer>();
    const int32_t index = unitCount() == 1 ? 0 : recordUnitIndex;
    // A record that opens but reports a last block below 0 is refused like one that fails to open.
    // The index test keeps an empty unit table from being accessed.
    if (player->open(root, name, withPreview) && player->getLastBlock() >= 0 && index < unitCount()) {
        units_[static_cast<size_t>(index)]->recordPlayer = std::move(player);
        return true;
    }
    player->close();
    GlobalSettings::live().demoFile.clear();
    // Failure ends on the hardware kind, whatever kind was in use before the call.
    useKind(UnitKindHardware);
    return false;
}

const RecordPlayer* InstrumentState::recordPlayer() const
{
    for (const auto& owned : units_) {
        const MeasuringUnit& unit = *owned;
        if (unit.recordPlayer) {
            return unit.recordPlayer.get();
        }
    }
    return nullptr;
}

RecordPlayer* InstrumentState::recordPlayer()
{
    return const_cast<RecordPlayer*>(std::as_const(*this).recordPlayer());
}

bool InstrumentState::isRecordOpen(std::wstring_view root, std::wstring_view name) const
{
    return std::any_of(units_.begin(), units_.end(), [&](const auto& unit) {
        return unit->recordPlayer && unit->recordPlayer->root == root && unit->recordPlayer->name == name;
    });
}

bool InstrumentState::allRecordsAtStart() const
{
    return std::all_of(units_.begin(), units_.end(),
        [](const auto& unit) { return !unit->recordPlayer || unit->recordPlayer->isAtStart(); });
}

bool InstrumentState::anyRecordNotPositioned() const
{
    return std::any_of(units_.begin(), units_.end(),
        [](const auto& unit) { return unit->recordPlayer && !unit->recordPlayer->isPositionSet(); });
}

void InstrumentState::setRecordStartMode(int32_t mode)
{
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        if (unit.recordPlayer) {
            unit.recordPlayer->setStartMode(mode);
        }
    }
}

} // namespace k6200
