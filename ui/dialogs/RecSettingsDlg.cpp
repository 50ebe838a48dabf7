/*
 * Builds the rows, choice lists and entry checks for editing a record's sampling and trigger
 * settings. The constructor fills the lists once; from then on the row id ties everything
 * together: rows are made from two bound records, a list opens on the current value of its row,
 * and a picked index or typed text goes back into the same field. A pick is stored first and both
 * records are then corrected, while typed text is tried on a copy and stored only when the check
 * accepts it. RecSettingsDlg owns the two records, so its load has to come before the run for the
 * caller's values to show.
 */
#include "ui/dialogs/RecSettingsDlg.h"

#include <cmath>

#include "core/instrument/InstrumentState.h"
#include "core/instrument/MeasurementChecks.h"
#include "core/measure/RecordChecks.h"
#include "core/settings/ChannelNumberText.h"
#include "core/units/DisplayUnits.h"
#include "core/util/FrequencyRange.h"
#include "core/util/Printf.h"
#include "text/format/ChannelText.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"
#include "text/format/ParamText.h"
#include "text/format/ReturnedText.h"
#include "text/format/UnitText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/RecordDlgTexts.h"
#include "text/sections/TrigDlgTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/EnteredNumber.h"

using namespace k6200;

namespace {

// These two rows have no RowRecord id. Their numbers must differ from the RowRecord values used
// below, since all of them are cases of the same switches.
constexpr int32_t groupRow = 74;
constexpr int32_t triggerChannelFlagRow = 77;
// One row per channel; the ids stay apart from the record rows.
constexpr int32_t firstAcRow = 750;
// The DC ids start ten after the AC ids. With more than 10 AC channels the ranges would overlap,
// and a DC row would be taken for an AC row because that test comes first.
constexpr int32_t firstDcRow = 760;

// The upper end is excluded: with 4 channels, ids 750 to 753 match and 754 does not. Callers need
// this test before they subtract firstAcRow to index acEnable.
bool isAcRow(int32_t rowId)
{
    return rowId >= firstAcRow && rowId < firstAcRow + static_cast<int32_t>(RecordSettings::acChannels);
}

// Guards the index into dcEnable in the same way.
bool isDcRow(int32_t rowId)
{
    return rowId >= firstDcRow && rowId < firstDcRow + static_cast<int32_t>(RecordSettings::dcChannels);
}

std::wstring onOffText(uint8_t flag)
{
    return flag != 0 ? CommonTexts.On.str() : CommonTexts.Off.str();
}

} // namespace

// The frequency range is derived from the rate on each call, so the two cannot drift apart. The
// unit name is written once, at the end, and holds for both numbers.
std::wstring samplingRateText(uint32_t rate)
{
    const auto range = static_cast<uint32_t>(fmaxForSamplingRate(static_cast<int32_t>(rate)));
    return printfText(std::wstring_view(L"%s  %s=%s%s"), frequencyIntText(&rate), RecordDlgTexts.FrequencyRange.str(),
        frequencyIntText(&range), frequencyUnitName());
}

// Keeps references to both records, which must live as long as the dialog. Their contents must not
// be read in this constructor, because RecSettingsDlg passes members that are not constructed yet.
RecSettingsDlgHelper::RecSettingsDlgHelper(RecordSettings& settings, RecordTrigger& trigger, bool readOnly)
    : ModalParamDlg(readOnly)
    , settings_(settings)
    , trigger_(trigger)
{
    for (const uint32_t rate : { 196608u, 65536u, 32768u, 16384u, 8192u, 4096u, 2048u, 1024u, 512u, 256u, 128u, 64u }) {
        rates_.add(frequencyIntText(&rate), rate);
    }
    // The stored value is the unit's number from 0; the letter is just its label. The list is made
    // once, from the unit count at construction.
    for (int32_t unit = 0; unit < InstrumentState::instance().unitCount(); ++unit) {
        groups_.add(unitLetterText(&unit), static_cast<uint32_t>(unit));
    }
    onOff_.add(CommonTexts.On, 1);
    onOff_.add(CommonTexts.Off, 0);
    // Two ready-made lengths; any other comes through the manual entry and has to pass the check
    // in parseRecordText.
    for (const float minutes : { 0.0f, 10.0f }) {
        lengths_.add(returnedText(writeRequiredTimeText, &minutes), minutes);
    }
    lengths_.addManualEntry(MeasDlgTexts.USER);
    modes_.add(RecordDlgTexts.RecTriggerFreerun, TriggerFreeRun);
    modes_.add(RecordDlgTexts.RecTriggerExternal, TriggerExternal);
    modes_.add(RecordDlgTexts.RecTriggerAmplitude, TriggerAmplitude);
    // Trigger channels are stored from 0 within their unit, so the list is the same for each
    // group.
    for (uint8_t channel = 0; channel < RecordSettings::acChannels; ++channel) {
        channels_.add(channelNumberText(&channel, 1), channel);
    }
    const float none = 0.0f;
    preTriggers_.add(paramFloatText(&none), none);
    preTriggers_.addManualEntry(MeasDlgTexts.USER);
}

