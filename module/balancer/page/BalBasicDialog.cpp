/*
 * Edits the balancer's basic settings and the channels of its planes as rows of a dialog, with a
 * moving picture of the rotor beside it. The changes go to copies held by the dialog. choiceValues
 * is the common source of a row's choices: fillChoices turns its values into texts and applyChoice
 * finds the picked one by the same index, while typed numbers come in through parseText. A new
 * plane count is only noted when picked, and fillRows then brings the arrangement and the channels
 * into line. Browsing some rows shows a preview without changing the settings.
 */
#include "module/balancer/page/BalBasicDialog.h"

#include <algorithm>

#include "core/instrument/InstrumentState.h"
#include "core/util/Printf.h"
#include "module/balancer/model/BalancerSettingsRules.h"
#include "module/balancer/page/BalancerAnimation.h"
#include "text/format/BalancerEnumTexts.h"
#include "text/format/ChannelText.h"
#include "text/sections/BalancerBasicDlgTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MeasDlgTexts.h"
#include "ui/resources/GuiResources.h"

namespace {

constexpr int pictureStepMs = 100;
constexpr int resolutionCodes = 5;
// Marks the choice for a typed count; being negative, it cannot be mistaken for one of the listed
// counts.
constexpr int32_t userAverages = -1;

// Each code doubles the divisor: code 0 gives 4 and code 4 gives 64.
std::wstring resolutionText(int32_t code)
{
    return printfText(std::wstring_view(L"%s / %d"), MeasDlgTexts.DataTypeSpeed.str(), 4 << code);
}

// Counts of 0 and 1 both read as off, since a single reading averages nothing.
std::wstring averagesText(uint8_t averages)
{
    return averages > 1 ? std::to_wstring(averages) : CommonTexts.Off.str();
}

} // namespace

BalBasicDialog::BalBasicDialog(const k6200::BalancerSettings& settings, const std::vector<k6200::BalancerPlaneEntry>& table)
    : settings_(settings)
    , table_(table)
    , planes_(settings.getPlaneCount())
{
    // Both entries can be indexed from here on, even when the table came with fewer. This has to
    // precede the comparison of the two channels below.
    table_.resize(2);
    // The single input is not a setting of its own: it is read from two planes that share a
    // channel.
    singleInput_ = planes_ == 2 && table_[0].channel == table_[1].channel;
}

BalBasicDialog::~BalBasicDialog()
{
    // The picture stands beside the dialog on the main window: it goes with the dialog.
    delete picture_.data();
}

bool BalBasicDialog::onInitDialog()
{
    if (!ModalParamDlg::onInitDialog()) {
        return false;
    }
    // As a child of the main window the picture can stand outside the dialog's own area. Without a
    // parent it goes into the dialog.
    picture_ = new BalancerAnimation(parentWidget() != nullptr ? parentWidget() : this);
    return true;
}

int BalBasicDialog::channelCount() const
{
    // At least 1, so that the list of channels is not empty, and at most 256, so that the highest
    // index, 255, still fits the byte that holds a channel.
    return std::clamp(k6200::InstrumentState::instance().acChannelCount(), 1, 256);
}

