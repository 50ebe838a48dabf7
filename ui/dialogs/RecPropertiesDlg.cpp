#include "ui/dialogs/RecPropertiesDlg.h"

#include "core/records/ProjectRecorder.h"
#include "core/units/DisplayUnits.h"
#include "core/util/FileTime.h"
#include "core/util/FrequencyRange.h"
#include "core/util/Printf.h"
#include "text/format/DateText.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/RecordDlgTexts.h"

namespace {

constexpr int32_t displayRowId = 999;

std::wstring onOffText(bool on) { return (on ? CommonTexts.On : CommonTexts.Off).str(); }

} // namespace

RecPropertiesDlg::RecPropertiesDlg(const k6200::RecordFormat& format, int64_t length)
    : ModalParamDlg(true)
    , format_(format)
    , length_(length)
{
}

void RecPropertiesDlg::fillRows(std::vector<ParamRow>& rows)
{
    const auto row = [&](std::wstring label, std::wstring value) {
        rows.push_back({ displayRowId, std::move(label), std::move(value) });
    };
    if (length_ == 0) {
        row(RecordDlgTexts.NoData.str(), {});
        return;
    }
    const uint32_t rate = format_.getSampleRate();
    const auto range = static_cast<uint32_t>(k6200::fmaxForSamplingRate(static_cast<int32_t>(rate)));
    row(printfText(std::wstring_view(RecordDlgTexts.Fs.str()), k6200::frequencyUnitName()),
        printfText(std::wstring_view(L"%s, %s=%s%s"), frequencyIntText(&rate), RecordDlgTexts.FrequencyRange.str(),
            frequencyIntText(&range), k6200::frequencyUnitName()));
    SYSTEMTIME start {};
    if (fileTimeTicks(format_.startTime) != 0 && fileTimeToSystemTime(format_.startTime, start)) {
        row(RecordDlgTexts.Date.str(), dateText(start.wYear, start.wMonth, start.wDay));
        row(RecordDlgTexts.Time.str(), timeText(start.wHour, start.wMinute, start.wSecond));
    }
    row(RecordDlgTexts.Length.str(), durationText(length_));
    for (int c = 0; c < static_cast<int>(format_.acSensors.size()); ++c) {
        const k6200::SensorAC& sensor = format_.acSensors[static_cast<size_t>(c)];
        const bool on = format_.isAcEnabled(c) != 0;
        row(printfText(std::wstring_view(L"%s%d"), MenuSensorsTexts.Ac.str(), c + 1),
            on ? printfText(std::wstring_view(L"%s/%s[mV/%s]"), onOffText(true), floatText(&sensor.sensitivity),
                     unitText(&sensor.unit))
               : onOffText(false));
    }
    for (int c = 0; c < static_cast<int>(format_.dcSensors.size()); ++c) {
        const k6200::SensorDC& sensor = format_.dcSensors[static_cast<size_t>(c)];
        const bool on = format_.isDcEnabled(c) != 0;
        row(printfText(std::wstring_view(L"%s%d"), MenuSensorsTexts.Dc.str(), c + 1),
            on ? printfText(std::wstring_view(L"%s/%s[mV/%s], %s[mV]"), onOffText(true), floatText(&sensor.sensitivity),
                     unitText(&sensor.unit), floatText(&sensor.offset))
               : onOffText(false));
    }
    row(RecordDlgTexts.TrigChannel.str(), onOffText(format_.getTachoEnabled() != 0));
}

void showRecordPropertiesOf(const k6200::ProjectRecorder& record)
{
    RecPropertiesDlg dialog(record.getHeader().format, record.getDurationTicks());
    dialog.runParams(true);
}
