#include "module/analyser/page/CGraphDialog.h"

#include <algorithm>
#include <array>
#include <span>
#include <cmath>

#include "core/instrument/InstrumentState.h"
#include "core/measure/MeasLimits.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "core/util/Printf.h"
#include "text/format/ChannelText.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MeasDlgTexts.h"

namespace {

// The type choices in the order the list offers them.
constexpr std::array<uint32_t, 22> typeChoices { 23, 1, 4, 2, 13, 14, 12, 10, 3, 28, 6, 7, 9, 24, 15, 11, 19, 16, 17,
    22, 27, 25 };
constexpr std::array<uint32_t, 3> octaveTypeChoices { 19, 20, 21 };
constexpr std::array<uint32_t, 8> detectChoices { 0, 6, 7, 1, 2, 5, 3, 4 };
constexpr std::array<uint8_t, 7> averageChoices { 1, 2, 4, 8, 16, 32, 64 };
constexpr std::array<uint8_t, 4> overlapChoices { 0, 25, 50, 75 };
constexpr int runupModule = 3;

std::wstring frequencyValueText(double hertz)
{
    if (hertz == 0.0) {
        return MeasDlgTexts.FminNone.str();
    }
    std::wstring text = printfText(std::wstring_view(L"%.1f"), hertz * k6200::frequencyUnitFactor());
    while (!text.empty() && (text.back() == L'0' || text.back() == L'.')) {
        const bool dot = text.back() == L'.';
        text.pop_back();
        if (dot) {
            break;
        }
    }
    return text;
}

// A band edge carried over from the former type that the new one does not offer becomes the
// highest offered edge below it (the lowest when none is below).
void keepFmaxOffered(k6200::MeasParams& p)
{
    const float* fmax = p.getBandFmax();
    const std::span<const float> offered = p.getFmaxChoices();
    if (fmax == nullptr || offered.empty() || std::find(offered.begin(), offered.end(), *fmax) != offered.end()) {
        return;
    }
    float best = *std::min_element(offered.begin(), offered.end());
    for (float f : offered) {
        if (f <= *fmax && f > best) {
            best = f;
        }
    }
    p.setBandFmax(&best);
}

std::wstring frequencyLabel(const LocalizedText& label)
{
    return printfText(std::wstring_view(label.str()), k6200::frequencyUnitName());
}

} // namespace

CGraphDialog::CGraphDialog(bool readOnly)
    : ModalParamDlg(readOnly)
{
}

void CGraphDialog::setDefinition(const k6200::MeasurementRecord& definition, bool offerAllChannels, bool octaveMode)
{
    definition_ = definition;
    offerAllChannels_ = offerAllChannels;
    octaveMode_ = octaveMode;
    allChannels_ = false;
}

void CGraphDialog::getDefinition(k6200::MeasurementRecord& definition, bool* allChannels) const
{
    definition = definition_;
    if (allChannels != nullptr) {
        *allChannels = offerAllChannels_ && allChannels_;
    }
}

std::span<const uint32_t> CGraphDialog::offeredTypes() const
{
    return octaveMode_ ? std::span<const uint32_t>(octaveTypeChoices) : std::span<const uint32_t>(typeChoices);
}

