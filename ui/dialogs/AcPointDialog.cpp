/*
 * Shows and edits the AC sensor, the ISO machine class and the bearing of a measuring point as
 * rows of one dialog. A load function copies the records in, turns on the matching row groups and
 * fixes the length unit. fillRows then builds the rows from those copies, fillChoices offers the
 * values of a row, and applyChoice or storeNumber writes the answer back into the copy. Rows and
 * choices handled by none of the cases here go to SensorValueDialog. Bearing choices also update
 * the list of recent bearings in InstrumentState, which outlives the dialog.
 */
#include "ui/dialogs/AcPointDialog.h"

#include <cmath>

#include "core/instrument/InstrumentState.h"
#include "core/instrument/SensorParamRows.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/UnitConversion.h"
#include "core/util/NoValueMath.h"
#include "core/util/Printf.h"
#include "text/format/ChannelText.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"
#include "text/format/SensorText.h"
#include "text/format/UnitText.h"
#include "text/sections/BearingSettingsDlgTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/IsoSettingsDlgTexts.h"
#include "text/sections/SensorDlgTexts.h"
#include "ui/dialogs/DlgFind.h"
#include "ui/model/SensorChoices.h"
#include "ui/windows/HelperWindow.h"

using namespace k6200;

namespace {

// isTextRow tests the span from ballsRow to contactAngleRow, so these four numbers must stay
// consecutive with these two at the ends.
constexpr int32_t ballsRow = 65;
constexpr int32_t ballDiameterRow = 66;
constexpr int32_t pitchDiameterRow = 67;
constexpr int32_t contactAngleRow = 68;
// Bearing type choices: database, user, undef, then the recently used bearings from 3 on.
constexpr int32_t firstRecentBearing = 3;

// The result is taken over only when the modal run ends with 1. Any other ending returns false,
// and chooseBearing then drops the copy it passed in.
bool runBearingSearch(BearingSetting& setting)
{
    DlgFindBear find(setting);
    if (find.runModal() != 1) {
        return false;
    }
    find.takeResult(setting);
    return true;
}

} // namespace

// An empty search function falls back to the built-in search dialog. The lists with fixed entries
// are filled once here; the bearing list is left to fillChoices because its recent entries change.
AcPointDialog::AcPointDialog(BearingSearch search)
    : SensorValueDialog(false, acSensorUnits())
    , search_(search ? std::move(search) : BearingSearch(runBearingSearch))
{
    onOff_.add(CommonTexts.On, 1);
    onOff_.add(CommonTexts.Off, 0);
    // The undefined entry takes index 0, so channel c sits at index c + 1: with two DC channels
    // the values are noGapChannel, 0, 1. Code must go through value(index) and not use the index
    // as a channel.
    gapChannels_.add(SensorDlgTexts.DcGapChannelUndef, SensorAC::noGapChannel);
    for (int32_t c = 0; c < InstrumentState::instance().dcChannelCount(); ++c) {
        const uint8_t channel = static_cast<uint8_t>(c);
        gapChannels_.add(dcGapChannelText(&channel), channel);
    }
    groups_.add(IsoSettingsDlgTexts.GroupUndef, 0);
    for (uint8_t g = 1; g <= 4; ++g) {
        groups_.add(intText(g), g);
    }
    foundations_.add(IsoSettingsDlgTexts.FoundationRigid, 0);
    foundations_.add(IsoSettingsDlgTexts.FoundationFlexible, 1);
    races_.add(BearingSettingsDlgTexts.RotationRaceIn, 0);
    races_.add(BearingSettingsDlgTexts.RotationRaceOut, 1);
}

// Defined here because the header only declares HelperWindow, and the unique_ptr needs the
// complete type to delete it.
AcPointDialog::~AcPointDialog() = default;