void BalBasicDialog::fillRows(std::vector<ParamRow>& rows)
{
    // The two counts differ after a choice in the planes row, since that changes planes_ alone.
    // With two planes inside the rotor and a new count of 1, for example, the arrangement becomes
    // the one-plane form; the counts then agree and the next fill skips this block.
    if (planes_ != settings_.getPlaneCount()) {
        settings_.rotorArrangement = k6200::arrangementForPlanes(settings_.rotorArrangement, planes_);
        singleInput_ = false;
        if (planes_ == 2 && table_[0].channel == table_[1].channel) {
            // A return to two planes starts with separate inputs. A keeps its channel and B
            // yields: both on 3 of 8 channels become 3 and 4.
            k6200::keepChannelsApart(table_[0].channel, table_[1].channel, false, false, channelCount());
        }
    }
    // Has to follow the block above, or the picture would show the arrangement of the old plane
    // count.
    showPicture(settings_);
    const int32_t planes = static_cast<int32_t>(planes_);
    rows.push_back({ PlanesRow, BalancerBasicDlgTexts.Planes, planesText(planes) });
    rows.push_back({ ImageRow, BalancerBasicDlgTexts.Image, rotorArrangementText(&settings_.rotorArrangement) });
    if (settings_.needsViewSide()) {
        rows.push_back({ LookRow, BalancerBasicDlgTexts.Look, lookSideText(&settings_.viewSide) });
    }
    rows.push_back({ RotationRow, BalancerBasicDlgTexts.Rotation, rotationText(&settings_.rotation) });
    // With one plane the second entry is not shown but keeps its channel, which comes back into
    // use with two planes.
    if (planes_ == 1) {
        rows.push_back({ ChannelARow, BalancerBasicDlgTexts.Channel, channelNumberText(&table_[0].channel, 0) });
    } else {
        rows.push_back({ InputsRow, BalancerBasicDlgTexts.Inputs, inputsText(&singleInput_) });
        rows.push_back({ ChannelARow, BalancerBasicDlgTexts.ChannelA, channelNumberText(&table_[0].channel, 0) });
        rows.push_back({ ChannelBRow, BalancerBasicDlgTexts.ChannelB, channelNumberText(&table_[1].channel, 0) });
        rows.push_back({ RemoveTrialRow, BalancerBasicDlgTexts.RemoveTrial, removeTrialText(&settings_.trialMassKept) });
    }
    rows.push_back({ MassesRow, BalancerBasicDlgTexts.BalancingMasses, balancingMassesText(&settings_.massRemoval) });
    rows.push_back({ BladesRow, BalancerBasicDlgTexts.Blades, bladeCountText(&settings_.bladeCount) });
    rows.push_back({ MeasModeRow, BalancerBasicDlgTexts.Measmode, measModeText(&settings_.measMode) });
    rows.push_back({ AveragesRow, MeasDlgTexts.Avg, averagesText(settings_.averageCount) });
    rows.push_back({ ResolutionRow, MeasDlgTexts.Resolution, resolutionText(settings_.rateCode) });
}

// The position in the returned list is the choice's index on the screen, so fillChoices and
// applyChoice must both see the same list. A row with no list gives an empty one, and an index
// into it is then refused.
std::vector<int32_t> BalBasicDialog::choiceValues(int32_t rowId) const
{
    switch (rowId) {
    case PlanesRow:
        return { 1, 2 };
    case InputsRow:
        return { 1, 0 };
    case ChannelARow:
    case ChannelBRow: {
        std::vector<int32_t> channels(static_cast<size_t>(channelCount()));
        for (size_t i = 0; i < channels.size(); ++i) {
            channels[i] = static_cast<int32_t>(i);
        }
        return channels;
    }
    case ImageRow:
        // The codes stand in the order of display, not of number, and each list belongs to one
        // plane count. planes_ decides which, so it has to be up to date before the list is built.
        return planes_ == 1 ? std::vector<int32_t> { 4, 0, 1 } : std::vector<int32_t> { 5, 2, 3, 6 };
    case RotationRow:
    case LookRow:
    case RemoveTrialRow:
    case MassesRow:
        return { 0, 1 };
    case MeasModeRow:
        return { static_cast<int32_t>(k6200::measModeSingle), static_cast<int32_t>(k6200::measModeOnlineMeter) };
    case BladesRow:
        // 0 stands for no blades; the second entry leads to a typed number.
        return { 0, ParamEditCycle::manualEntryId };
    case AveragesRow:
        return { 1, 2, 4, 8, 16, 32, userAverages };
    case ResolutionRow:
        return { 0, 1, 2, 3, 4 };
    default:
        return {};
    }
}

void BalBasicDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    // One choice is added for each value, in the same order, so the indexes stay in step with
    // choiceValues.
    for (const int32_t value : choiceValues(rowId)) {
        ParamChoice choice;
        switch (rowId) {
        case PlanesRow:
            choice = { 0, planesText(value), static_cast<uint32_t>(value) == planes_ };
            break;
        case InputsRow: {
            const bool single = value == 1;
            choice = { 0, inputsText(&single), single == singleInput_ };
            break;
        }
        case ChannelARow:
        case ChannelBRow: {
            const auto channel = static_cast<uint8_t>(value);
            const size_t plane = rowId == ChannelARow ? 0 : 1;
            choice = { 0, channelNumberText(&channel, 0), channel == table_[plane].channel };
            break;
        }
        case ImageRow:
            choice = { 0, rotorArrangementText(&value), value == settings_.rotorArrangement };
            break;
        case RotationRow:
            choice = { 0, rotationText(&value), value == settings_.rotation };
            break;
        case LookRow:
            choice = { 0, lookSideText(&value), value == settings_.viewSide };
            break;
        case RemoveTrialRow: {
            const auto kept = static_cast<uint8_t>(value);
            choice = { 0, removeTrialText(&kept), kept == settings_.trialMassKept };
            break;
        }
        case MassesRow: {
            const auto remove = static_cast<uint8_t>(value);
            // Any stored value other than 0 counts as 1, so one of the two choices is marked
            // whatever the byte holds.
            choice = { 0, balancingMassesText(&remove), remove == (settings_.massRemoval != 0 ? 1 : 0) };
            break;
        }
        case MeasModeRow: {
            const auto mode = static_cast<uint32_t>(value);
            choice = { 0, measModeText(&mode), mode == settings_.measMode };
            break;
        }
        case BladesRow:
            // Fewer than 3 blades count as none, in line with typedBladeCount, which turns a typed
            // 2 into 0.
            choice = value == 0 ? ParamChoice { 0, BalancerBasicDlgTexts.BladesNone.str(), settings_.bladeCount < 3 }
                                : ParamChoice { ParamEditCycle::manualEntryId, BalancerBasicDlgTexts.BladesEnterNumber.str(),
                                      settings_.bladeCount >= 3 };
            break;
        case AveragesRow:
            // A stored 0 marks the choice for 1. The entry for a typed count is not marked, so
            // with 12 averages no choice is.
            choice = value == userAverages
                ? ParamChoice { ParamEditCycle::manualEntryId, MeasDlgTexts.USER.str(), false }
                : ParamChoice { 0, averagesText(static_cast<uint8_t>(value)),
                      value == std::max<int32_t>(settings_.averageCount, 1) };
            break;
        case ResolutionRow:
            choice = { 0, resolutionText(value), value == settings_.rateCode };
            break;
        default:
            break;
        }
        choices.push_back(choice);
    }
}

// Covers the three rows that change the picture and leaves the settings alone for others. The
// settings come in as a parameter so that applyChoice can change the dialog's own and
// onChoiceMoved only a copy.
void BalBasicDialog::setValue(k6200::BalancerSettings& settings, int32_t rowId, int32_t value)
{
    switch (rowId) {
    case ImageRow:
        settings.rotorArrangement = value;
        break;
    case RotationRow:
        settings.rotation = value;
        break;
    case LookRow:
        settings.viewSide = value;
        break;
    default:
        break;
    }
}

