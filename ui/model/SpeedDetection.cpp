/*
 * Sets up the spectrum from which the machine speed is found, and sorts its result into a Reading.
 * prepare starts from fresh params and searches the channels with channelGiving, first for a
 * velocity unit and, if no channel comes back, for a displacement unit; the unit of the last
 * search goes into params with the channel. read works on the spectrum buffer alone and fills a
 * Reading of its own under the buffer's lock.
 */
#include "ui/model/SpeedDetection.h"

#include <mutex>

#include "core/buffer/DataBufferSpec.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/MeasParams.h"
#include "core/project/TreeNode.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/UnitConversion.h"
#include "signal/detect/SpectrumPeaks.h"
#include "text/format/StatusText.h"
#include "text/sections/SpeedDetectionTexts.h"

namespace {

// The first (velocity) or last (displacement) used channel whose sensor gives the unit as it is or
// by integrating; -1 when none does.
int channelGiving(const std::vector<const k6200::TreeNode*>& nodes, const k6200::Unit& unit, bool first, int& steps)
{
    const k6200::InstrumentState& state = k6200::InstrumentState::instance();
    int found = -1;
    std::vector<uint8_t> channels;
    for (const k6200::TreeNode* node : nodes) {
        const k6200::MeasurementRecord* measurement = node->content.measurement();
        if (measurement == nullptr) {
            continue;
        }
        measurement->params.getUsedChannels(channels);
        for (const uint8_t channel : channels) {
            const k6200::SensorAC* sensor = state.acSensor(channel);
            double factor = 0.0;
            double offset = 0.0;
            int integrations = 0;
            if (sensor == nullptr || !k6200::unitConversion(&sensor->unit, &unit, factor, offset, integrations)
                || integrations < 0) {
                continue;
            }
            // Channel and step count are set together, so they belong to the same sensor even when
            // a later hit replaces an earlier one. Without a hit, steps keeps the caller's value.
            found = channel;
            steps = integrations;
            if (first) {
                return found;
            }
        }
    }
    return found;
}

} // namespace

namespace speedDetection {

bool prepare(const std::vector<const k6200::TreeNode*>& nodes, k6200::MeasParams& params,
    std::vector<std::wstring>& reasons)
{
    params = k6200::MeasParams(k6200::DataTypeSpec);
    const bool imperial = GlobalSettings::live().unitsType == 1;
    k6200::Unit unit = imperial ? k6200::Unit(k6200::UnitInchPerSecond) : k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    // Stays 0 unless a search finds a channel. One integration gives a lower band limit of 1 Hz
    // further down, none gives 0 Hz.
    int steps = 0;
    int channel = channelGiving(nodes, unit, true, steps);
    if (channel < 0) {
        unit = imperial ? k6200::Unit(k6200::UnitMil) : k6200::Unit(k6200::UnitMetre, k6200::PrefixMicro);
        channel = channelGiving(nodes, unit, false, steps);
    }
    if (channel < 0) {
        reasons.push_back(SpeedDetectionTexts.ImproperSensor);
        return false;
    }
    const auto input = static_cast<uint8_t>(channel);
    // An integrated spectrum starts at 1 Hz, where integrating still makes sense.
    const float fmin = steps > 0 ? 1.0f : 0.0f;
    params.setChannel1(&input);
    params.setUnit(&unit);
    params.setBandFmin(&fmin);
    return true;
}

Reading read(k6200::DataBufferSpec& spectrum)
{
    Reading reading;
    // Held until the peaks are listed, since header and the amplitude pointer refer into the
    // buffer.
    std::lock_guard lock(spectrum);
    if (!spectrum.hasResult) {
        return reading;
    }
    const ResultHeader& header = spectrum.header;
    // The speed is tested before the status, so a result with a positive speed counts as Tacho
    // even if its status is not 0. Peaks is left for status 0 without a speed.
    if (header.speed > 0.0) {
        reading.kind = Reading::Tacho;
        reading.speed = header.speed;
    } else if (header.status != 0) {
        reading.kind = Reading::Faulty;
        reading.reason = resultStatusText(&header);
    } else {
        reading.kind = Reading::Peaks;
        SpectrumPeaks peaks;
        const int lines = static_cast<int>(header.dataLength);
        peaks.init(spectrum.amplitude.data(), lines, spectrum.nodeParams().getResolution(), lines);
        peaks.list(reading.candidates);
    }
    return reading;
}

} // namespace speedDetection