void AcPointDialog::loadAll(const SensorAC& sensor, const BearingSetting& bearing, const IsoMachineClass& iso)
{
    sensor_ = sensor;
    bearing_ = bearing;
    iso_ = iso;
    // The group flags are set here and cleared nowhere, so a dialog object shows the rows of every
    // group loaded into it so far.
    sensorRows_ = isoRows_ = bearingRows_ = true;
    noPosition_ = false;
    prepare();
}

// With noPosition_ set, the sensor rows end after the unit: both the position row and the gap
// channel row are left out.
void AcPointDialog::loadSensor(const SensorAC& sensor)
{
    sensor_ = sensor;
    sensorRows_ = true;
    noPosition_ = true;
    prepare();
}

void AcPointDialog::loadBearing(const BearingSetting& bearing)
{
    bearing_ = bearing;
    bearingRows_ = true;
    prepare();
}

void AcPointDialog::loadIso(const IsoMachineClass& iso)
{
    iso_ = iso;
    isoRows_ = true;
    prepare();
}

// Runs at the end of each load function, so the length unit follows the live settings as they were
// at loading. For inches the factor is 25.4, otherwise 1. The bearing record itself stays in
// millimetres; only display and input are converted.
void AcPointDialog::prepare()
{
    if (GlobalSettings::live().unitsType == 1) {
        lengthUnit_ = L"in";
        const Unit inch(UnitInch);
        const Unit millimetre(UnitMetre, PrefixMilli);
        lengthFactor_ = unitConversionFactor(&inch, &millimetre);
    } else {
        lengthUnit_ = L"mm";
        lengthFactor_ = 1.0;
    }
}

void AcPointDialog::fillSensorRows(std::vector<ParamRow>& rows)
{
    if (sensor_.name.length() > 0) {
        std::wstring name;
        writeSensorAxisText(name, sensor_.name.view(), static_cast<int>(sensor_.trailingWord));
        rows.push_back({ RowSensorName, SensorDlgTexts.Name, rowValueText(RowSensorName, name) });
    }
    rows.push_back(
        { RowSensorIcp, SensorDlgTexts.Icp, rowValueText(RowSensorIcp, onOff_.labelOf(sensor_.icp, L"???")) });
    rows.push_back(sensitivityRow(sensitivityLabel));
    rows.push_back(unitRow());
    if (noPosition_) {
        return;
    }
    rows.push_back(positionRow());
    // The gap channel is offered for displacement units only. Hiding the row leaves the stored
    // channel in sensor_ as it was.
    if (isDisplacementUnit(sensor_.unit)) {
        rows.push_back({ RowSensorGapChannel, SensorDlgTexts.DcGapChannel,
            rowValueText(RowSensorGapChannel, dcGapChannelText(&sensor_.gapChannel)) });
    }
}

// The source decides how many rows appear: one without a bearing, two for a database bearing (its
// name and the rotating race), and six for user geometry, where the four dimensions can be typed
// in.
void AcPointDialog::fillBearingRows(std::vector<ParamRow>& rows)
{
    const BearingSettingsDlgSection& t = BearingSettingsDlgTexts;
    std::wstring type = bearing_.source == BearingSetting::FromDatabase ? std::wstring(bearing_.bearing.name)
        : bearing_.source == BearingSetting::GeometryOnly               ? t.BearingTypeUser.str()
                                                                        : t.BearingTypeUndef.str();
    rows.push_back({ RowBearing, t.BearingType, rowValueText(RowBearing, type) });
    if (bearing_.source == BearingSetting::NoBearing) {
        return;
    }
    rows.push_back({ RowBearingOuterRing, t.BearingRotationRace,
        rowValueText(RowBearingOuterRing, races_.labelOf(bearing_.outerRingRotates, L"???")) });
    if (bearing_.source != BearingSetting::GeometryOnly) {
        return;
    }
    const BearingRecord& b = bearing_.bearing;
    // Divides the stored millimetres by the factor, the reverse of storeNumber: 50.8 mm is shown
    // as 2 when the unit is inches.
    const auto length = [this](double mm) { return numberText(mm / lengthFactor_, 5, true, false, false); };
    rows.push_back({ ballsRow, t.NB, rowValueText(ballsRow, numberText(b.elements, 4, true, false, false)) });
    rows.push_back({ ballDiameterRow, printfText(std::wstring_view(L"%s[%s]"), t.BD.str(), lengthUnit_),
        rowValueText(ballDiameterRow, length(b.ballDiameter)) });
    rows.push_back({ pitchDiameterRow, printfText(std::wstring_view(L"%s[%s]"), t.PD.str(), lengthUnit_),
        rowValueText(pitchDiameterRow, length(b.pitchDiameter)) });
    rows.push_back({ contactAngleRow, printfText(std::wstring_view(L"%s[\u00b0]"), t.FI.str()),
        rowValueText(contactAngleRow, printfText(std::wstring_view(L"%+.1f"), b.contactAngle)) });
}

