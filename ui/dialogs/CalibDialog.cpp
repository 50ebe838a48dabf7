/*
 * Shows the calibration settings as rows and writes each accepted entry into edited_, a copy of
 * the caller's settings. The constructor builds the fixed choice lists; fillChoices() offers the
 * list of a row and applyChoice() turns the picked index back into a value through the same list,
 * while typed rows go through parseText(). A csv path passes through chooseCsvFile() whether
 * picked or typed, which may set emptyCsv_. editCalibration() copies the settings out and empties
 * the file only after the dialog was accepted.
 */
#include "ui/dialogs/CalibDialog.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/stream/StreamFile.h"
#include "platform/FsPath.h"
#include "platform/WideFormat.h"
#include "text/format/ChannelText.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/CalibDlgTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/EnteredNumber.h"
#include "ui/model/MessageAnswers.h"

namespace {

// Ties a row to its cases in the switches below. The numbers do not set the order of the rows,
// which is the order of the calls in fillRows(): settlingRow, 11, comes before countRow, 9.
enum CalibRow : int32_t {
    viewRow = 1,
    sensitivityRow = 2,
    sensorUnitRow = 3,
    measUnitRow = 4,
    calibChannelRow = 5,
    rateRow = 6,
    icpRow = 7,
    highpassOffRow = 8,
    countRow = 9,
    measLengthRow = 10,
    settlingRow = 11,
    hannRow = 12,
    dcCancelerRow = 13,
    firRow = 14,
    highpassRow = 15,
    lowpassRow = 16,
    envelopeRow = 17,
    exportRow = 18,
    csvRow = 19,
};

// Cuts the fraction for display only: a highpass of 2.7 shows as 2 while edited_ keeps 2.7.
std::wstring wholeText(double value)
{
    return fmt::format(L"{}", static_cast<int64_t>(std::trunc(value)));
}

std::filesystem::path dataFolder() { return platform::fsPath(k6200::PathTable::current().dataFolder); }

// The report the calibration page appends to: a relative name lies in the data folder.
std::filesystem::path reportFile(const std::wstring& csvPath) { return calibReportFile(dataFolder(), csvPath); }

// The csv files of the folder, sorted; the data folder when the path names none.
std::vector<std::filesystem::path> csvFilesBeside(const std::wstring& path)
{
    std::filesystem::path folder = reportFile(path).parent_path();
    std::error_code error;
    // The error_code form gives false instead of throwing when the folder is missing or cannot be
    // read, so these cases fall back to the data folder too.
    if (path.empty() || !std::filesystem::is_directory(folder, error)) {
        folder = dataFolder();
    }
    std::vector<std::filesystem::path> files;
    // A failed open or step ends the loop without an exception, and the files gathered so far are
    // still offered.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".csv") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

CalibDialog::CalibDialog(const CalibProcedureConfig& config)
    : edited_(config)
{
    // The stored value is the one the station's settings and the display read: 1 frequency.
    views_.add(L"frequency", CalibProcedureConfig::View::frequency);
    views_.add(L"amplitude", 0);
    // A channel is stored in a uint8_t, so 256 entries, 0 to 255, are the most that stay distinct;
    // with 300 channels the rest are not offered.
    const int32_t channels = std::min(k6200::InstrumentState::instance().acChannelCount(), 256);
    for (int32_t c = 0; c < channels; ++c) {
        const uint8_t channel = static_cast<uint8_t>(c);
        channels_.add(channelNumberText(&channel, 1), channel);
    }
    for (const uint32_t rate : { 196608u, 65536u, 32768u }) {
        rates_.add(frequencyIntText(&rate), static_cast<int32_t>(rate));
    }
    onOff_.add(CommonTexts.On, true);
    onOff_.add(CommonTexts.Off, false);
    yesNo_.add(CommonTexts.Yes, true);
    yesNo_.add(CommonTexts.No, false);
    for (const int32_t hann : { 0, 1, 2 }) {
        hann_.add(fmt::format(L"{}", hann), hann);
    }
}

void CalibDialog::fillRows(std::vector<ParamRow>& rows)
{
    const CalibDlgSection& t = CalibDlgTexts;
    const auto number = [](auto value) { return fmt::format(L"{}", value); };
    rows.push_back({ viewRow, L"View", views_.labelOf(edited_.view.view, L"???") });
    rows.push_back(
        { sensitivityRow, L"Sensor Sensitivity", numberText(edited_.sensor.sensitivity, 4, true, false, false) });
    rows.push_back({ sensorUnitRow, L"Sensor Unit", edited_.sensor.unit });
    rows.push_back({ measUnitRow, L"Meas Unit", edited_.output.unit });
    rows.push_back({ calibChannelRow, t.Channel, channelNumberText(&edited_.board.channel, 1) });
    // A stored rate outside the three offered ones appears as its plain number instead of question
    // marks.
    rows.push_back({ rateRow, samplingFrequencyLabel(), rates_.labelOf(edited_.board.fsc, number(edited_.board.fsc)) });
    rows.push_back({ icpRow, L"ICP", onOff_.labelOf(edited_.board.icp, L"???") });
    rows.push_back({ highpassOffRow, L"Turn off hp", yesNo_.labelOf(edited_.board.turnOffHipass, L"???") });
    rows.push_back({ settlingRow, t.SettlingNS, number(edited_.proc.settlingLen) });
    rows.push_back({ hannRow, L"Use Settling Hann", hann_.labelOf(edited_.proc.useSettlingHann, L"???") });
    rows.push_back({ measLengthRow, t.MeasNS, number(edited_.proc.measLen) });
    rows.push_back({ countRow, t.NumberOfMeasurements, number(edited_.proc.measCnt) });
    rows.push_back({ dcCancelerRow, t.UseDcCanceler, yesNo_.labelOf(edited_.filters.useDcCanceler, L"???") });
    rows.push_back({ firRow, t.UseFIR, yesNo_.labelOf(edited_.filters.useFir, L"???") });
    rows.push_back({ highpassRow, t.Highpass, wholeText(edited_.filters.hp) });
    rows.push_back({ lowpassRow, t.Lowpass, wholeText(edited_.filters.lp) });
    rows.push_back({ envelopeRow, t.Envelope, yesNo_.labelOf(edited_.filters.useEnvelope, L"???") });
    rows.push_back({ exportRow, t.ExportToCsv, onOff_.labelOf(edited_.view.exportCsv, L"???") });
    rows.push_back({ csvRow, t.CsvPath, edited_.view.csvPath });
}

void CalibDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    switch (rowId) {
    case viewRow:
        views_.fill(choices, edited_.view.view);
        break;
    case calibChannelRow:
        channels_.fill(choices, edited_.board.channel);
        break;
    case rateRow:
        rates_.fill(choices, edited_.board.fsc);
        break;
    case icpRow:
        onOff_.fill(choices, edited_.board.icp);
        break;
    case highpassOffRow:
        yesNo_.fill(choices, edited_.board.turnOffHipass);
        break;
    case hannRow:
        hann_.fill(choices, edited_.proc.useSettlingHann);
        break;
    case dcCancelerRow:
        yesNo_.fill(choices, edited_.filters.useDcCanceler);
        break;
    case firRow:
        yesNo_.fill(choices, edited_.filters.useFir);
        break;
    case envelopeRow:
        yesNo_.fill(choices, edited_.filters.useEnvelope);
        break;
    case exportRow:
        onOff_.fill(choices, edited_.view.exportCsv);
        break;
    case csvRow:
        // Built anew each time, since the files in the folder and the current path can have
        // changed. The label is the bare file name but the value includes the folder, so picking
        // report.csv stores the longer path even when a relative name stood there before.
        csvFiles_ = {};
        for (const std::filesystem::path& file : csvFilesBeside(edited_.view.csvPath)) {
            csvFiles_.add(platform::widePath(file.filename()), platform::widePath(file));
        }
        csvFiles_.addManualEntry(MeasDlgTexts.USER);
        csvFiles_.fill(choices, edited_.view.csvPath);
        break;
    default:
        break;
    }
}

// The index refers to the list last filled for this row. The lists built in the constructor do not
// change afterwards, so several rows can share onOff_ and yesNo_; csvFiles_ must still be the one
// fillChoices() built.
void CalibDialog::applyChoice(int32_t rowId, int index)
{
    switch (rowId) {
    case viewRow:
        edited_.view.view = *views_.value(index);
        break;
    case calibChannelRow:
        edited_.board.channel = *channels_.value(index);
        break;
    case rateRow:
        edited_.board.fsc = *rates_.value(index);
        break;
    case icpRow:
        edited_.board.icp = *onOff_.value(index);
        break;
    case highpassOffRow:
        edited_.board.turnOffHipass = *yesNo_.value(index);
        break;
    case hannRow:
        edited_.proc.useSettlingHann = *hann_.value(index);
        break;
    case dcCancelerRow:
        edited_.filters.useDcCanceler = *yesNo_.value(index);
        break;
    case firRow:
        edited_.filters.useFir = *yesNo_.value(index);
        break;
    case envelopeRow:
        edited_.filters.useEnvelope = *yesNo_.value(index);
        break;
    case exportRow:
        edited_.view.exportCsv = *onOff_.value(index);
        break;
    case csvRow:
        chooseCsvFile(*csvFiles_.value(index));
        break;
    default:
        break;
    }
}

void CalibDialog::chooseCsvFile(const std::wstring& path)
{
    edited_.view.csvPath = path;
    // Cleared first, so a Yes given for an earlier file does not carry over to this one, for which
    // no question may follow.
    emptyCsv_ = false;
    const std::filesystem::path report = reportFile(path);
    std::error_code error;
    // The order matters: file_size() gives the largest unsigned value on failure, which would pass
    // the test against 0, so error is looked at after it. A missing or empty file raises no
    // question.
    if (std::filesystem::is_regular_file(report, error) && std::filesystem::file_size(report, error) > 0 && !error) {
        CMsgDlg question(CalibDlgTexts.DeleteOldDataQuestion, answer::YesNo);
        emptyCsv_ = question.runModal() == static_cast<int>(answer::Yes);
    }
}

bool CalibDialog::parseText(int32_t rowId, std::wstring_view text)
{
    // Text rows leave before the number check, which would turn down a unit such as mm/s.
    switch (rowId) {
    case sensorUnitRow:
        edited_.sensor.unit = text;
        return true;
    case measUnitRow:
        edited_.output.unit = text;
        return true;
    case csvRow:
        chooseCsvFile(std::wstring(text));
        return true;
    default:
        break;
    }
    const std::optional<double> number = parseEnteredNumber(text);
    // The limit keeps the later casts in range: 2e9 is below both 2147483647 for int32_t and
    // 4294967295 for uint32_t. A refused entry leaves edited_ unchanged.
    if (!number || std::abs(*number) > 2e9) {
        showZeroValueMessage(cycle().editTitle(), text);
        return false;
    }
    // Counts and lengths lose sign and fraction, so -12.7 becomes 12; highpass and lowpass lose
    // only the sign, and the sensitivity keeps both.
    const double whole = std::abs(std::trunc(*number));
    switch (rowId) {
    case sensitivityRow:
        edited_.sensor.sensitivity = *number;
        return true;
    case countRow:
        edited_.proc.measCnt = static_cast<uint32_t>(whole);
        return true;
    case measLengthRow:
        edited_.proc.measLen = static_cast<uint32_t>(whole);
        return true;
    case settlingRow:
        edited_.proc.settlingLen = static_cast<int32_t>(std::min(whole, 2147483647.0));
        return true;
    case highpassRow:
        edited_.filters.hp = std::abs(*number);
        return true;
    case lowpassRow:
        edited_.filters.lp = std::abs(*number);
        return true;
    default:
        return false;
    }
}

// csvRow is left out because it offers a list; parseText() still has a case for a path typed
// instead.
bool CalibDialog::isTextRow(int32_t rowId) const
{
    return rowId == sensitivityRow || rowId == sensorUnitRow || rowId == measUnitRow || rowId == countRow
        || rowId == measLengthRow || rowId == settlingRow || rowId == highpassRow || rowId == lowpassRow;
}

// Written as exclusions, so a new text row counts as numeric unless it is added here.
bool CalibDialog::isNumericEntry(int32_t rowId) const
{
    return rowId != sensorUnitRow && rowId != measUnitRow && rowId != csvRow;
}

bool editCalibration(CalibProcedureConfig& config)
{
    CalibDialog dialog(config);
    if (!dialog.runParams()) {
        return false;
    }
    // The settings are taken first, so the path used below is the newly chosen one. A failure to
    // empty the file shows a message yet still returns true, because config has already changed.
    config = dialog.config();
    if (dialog.emptyCsvOnSave()) {
        k6200::StreamFile file;
        if (!file.openCreate(reportFile(config.view.csvPath))) {
            showMessage(MessagesTexts.Error, CalibDlgTexts.DataCouldNotBeDeleted);
        }
    }
    return true;
}