// Appends the rows in display order. Which rows exist depends on the values, so a change of group
// or trigger mode shows only after the rows are built again.
void RecSettingsDlgHelper::fillRecordRows(std::vector<ParamRow>& rows)
{
    const InstrumentState& state = InstrumentState::instance();
    const auto group = static_cast<int32_t>(settings_.group);
    rows.push_back({ RowRecordSamplingRate, recorderParamLabel(RowRecordSamplingRate),
        samplingRateText(settings_.samplingRate) });
    // With a single unit there is nothing to choose. A stored group other than 0 still gets its
    // row, so that it can be seen and set back.
    if (state.unitCount() > 1 || group != 0) {
        rows.push_back({ groupRow, RecordDlgTexts.Group, unitLetterText(&group) });
    }
    for (int32_t c = 0; c < static_cast<int32_t>(RecordSettings::acChannels); ++c) {
        // The id carries the channel: firstAcRow + 2 is channel 2, counted from 0, and subtracting
        // firstAcRow gives the index back.
        rows.push_back({ firstAcRow + c, acChannelTextOfUnit(c, group), onOffText(settings_.acEnable[static_cast<size_t>(c)]) });
    }
    for (int32_t c = 0; c < static_cast<int32_t>(RecordSettings::dcChannels); ++c) {
        rows.push_back({ firstDcRow + c, dcChannelTextOfUnit(c, group), onOffText(settings_.dcEnable[static_cast<size_t>(c)]) });
    }
    rows.push_back({ triggerChannelFlagRow, RecordDlgTexts.TrigChannel, onOffText(settings_.tachoEnable) });
    for (const int32_t row : { RowRecordLengthLimit, RowRecordTriggerMode }) {
        rows.push_back({ row, recorderParamLabel(row), recorderValueText(trigger_, row) });
    }
    if (trigger_.mode == TriggerAmplitude) {
        rows.push_back({ RowRecordTriggerChannel, recorderParamLabel(RowRecordTriggerChannel),
            recorderValueText(trigger_, RowRecordTriggerChannel) });
        const SensorAC* sensor = state.acSensor(group * state.acChannelsPerUnit() + trigger_.channel);
        const std::wstring unit = sensor != nullptr ? unitText(&sensor->unit) : std::wstring(L"???");
        rows.push_back({ RowRecordTriggerLevel,
            printfText(std::wstring_view(L"%s [%s]"), TrigDlgTexts.TresholdLevel.str(), unit),
            recorderValueText(trigger_, RowRecordTriggerLevel) });
    }
    // A free run has no trigger event to reach back from, so the pre-trigger is shown for the
    // other modes.
    if (trigger_.mode != TriggerFreeRun) {
        rows.push_back({ RowRecordPreTrigger, recorderParamLabel(RowRecordPreTrigger),
            recorderValueText(trigger_, RowRecordPreTrigger) });
    }
}