void AcPointDialog::fillRows(std::vector<ParamRow>& rows)
{
    if (sensorRows_) {
        fillSensorRows(rows);
    }
    if (isoRows_) {
        rows.push_back({ RowMachineGroup, IsoSettingsDlgTexts.IsoMachineGroup,
            rowValueText(RowMachineGroup, groups_.labelOf(iso_.group, L"???")) });
        // The foundation is asked for only once a machine group is set.
        if (iso_.hasGroup()) {
            rows.push_back({ RowMachineFoundation, IsoSettingsDlgTexts.IsoMachineFoundation,
                rowValueText(RowMachineFoundation, foundations_.labelOf(iso_.foundation, L"???")) });
        }
    }
    if (bearingRows_) {
        fillBearingRows(rows);
    }
}

// Each list is filled with the value now stored as the present one. applyChoice later looks up its
// index in the same list, so a row added here needs its counterpart there.
void AcPointDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    switch (rowId) {
    case RowSensorIcp:
        onOff_.fill(choices, sensor_.icp);
        break;
    case RowSensorGapChannel:
        gapChannels_.fill(choices, sensor_.gapChannel);
        break;
    case RowMachineGroup:
        groups_.fill(choices, iso_.group);
        break;
    case RowMachineFoundation:
        foundations_.fill(choices, iso_.foundation);
        break;
    case RowBearingOuterRing:
        races_.fill(choices, bearing_.outerRingRotates);
        break;
    case RowBearing: {
        const BearingSettingsDlgSection& t = BearingSettingsDlgTexts;
        // Built anew on each opening, since the recent bearings may have changed. The list must
        // then stay untouched until applyChoice has used the index.
        bearingTypes_ = {};
        bearingTypes_.add(t.BearingTypeDatabase, BearingSetting::FromDatabase);
        bearingTypes_.add(t.BearingTypeUser, BearingSetting::GeometryOnly);
        bearingTypes_.add(t.BearingTypeUndef, BearingSetting::NoBearing);
        const RecentList<BearingRecord>& recent = InstrumentState::instance().recentBearings;
        // Runs backwards, so the highest index follows the fixed entries. The value still carries
        // the original index: with three recent bearings the values are 5, 4, 3, and chooseBearing
        // turns 5 back into index 2.
        for (int i = recent.count() - 1; i >= 0; --i) {
            bearingTypes_.add(recent.at(i)->name, firstRecentBearing + i);
        }
        // The present value is the source alone, so the mark belongs to one of the fixed entries
        // and not to a recent bearing.
        bearingTypes_.fill(choices, bearing_.source);
        break;
    }
    default:
        SensorValueDialog::fillChoices(rowId, choices);
        break;
    }
}

