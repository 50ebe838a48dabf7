/*
 * Shows the settings of a recording as rows of label and value. load() stores the format and
 * length, and fillRows turns them into rows for the parameter dialog it is based on. The two
 * showRecordProperties functions are the ways in: one takes a recorder that is already open, the
 * other opens one by name and hands it to the first.
 */
#include "ui/dialogs/RecPropertiesDlg.h"

#include "core/measure/RecordChecks.h"
#include "core/paths/PathTable.h"
#include "core/records/ProjectRecorder.h"
#include "core/util/Printf.h"
#include "text/format/ChannelText.h"
#include "text/format/DateText.h"
#include "text/format/NumberText.h"
#include "text/format/ParamText.h"
#include "text/format/UnitText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/RecordDlgTexts.h"
#include "ui/dialogs/RecSettingsDlg.h"

using namespace k6200;

namespace {

// All rows carry this same number, so it cannot tell one from another.
constexpr int32_t displayRow = 999;

} // namespace

RecPropertiesDlg::RecPropertiesDlg()
    : ModalParamDlg(true)
{
}

// Call before runParams; the rows are made from what is stored here.
void RecPropertiesDlg::load(const RecordFormat& format, int64_t length, bool triggersLost)
{
    format_ = format;
    length_ = length;
    triggersLost_ = triggersLost;
}

void RecPropertiesDlg::fillRows(std::vector<ParamRow>& rows)
{
    const auto row = [&rows](std::wstring label, std::wstring value = {}) {
        rows.push_back({ displayRow, std::move(label), std::move(value) });
    };
    // An empty recording gets this single row, without its settings.
    if (length_ == 0) {
        row(RecordDlgTexts.NoData);
        return;
    }
    const RecordSettings& settings = format_.settings;
    const auto group = static_cast<int32_t>(settings.group);
    row(recorderParamLabel(RowRecordSamplingRate), samplingRateText(settings.samplingRate));
    // A start time of zero means none is known, so both rows are left out.
    if (!fileTimeIsZero(format_.startTime)) {
        row(RecordDlgTexts.Date, fileTimeDateText(format_.startTime));
        row(RecordDlgTexts.Time, fileTimeTimeText(format_.startTime));
    }
    row(RecordDlgTexts.Length, durationText(length_));
    for (int32_t c = 0; c < static_cast<int32_t>(RecordSettings::acChannels); ++c) {
        const SensorAC& sensor = format_.acSensors[static_cast<size_t>(c)];
        row(acChannelTextOfUnit(c, group),
            format_.isAcEnabled(c) != 0 ? printfText(std::wstring_view(L"%s/%s[mV/%s]"), CommonTexts.On.str(),
                                              floatText(&sensor.sensitivity), unitText(&sensor.unit))
                                        : CommonTexts.Off.str());
    }
    // Like the AC rows, with the sensor's offset in mV added at the end.
    for (int32_t c = 0; c < static_cast<int32_t>(RecordSettings::dcChannels); ++c) {
        const SensorDC& sensor = format_.dcSensors[static_cast<size_t>(c)];
        row(dcChannelTextOfUnit(c, group),
            format_.isDcEnabled(c) != 0
                ? printfText(std::wstring_view(L"%s/%s[mV/%s], %s[mV]"), CommonTexts.On.str(),
                      floatText(&sensor.sensitivity), unitText(&sensor.unit), floatText(&sensor.offset))
                : CommonTexts.Off.str());
    }
    row(RecordDlgTexts.TrigChannel, format_.isTachoEnabled(0) != 0 ? CommonTexts.On.str() : CommonTexts.Off.str());
    // showRecordProperties passes false, so the row appears only after a load() with true.
    if (triggersLost_) {
        row(RecordDlgTexts.TrigsLost);
    }
}

// The recorder must be open, and it stays open; closing it is left to the caller.
void showRecordProperties(const ProjectRecorder& record)
{
    RecPropertiesDlg properties;
    properties.load(record.getHeader().format, record.getDurationTicks(), false);
    properties.runParams(true);
}

void showRecordProperties(const std::wstring& recordName)
{
    ProjectRecorder recorder;
    // Any result but 0 means it did not open, and the function returns without showing anything.
    if (recorder.open(PathTable::current().recorderFolder, recordName) != 0) {
        return;
    }
    showRecordProperties(recorder);
    // Reached only after the dialog was closed, as runParams is called in between with the
    // recorder still open.
    recorder.close();
}
