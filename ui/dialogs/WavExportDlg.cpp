/*
 * Edits a copy of the WAV export settings: one factor row per gain, the mixer and the output
 * range. Ranges and factors can be picked or typed, so both applyChoice and parseText write to the
 * same fields of the copy. editWavExport runs the dialog on the live settings, and after
 * acceptance makes the copy live and has it written.
 */
#include "ui/dialogs/WavExportDlg.h"

#include <cmath>

#include "core/settings/Config.h"
#include "core/util/Printf.h"
#include "text/format/NumberText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/RecorderTexts.h"
#include "ui/dialogs/CheckedNumber.h"
#include "ui/dialogs/SettingsSave.h"

namespace {

constexpr int32_t rangeRow = 1;
constexpr int32_t mixerRow = 2;
// Factor rows take the ids from here upwards, one per gain, so gain i has the id 3 + i. Fixed rows
// must keep ids below this one.
constexpr int32_t firstFactorRow = 3;

std::wstring threeDigits(double value)
{
    return numberText(value, 3, true, false, false);
}

std::wstring rangeLabel()
{
    return RecorderTexts.Range.str() + L" [V]";
}

} // namespace

WavExportDlg::WavExportDlg(const WavExportSettings& settings)
    : edited_(settings)
{
    // Type 0 carries its own volts, while types 1 and 2 are told apart by the type alone, so their
    // 0.0 is a mere filler that Range's comparison ignores.
    ranges_.add(threeDigits(1.5), { 0, 1.5 });
    ranges_.add(RecorderTexts.RangeMax, { 1, 0.0 });
    ranges_.add(RecorderTexts.RangeAuto, { 2, 0.0 });
    ranges_.addManualEntry(MeasDlgTexts.USER);
    factors_.add(L"1", 1.0);
    factors_.add(L"0", 0.0);
    factors_.addManualEntry(MeasDlgTexts.USER);
    onOff_.add(CommonTexts.On, true);
    onOff_.add(CommonTexts.Off, false);
}

void WavExportDlg::fillRows(std::vector<ParamRow>& rows)
{
    // The rows appear as factors, mixer, range, whatever their ids. Numbering for the user starts
    // at 1, so gains[0] is labelled with 1.
    for (size_t i = 0; i < edited_.gains.size(); ++i) {
        rows.push_back({ firstFactorRow + static_cast<int32_t>(i),
            printfText(std::wstring_view(L"%s%d"), MenuSensorsTexts.Ac.str(), static_cast<int>(i + 1)),
            threeDigits(edited_.gains[i]) });
    }
    rows.push_back({ mixerRow, RecorderTexts.Mixer, onOff_.labelOf(edited_.mixer, L"???") });
    // Auto is the fallback: it also stands for a type 0 whose value is not above zero.
    std::wstring range = RecorderTexts.RangeAuto;
    if (edited_.rangeType == 1) {
        range = RecorderTexts.RangeMax;
    } else if (edited_.rangeType == 0 && edited_.rangeValue > 0.0) {
        range = threeDigits(edited_.rangeValue);
    }
    rows.push_back({ rangeRow, rangeLabel(), range });
}

void WavExportDlg::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    if (rowId == rangeRow) {
        ranges_.fill(choices, { edited_.rangeType, edited_.rangeValue });
    } else if (rowId == mixerRow) {
        onOff_.fill(choices, edited_.mixer);
    } else {
        // An id that is neither range nor mixer is taken as a factor row and indexes gains
        // directly, here as in applyChoice and parseText.
        factors_.fill(choices, edited_.gains[static_cast<size_t>(rowId - firstFactorRow)]);
    }
}

void WavExportDlg::applyChoice(int32_t rowId, int index)
{
    if (rowId == rangeRow) {
        const Range& range = *ranges_.value(index);
        edited_.rangeType = range.type;
        // The volts survive a change to maximum or automatic: after 5 V and then maximum,
        // rangeValue is still 5.
        if (range.type == 0) {
            edited_.rangeValue = range.value;
        }
    } else if (rowId == mixerRow) {
        edited_.mixer = *onOff_.value(index);
    } else {
        edited_.gains[static_cast<size_t>(rowId - firstFactorRow)] = *factors_.value(index);
    }
}

bool WavExportDlg::parseText(int32_t rowId, std::wstring_view text)
{
    if (rowId == rangeRow) {
        const std::optional<double> volts = checkedNumber(rangeLabel(), text, 0.1, 12.0);
        if (!volts) {
            return false;
        }
        // Typed volts, from 0.1 to 12, make the range a fixed one, whatever type was set before.
        edited_.rangeType = 0;
        edited_.rangeValue = *volts;
        return true;
    }
    // Larger factors would scale the samples beyond what a double holds.
    const std::optional<double> factor = checkedNumber(cycle().editTitle(), text, -wavGainLimit, wavGainLimit);
    if (!factor) {
        return false;
    }
    // The sign is dropped, so -0.5 is accepted and stored as 0.5.
    edited_.gains[static_cast<size_t>(rowId - firstFactorRow)] = std::abs(*factor);
    return true;
}

bool editWavExport()
{
    WavExportDlg dialog(ModuleSettings::live().wavExport);
    if (!dialog.runParams()) {
        return false;
    }
    ModuleSettings::live().wavExport = dialog.settings();
    saveSettings([] { Config::instance().writeWavExport(); });
    return true;
}