void BalBasicDialog::applyChoice(int32_t rowId, int choiceIndex)
{
    const std::vector<int32_t> values = choiceValues(rowId);
    // An index outside the list, or any index when the row has no list, changes nothing.
    if (choiceIndex < 0 || choiceIndex >= static_cast<int>(values.size())) {
        return;
    }
    const int32_t value = values[static_cast<size_t>(choiceIndex)];
    switch (rowId) {
    case PlanesRow:
        // Only the count is noted here; the arrangement and the channels follow in fillRows.
        planes_ = static_cast<uint32_t>(value);
        break;
    case InputsRow:
        singleInput_ = value == 1;
        break;
    case ChannelARow:
        table_[0].channel = static_cast<uint8_t>(value);
        break;
    case ChannelBRow:
        table_[1].channel = static_cast<uint8_t>(value);
        break;
    case RemoveTrialRow:
        settings_.trialMassKept = static_cast<uint8_t>(value);
        break;
    case MassesRow:
        settings_.massRemoval = static_cast<uint8_t>(value);
        break;
    case MeasModeRow:
        settings_.measMode = static_cast<uint32_t>(value);
        break;
    case BladesRow:
        // Sets no blades whatever the value; an actual number comes through parseText.
        settings_.bladeCount = 0;
        break;
    case AveragesRow:
        settings_.averageCount = static_cast<uint8_t>(value);
        break;
    case ResolutionRow:
        settings_.rateCode = static_cast<uint8_t>(value);
        break;
    default:
        setValue(settings_, rowId, value);
        break;
    }
    // Runs after the new value is stored, and the plane just chosen wins. With separate inputs, B
    // set to 1 while A is on 1 moves A to 0; with a single input, B set to 5 takes A along to 5. A
    // change in the inputs row counts as a choice of A.
    if (planes_ == 2 && (rowId == InputsRow || rowId == ChannelARow || rowId == ChannelBRow)) {
        k6200::keepChannelsApart(table_[0].channel, table_[1].channel, singleInput_, rowId == ChannelBRow, channelCount());
    }
}

// Typed counts are limited and not refused: 256 becomes 255 in both rows. False tells the caller
// that the row takes no typed text.
bool BalBasicDialog::parseText(int32_t rowId, std::wstring_view text)
{
    if (rowId == BladesRow) {
        settings_.bladeCount = k6200::typedBladeCount(text);
        return true;
    }
    if (rowId == AveragesRow) {
        settings_.averageCount = k6200::typedAverageCount(text);
        return true;
    }
    return false;
}

// The text an entry starts from is at least the smallest useful count: no averaging gives 1 and no
// blades gives 3.
std::wstring BalBasicDialog::entryText(int32_t rowId, const std::wstring& valueText) const
{
    if (rowId == AveragesRow) {
        return settings_.averageCount < 2 ? L"1" : std::to_wstring(settings_.averageCount);
    }
    if (rowId == BladesRow) {
        return settings_.bladeCount <= 3 ? L"3" : std::to_wstring(settings_.bladeCount);
    }
    return valueText;
}

void BalBasicDialog::showPicture(const k6200::BalancerSettings& settings)
{
    if (!picture_) {
        return;
    }
    const ScreenLayout& layout = GuiResources::instance().layout();
    const PixelRect& area = layout.pageArea;
    // The picture gets the full width of the page area and half its height.
    const bool loaded = picture_->load(QSize(area.width(), area.height() / 2), false, settings, false, 0, -1, true);
    // Hidden in this case, so that the picture of earlier settings does not remain on the screen.
    if (!loaded || picture_->noAnimation()) {
        picture_->hide();
        return;
    }
    picture_->placeBottomRightAt(area.right - 4, area.bottom - 4);
    // The picture shares its parent with other widgets and could lie beneath them.
    picture_->raise();
    picture_->play(settings, pictureStepMs);
}

// Previews the choice already selected, before the user has moved to another.
void BalBasicDialog::onChoicesOpened(int32_t rowId)
{
    onChoiceMoved(rowId, cycle().selectedChoice());
}

void BalBasicDialog::onChoiceMoved(int32_t rowId, int choiceIndex)
{
    if (rowId != ImageRow && rowId != RotationRow && rowId != LookRow) {
        return;
    }
    const std::vector<int32_t> values = choiceValues(rowId);
    if (choiceIndex < 0 || choiceIndex >= static_cast<int>(values.size())) {
        return;
    }
    // The preview works on a copy, so moving through the choices leaves the dialog's settings as
    // they are until applyChoice runs.
    k6200::BalancerSettings shown = settings_;
    setValue(shown, rowId, values[static_cast<size_t>(choiceIndex)]);
    showPicture(shown);
}

// Drops the preview and returns to the settings the dialog holds, whether or not a choice was
// taken.
void BalBasicDialog::onChoicesClosed()
{
    showPicture(settings_);
}