// Fills the list of one row and marks its current value. Channel rows are found by id range first
// and then fall through to the default case. The trigger level has no case, as it is typed
// directly.
void RecSettingsDlgHelper::fillRecordChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    if (isAcRow(rowId)) {
        onOff_.fill(choices, settings_.acEnable[static_cast<size_t>(rowId - firstAcRow)]);
    } else if (isDcRow(rowId)) {
        onOff_.fill(choices, settings_.dcEnable[static_cast<size_t>(rowId - firstDcRow)]);
    }
    switch (rowId) {
    case RowRecordSamplingRate:
        rates_.fill(choices, settings_.samplingRate);
        break;
    case groupRow:
        groups_.fill(choices, settings_.group);
        break;
    case triggerChannelFlagRow:
        onOff_.fill(choices, settings_.tachoEnable);
        break;
    case RowRecordLengthLimit:
        lengths_.fill(choices, trigger_.lengthLimit);
        break;
    case RowRecordTriggerMode:
        modes_.fill(choices, trigger_.mode);
        break;
    case RowRecordTriggerChannel:
        channels_.fill(choices, trigger_.channel);
        break;
    case RowRecordPreTrigger:
        preTriggers_.fill(choices, trigger_.preTrigger);
        break;
    default:
        break;
    }
}

// The index counts in the list that fillRecordChoices filled for the same row. It must name an
// entry that holds a value, because the result is dereferenced.
void RecSettingsDlgHelper::applyRecordChoice(int32_t rowId, int index)
{
    if (isAcRow(rowId)) {
        settings_.acEnable[static_cast<size_t>(rowId - firstAcRow)] = *onOff_.value(index);
    } else if (isDcRow(rowId)) {
        settings_.dcEnable[static_cast<size_t>(rowId - firstDcRow)] = *onOff_.value(index);
    }
    switch (rowId) {
    case RowRecordSamplingRate:
        settings_.samplingRate = *rates_.value(index);
        break;
    case groupRow:
        settings_.group = *groups_.value(index);
        break;
    case triggerChannelFlagRow:
        settings_.tachoEnable = *onOff_.value(index);
        break;
    case RowRecordLengthLimit:
        trigger_.lengthLimit = *lengths_.value(index);
        break;
    case RowRecordTriggerMode:
        trigger_.mode = *modes_.value(index);
        break;
    case RowRecordTriggerChannel:
        trigger_.channel = *channels_.value(index);
        break;
    case RowRecordPreTrigger:
        trigger_.preTrigger = *preTriggers_.value(index);
        break;
    default:
        break;
    }
    // A pick can clash with a field other than its own, so both records are corrected together
    // after it. Other rows may change as well and have to be read again.
    correctRecordParams(trigger_, settings_);
}

// Returns true only when the value has been stored. After an unreadable number or a broken rule
// the user gets a message and trigger_ stays as it was.
bool RecSettingsDlgHelper::parseRecordText(int32_t rowId, std::wstring_view text)
{
    const std::optional<double> number = parseEnteredNumber(text);
    // The narrowing test catches numbers that fit a double but not a float: 1e39 becomes infinite
    // and is refused like unreadable text.
    if (!number || !std::isfinite(static_cast<float>(*number))) {
        showZeroValueMessage(cycle().editTitle(), text);
        return false;
    }
    // The new value goes into a copy, so the check sees it together with the other trigger fields
    // while trigger_ is still unchanged.
    RecordTrigger typed = trigger_;
    const auto value = static_cast<float>(*number);
    switch (rowId) {
    case RowRecordLengthLimit:
        typed.lengthLimit = value;
        break;
    case RowRecordTriggerLevel:
        typed.level = value;
        break;
    case RowRecordPreTrigger:
        typed.preTrigger = value;
        break;
    default:
        return false;
    }
    RecorderCheck found;
    if (!checkRecorderSettings(typed, settings_, found, false)) {
        std::vector<std::wstring> errors;
        appendRecorderCheckTexts(errors, found);
        showMessageLines(MessagesTexts.RecordError, errors);
        return false;
    }
    trigger_ = typed;
    return true;
}

// The base class is constructed before record_ and start_. Passing them is fine as long as the
// base constructor only binds the references.
RecSettingsDlg::RecSettingsDlg()
    : RecSettingsDlgHelper(record_, start_)
{
}

// Copies into the members that the base class refers to, so nothing has to be bound again. On a
// second call, a null pointer keeps what the first one loaded.
void RecSettingsDlg::load(const RecordSettings* settings, const RecordTrigger* trigger)
{
    if (settings != nullptr) {
        record_ = *settings;
    }
    if (trigger != nullptr) {
        start_ = *trigger;
    }
}

// The level has no choice list, so it is typed at once; length and pre-trigger are typed through
// the manual entry of their lists.
bool RecSettingsDlg::isTextRow(int32_t rowId) const
{
    return rowId == RowRecordTriggerLevel;
}