void CGraphDialog::fillRows(std::vector<ParamRow>& rows)
{
    k6200::MeasParams& p = definition_.params;
    if (!octaveMode_ && p.getSpectrumAveragingType() != nullptr && *p.getSpectrumAveragingType() == 2) {
        const uint32_t linear = 0;
        p.setSpectrumAveragingType(&linear);
    }
    const uint32_t type = p.dataType();
    if (p.isManualEntry()) {
        rows.push_back({ ManualEntryRow, MeasDlgTexts.ManualEntry.str(), CommonTexts.On.str(), false });
        rows.push_back({ UnitRow, MeasDlgTexts.Unit.str(), unitText(p.getUnit()), false });
        return;
    }
    rows.push_back({ TypeRow, MeasDlgTexts.DataType.str(), dataTypeText(&type) });
    const k6200::InstrumentState& instrument = k6200::InstrumentState::instance();
    if (const uint8_t* channel = p.getChannel1();
        channel != nullptr && !(instrument.unitCount() == 1 && type == 6 && *channel == 0)) {
        if (offerAllChannels_) {
            rows.push_back({ AllChannelsRow, MeasDlgTexts.AllChannels.str(),
                (allChannels_ ? MeasDlgTexts.AllChannelsYes : MeasDlgTexts.AllChannelsNo).str() });
        }
        const LocalizedText& label = type == 11 ? MeasDlgTexts.FrespInput
            : type == 16                       ? MeasDlgTexts.DcChannel1
            : p.getChannel2() != nullptr        ? MeasDlgTexts.Channel1
                                                : MeasDlgTexts.Channel;
        rows.push_back({ Channel1Row, label.str(), measChannelNumberText(channel, type, 0), !allChannels_ });
    }
    if (const uint8_t* channel = p.getChannel2()) {
        const LocalizedText& label = type == 11 ? MeasDlgTexts.FrespOutput
            : type == 16                       ? MeasDlgTexts.DcChannel2
                                                : MeasDlgTexts.Channel2;
        rows.push_back({ Channel2Row, label.str(), measChannelNumberText(channel, type, 0), !allChannels_ });
    }
    if (p.getUnit() != nullptr) {
        rows.push_back({ UnitRow, MeasDlgTexts.Unit.str(), unitText(p.getUnit()), false });
    }
    if (const uint32_t* detect = p.getDetectType()) {
        rows.push_back({ DetectRow, MeasDlgTexts.Detect.str(), detectionKindText(detect) });
    }
    if (const float* fmin = p.getBandFmin()) {
        rows.push_back({ FminRow, frequencyLabel(type >= 12 && type <= 14 ? MeasDlgTexts.DemodFmin : MeasDlgTexts.Fmin),
            frequencyValueText(*fmin) });
    }
    if (const float* fmax = p.getBandFmax()) {
        const bool range = type == 4 || type == 5 || type == 11 || type == 22;
        rows.push_back({ FmaxRow, frequencyLabel(range ? MeasDlgTexts.Range : MeasDlgTexts.Fmax),
            frequencyValueText(*fmax) });
    }
    if (const uint32_t* samples = p.getSampleCount()) {
        rows.push_back({ SamplesRow, (p.isTriggerControlled() ? MeasDlgTexts.Triggers : MeasDlgTexts.Samples).str(),
            printfText(std::wstring_view(L"%u"), *samples) });
    }
    if (const uint32_t* lines = p.getLineCount()) {
        rows.push_back({ LinesRow, MeasDlgTexts.Lines.str(), printfText(std::wstring_view(L"%u"), *lines) });
    }
    if (p.isAveragingApplicable()) {
        if (const uint32_t* averaging = p.getSpectrumAveragingType()) {
            rows.push_back({ SpectrumAveragingRow, MeasDlgTexts.AvgType.str(), averagingText(averaging) });
        }
        if (const uint32_t* averaging = p.getValueAveragingType()) {
            rows.push_back({ ValueAveragingRow, MeasDlgTexts.AvgType.str(), averagingKindText(averaging) });
        }
        if (const uint8_t* count = p.getAverageCount()) {
            rows.push_back({ AverageRow, MeasDlgTexts.Avg.str(),
                *count > 1 ? printfText(std::wstring_view(L"%d"), *count) : CommonTexts.Off.str() });
        }
    }
    if (const uint8_t* overlap = p.getOverlap()) {
        rows.push_back({ OverlapRow, MeasDlgTexts.Overlap.str(), printfText(std::wstring_view(L"%d%%"), *overlap) });
    }
}

void CGraphDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    const k6200::MeasParams& p = definition_.params;
    choiceValues_.clear();
    auto add = [&](std::wstring label, double value, bool current) {
        choices.push_back({ static_cast<int32_t>(choices.size()) + 2, std::move(label), current });
        choiceValues_.push_back(value);
    };
    switch (rowId) {
    case TypeRow: {
        const bool runup = k6200::InstrumentState::instance().currentModule == runupModule;
        for (uint32_t type : offeredTypes()) {
            if (type == 25 && runup) {
                continue;
            }
            add(dataTypeText(&type), type, type == p.dataType());
        }
        break;
    }
    case DetectRow: {
        const size_t count = p.dataType() == 12 ? 5 : detectChoices.size();
        for (size_t i = 0; i < count; ++i) {
            add(detectionKindText(&detectChoices[i]), detectChoices[i], *p.getDetectType() == detectChoices[i]);
        }
        break;
    }
    case Channel1Row:
    case Channel2Row: {
        const uint8_t* current = rowId == Channel1Row ? p.getChannel1() : p.getChannel2();
        const int32_t count = k6200::InstrumentState::instance().channelCountFor(p);
        for (int32_t c = 0; c < count; ++c) {
            const auto channel = static_cast<uint8_t>(c);
            add(measChannelNumberText(&channel, p.dataType(), 0), c, *current == channel);
        }
        break;
    }
    case AllChannelsRow:
        add(MeasDlgTexts.AllChannelsYes.str(), 1, allChannels_);
        add(MeasDlgTexts.AllChannelsNo.str(), 0, !allChannels_);
        break;
    case FminRow:
        for (float f : p.getFminChoices(0)) {
            add(frequencyValueText(f), f, *p.getBandFmin() == f);
        }
        break;
    case FmaxRow:
        for (float f : p.getFmaxChoices()) {
            add(frequencyValueText(f), f, *p.getBandFmax() == f);
        }
        break;
    case SamplesRow:
        if (const auto* list = k6200::measLimits().sampleCountListFor(p.dataType())) {
            for (uint32_t i = list->count; i-- > 0;) {
                const int32_t n = list->values[i];
                add(printfText(std::wstring_view(L"%d"), n), n, static_cast<int32_t>(*p.getSampleCount()) == n);
            }
        }
        break;
    case LinesRow: {
        const auto& list = k6200::measLimits().lineCountList;
        for (uint32_t i = list.count; i-- > 0;) {
            const int32_t n = list.values[i];
            add(printfText(std::wstring_view(L"%d"), n), n, static_cast<int32_t>(*p.getLineCount()) == n);
        }
        break;
    }
    case SpectrumAveragingRow:
        for (uint32_t a = 0; a < (octaveMode_ ? 3u : 2u); ++a) {
            add(averagingText(&a), a, *p.getSpectrumAveragingType() == a);
        }
        break;
    case ValueAveragingRow:
        for (uint32_t a = 0; a < 4; ++a) {
            add(averagingKindText(&a), a, *p.getValueAveragingType() == a);
        }
        break;
    case AverageRow:
        for (uint8_t n : averageChoices) {
            add(n > 1 ? printfText(std::wstring_view(L"%d"), n) : CommonTexts.Off.str(), n, *p.getAverageCount() == n);
        }
        break;
    case OverlapRow:
        for (uint8_t n : overlapChoices) {
            add(printfText(std::wstring_view(L"%d%%"), n), n, *p.getOverlap() == n);
        }
        break;
    default:
        break;
    }
}

void CGraphDialog::applyChoice(int32_t rowId, int index)
{
    if (index < 0 || index >= static_cast<int>(choiceValues_.size())) {
        return;
    }
    const double value = choiceValues_[static_cast<size_t>(index)];
    k6200::MeasParams& p = definition_.params;
    switch (rowId) {
    case TypeRow: {
        const auto type = static_cast<uint32_t>(value);
        if (type != p.dataType()) {
            p.changeType(type, GlobalSettings::live().unitsType);
            const k6200::InstrumentState& instrument = k6200::InstrumentState::instance();
            p.resetUnit(instrument.sensorUnit(p), instrument.sensorUnit2(p), GlobalSettings::live().unitsType);
            keepFmaxOffered(p);
        }
        break;
    }
    case DetectRow: {
        const auto detect = static_cast<uint32_t>(value);
        p.setDetectType(&detect);
        break;
    }
    case Channel1Row:
    case Channel2Row: {
        const auto channel = static_cast<uint8_t>(value);
        if (rowId == Channel1Row) {
            p.setChannel1(&channel);
        } else {
            p.setChannel2(&channel);
        }
        const k6200::InstrumentState& instrument = k6200::InstrumentState::instance();
        p.resetUnit(instrument.sensorUnit(p), instrument.sensorUnit2(p), GlobalSettings::live().unitsType);
        break;
    }
    case AllChannelsRow:
        allChannels_ = value != 0;
        break;
    case FminRow: {
        const auto f = static_cast<float>(value);
        p.setBandFmin(&f);
        break;
    }
    case FmaxRow: {
        const auto f = static_cast<float>(value);
        p.setBandFmax(&f);
        break;
    }
    case SamplesRow: {
        const auto n = static_cast<uint32_t>(value);
        p.setSampleCount(&n);
        break;
    }
    case LinesRow: {
        const auto n = static_cast<uint32_t>(value);
        p.setLineCount(&n);
        break;
    }
    case SpectrumAveragingRow: {
        const auto a = static_cast<uint32_t>(value);
        p.setSpectrumAveragingType(&a);
        break;
    }
    case ValueAveragingRow: {
        const auto a = static_cast<uint32_t>(value);
        p.setValueAveragingType(&a);
        break;
    }
    case AverageRow: {
        const auto n = static_cast<uint8_t>(value);
        p.setAverageCount(&n);
        break;
    }
    case OverlapRow: {
        const auto n = static_cast<uint8_t>(value);
        p.setOverlap(&n);
        break;
    }
    default:
        break;
    }
}