void AcPointDialog::chooseBearing(int32_t value)
{
    RecentList<BearingRecord>& recent = InstrumentState::instance().recentBearings;
    switch (value) {
    case BearingSetting::FromDatabase: {
        // The search works on a copy, so a cancelled search leaves the present bearing and the
        // recent list unchanged.
        BearingSetting found = bearing_;
        if (search_(found)) {
            bearing_ = found;
            recent.addBearing(&bearing_.bearing);
        }
        break;
    }
    case BearingSetting::GeometryOnly:
        bearing_.source = BearingSetting::GeometryOnly;
        // User geometry starts from an empty record, which also discards dimensions typed earlier
        // when the entry is chosen again. The rotating race lies outside the record and is kept.
        bearing_.bearing = BearingRecord::emptyRecord();
        break;
    case BearingSetting::NoBearing:
        bearing_.setNone();
        break;
    default:
        // A null record, for an index the list does not hold, leaves the bearing as it is.
        if (const BearingRecord* record = recent.at(value - firstRecentBearing)) {
            // Copied first, because addBearing changes the very list that the pointer refers to.
            const BearingRecord chosen = *record;
            bearing_.setRecord(&chosen);
            recent.addBearing(&chosen);
        }
        break;
    }
}

// The index must come from the list that fillChoices filled for this row, since the looked-up
// value is dereferenced without a test.
void AcPointDialog::applyChoice(int32_t rowId, int index)
{
    switch (rowId) {
    case RowSensorIcp:
        sensor_.icp = *onOff_.value(index);
        break;
    case RowSensorGapChannel:
        sensor_.gapChannel = *gapChannels_.value(index);
        break;
    case RowMachineGroup:
        iso_.group = *groups_.value(index);
        break;
    case RowMachineFoundation:
        iso_.foundation = *foundations_.value(index);
        break;
    case RowBearingOuterRing:
        bearing_.outerRingRotates = *races_.value(index);
        break;
    case RowBearing:
        chooseBearing(*bearingTypes_.value(index));
        break;
    default:
        SensorValueDialog::applyChoice(rowId, index);
        break;
    }
}

void AcPointDialog::unitChosen()
{
    const Unit millivolt(UnitVolt, PrefixMilli);
    sensitivityForUnit(sensor_.unit, millivolt, sensor_.sensitivity, nullptr);
}

// Signs are dropped for all but the contact angle, and lengths are brought to millimetres: 2
// entered in inches is stored as 50.8. False means the row is not one of the four dimensions and
// nothing was stored.
bool AcPointDialog::storeNumber(int32_t rowId, double number)
{
    BearingRecord& b = bearing_.bearing;
    switch (rowId) {
    case ballsRow:
        // The count is cut to a whole number, not rounded: 8.7 becomes 8, and -9 becomes 9.
        b.elements = std::abs(std::trunc(number));
        return true;
    case ballDiameterRow:
        b.ballDiameter = std::abs(number) * lengthFactor_;
        return true;
    case pitchDiameterRow:
        b.pitchDiameter = std::abs(number) * lengthFactor_;
        return true;
    case contactAngleRow:
        b.contactAngle = normalizeAngle180(number);
        return true;
    default:
        return false;
    }
}

// Typing is allowed only for user geometry, so the dimensions of a database bearing cannot be
// altered.
bool AcPointDialog::isTextRow(int32_t rowId) const
{
    return rowId >= ballsRow && rowId <= contactAngleRow && bearing_.source == BearingSetting::GeometryOnly;
}

void AcPointDialog::onChoicesOpened(int32_t rowId)
{
    if (rowId == RowMachineGroup) {
        isoHint_ = std::make_unique<HelperWindow>();
        isoHint_->create();
    } else {
        SensorValueDialog::onChoicesOpened(rowId);
    }
}

void AcPointDialog::onChoicesClosed()
{
    // Runs for each row; without a hint the reset does nothing.
    isoHint_.reset();
    SensorValueDialog::onChoicesClosed();
}

int AcPointDialog::choiceListBottom(int32_t rowId) const
{
    // The hint is made when the list opens, before the list is placed.
    if (rowId == RowMachineGroup && isoHint_) {
        // Ends the list 20 pixels above the hint so that both can be read: a hint starting at 400
        // puts the bottom of the list at 380.
        return isoHint_->geometry().top() - 20;
    }
    return SensorValueDialog::choiceListBottom(rowId);
}
