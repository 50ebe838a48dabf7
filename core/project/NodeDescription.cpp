#include <algorithm>
#include <cstring>
#include <string>

#include "core/project/TreeNode.h"
#include "core/util/Printf.h"

// The description name of a node. The online cells in shared memory are named after it and the
// monitoring server builds the same text to find them, so it must come out byte for byte the same.

namespace k6200 {

namespace {

int shown(uint8_t channel)
{
    return channel + 1;
}

int asSigned(uint32_t count)
{
    return static_cast<int>(count);
}

double band(float value)
{
    return static_cast<double>(value);
}

// The name keeps to 7-bit letters where the unit texts carry the micro and degree signs.
void replaceSigns(std::string& text)
{
    std::replace(text.begin(), text.end(), '\xB5', 'u');
    std::replace(text.begin(), text.end(), '\xB0', 'o');
}

template <typename Record>
std::string singleBand(const char* triggered, const char* counted, uint32_t id, const Record& r)
{
    return printfText(r.triggerControlled ? triggered : counted, id, shown(r.channel), band(r.bandFmin),
        band(r.bandFmax), asSigned(r.sampleCount), r.unit.text());
}

template <typename Record>
std::string lineSpectrum(const char* format, uint32_t id, const Record& r, float fmin, float fmax)
{
    return printfText(format, id, shown(r.channel), band(fmin), band(fmax), asSigned(r.lineCount), r.unit.text());
}

template <typename Record> std::string channelAndUnit(const char* format, uint32_t id, const Record& r)
{
    return printfText(format, id, shown(r.channel), r.unit.text());
}

template <typename Record> std::string pairAndUnit(const char* format, uint32_t id, const Record& r)
{
    return printfText(format, id, shown(r.channelA), shown(r.channelB), r.unit.text());
}

template <typename Record>
std::string pairBandMax(const char* triggered, const char* counted, uint32_t id, const Record& r)
{
    return printfText(r.triggerControlled ? triggered : counted, id, shown(r.channelA), shown(r.channelB),
        band(r.bandFmax), asSigned(r.sampleCount), r.unit.text());
}

int bandsPerOctave(uint32_t resolution)
{
    OctaveParams octave;
    octave.resolution = resolution;
    return octave.getBandsPerOctave();
}

template <typename Record> std::string levelBands(const char* format, uint32_t id, const Record& r)
{
    return printfText(format, id, bandsPerOctave(r.resolution), shown(r.channel), r.unit.text());
}

std::string describeMeasurement(uint32_t id, const MeasParams& params)
{
    switch (params.dataType()) {
    case DataTypeWideband:
        return singleBand(
            "%03u_stat_ch:%d_B:%g-%g_R:%d_%s", "%03u_stat_ch:%d_B:%g-%g_NS:%d_%s", id, *params.params<OverallParams>());
    case DataTypeTime:
        return singleBand(
            "%03u_time_ch:%d_B:%g-%g_R:%d_%s", "%03u_time_ch:%d_B:%g-%g_NS:%d_%s", id, *params.params<TimeParams>());
    case DataTypeOrbit:
        return pairBandMax(
            "%03u_orbit_ch:%d;%d_B:%g_R:%d_%s", "%03u_orbit_ch:%d;%d_B:%g_NS:%d_%s", id, *params.params<OrbitParams>());
    case DataTypeSpec: {
        const auto& r = *params.params<SpectrumParams>();
        return lineSpectrum("%03u_spec_ch:%d_B:%g-%g_L:%d_%s", id, r, r.bandFmin, r.bandFmax);
    }
    case DataTypeCrossSpec: {
        const auto& r = *params.params<CrossSpectrumParams>();
        return printfText("%03u_spec2_ch:%d;%d_B:%g-%g_L:%d_%s", id, shown(r.channelA), shown(r.channelB),
            band(r.bandFmin), band(r.bandFmax), asSigned(r.lineCount), r.unit.text());
    }
    case DataTypeSpeed:
        return channelAndUnit("%03u_speed_ch:%d_%s", id, *params.params<SpeedParams>());
    case DataTypeZelt: {
        const auto& r = *params.params<ZeltParams>();
        return printfText("%03u_zelt_ch:%d_FS:%g_NS:%d_%s", id, shown(r.channel), band(r.zeltSamplingRate),
            asSigned(r.sampleCount), r.unit.text());
    }
    case DataTypeZelt2: {
        const auto& r = *params.params<Zelt2Params>();
        return printfText("%03u_zelt2_ch:%d;%d_FS:%g_NS:%d_%s", id, shown(r.channelA), shown(r.channelB),
            band(r.zeltSamplingRate), asSigned(r.sampleCount), r.unit.text());
    }
    case DataTypeOrda:
        return channelAndUnit("%03u_orda_ch:%d_%s", id, *params.params<OrderParams>());
    case DataTypeAps:
        return channelAndUnit("%03u_aps_ch:%d_%s", id, *params.params<ApsParams>());
    case DataTypeFresp: {
        const auto& r = *params.params<FrespParams>();
        return printfText("%03u_fresp_ch:%d;%d_B:%g_L:%d", id, shown(r.inputChannel), shown(r.outputChannel),
            band(r.bandFmax), asSigned(r.lineCount));
    }
    case DataTypeDemodWideband: {
        const auto& r = *params.params<DemodOverallParams>();
        return printfText("%03u_estat_ch:%d_B:%g-%g_NS:%d_%s", id, shown(r.channel), band(r.demodFmin),
            band(r.demodFmax), asSigned(r.sampleCount), r.unit.text());
    }
    case DataTypeDemodSpec: {
        const auto& r = *params.params<DemodSpectrumParams>();
        return lineSpectrum("%03u_espec_ch:%d_B:%g-%g_L:%d_%s", id, r, r.demodFmin, r.demodFmax);
    }
    case DataTypeDemodTime: {
        const auto& r = *params.params<DemodTimeParams>();
        return printfText("%03u_etime_ch:%d_B:%g-%g_NS:%d_%s", id, shown(r.channel), band(r.demodFmin),
            band(r.demodFmax), asSigned(r.sampleCount), r.unit.text());
    }
    case DataTypeDc:
        return channelAndUnit("%03u_dc_ch:%d_%s", id, *params.params<DcParams>());
    case DataTypeCenterLine:
        return pairAndUnit("%03u_centerline_ch:%d;%d_%s", id, *params.params<CenterlineParams>());
    case DataTypeSmax:
        return pairBandMax(
            "%03u_smax_ch:%d;%d_B:%g_R:%d_%s", "%03u_smax_ch:%d;%d_B:%g_NS:%d_%s", id, *params.params<SmaxParams>());
    case DataTypeBinaryInput:
        return printfText("%03u_binary_ch:%d", id, shown(params.params<BinaryParams>()->channel));
    case DataTypeOctaveSpectrum:
        return levelBands("%03u_octave_1/%d_ch:%d_%s", id, *params.params<OctaveParams>());
    case DataTypeSoundLevel:
        return levelBands("%03u_L_1/%d_ch:%d_%s", id, *params.params<OctaveParams>());
    case DataTypeEqSoundLevel:
        return levelBands("%03u_L_1/%d_ch:%d_%s", id, *params.params<EqLevelParams>());
    case DataTypeCepstrum: {
        const auto& r = *params.params<CepstrumParams>();
        return lineSpectrum("%03u_ceps_ch:%d_B:%g-%g_L:%d_%s", id, r, r.bandFmin, r.bandFmax);
    }
    case DataTypeMorav:
        return printfText("%03u_morav_ch:%d", id, shown(params.params<MoravParams>()->channel));
    case DataTypePhaseShift: {
        const auto& r = *params.params<PhaseShiftParams>();
        // A frequency that is not a number compares false and takes the speed form.
        if (r.frequency > 0) {
            return printfText("%03u_phaseshift_ch:%d;%d_f:%g", id, shown(r.channelA), shown(r.channelB), r.frequency);
        }
        return printfText("%03u_phaseshift_ch:%d;%d_f:speed", id, shown(r.channelA), shown(r.channelB));
    }
    case DataTypeRecord:
        return printfText("%03u_record", id);
    case DataTypeUltrasound:
        return printfText("%03u_ultrasound", id);
    case DataTypeFilteredOrbit:
        return pairAndUnit("%03u_forbit_ch:%d,%d_%s", id, *params.params<FilteredOrbitParams>());
    default:
        return printfText("%03u", id);
    }
}

} // namespace

uint32_t TreeNode::describe(char* buffer, uint32_t size) const
{
    std::string text;
    switch (kind()) {
    case NodeRoot:
        text = printfText("%03u_root", id);
        break;
    case NodeMachine:
        text = printfText("%03u_machine", id);
        break;
    case NodeMeasPlace:
        text = printfText("%03u_measplace", id);
        break;
    case NodeMeasurement:
        text = describeMeasurement(id, content.measurement()->params);
        break;
    }
    if (size == 0) {
        return 0;
    }
    // Two bytes to spare, as every reader of these names expects; a longer text is cut.
    text.resize(std::min<size_t>(text.size(), size < 2 ? 0 : size - 2));
    replaceSigns(text);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<uint32_t>(text.size());
}

} // namespace k6200
