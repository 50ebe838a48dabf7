#pragma once

// What the benchmarks that run the measuring engine on emulated USB units share: the instrument
// with its units and velocity sensors, the measurement nodes of a run and the process's CPU time.

#include <time.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/MeasParams.h"
#include "core/project/TreeNode.h"
#include "core/settings/GlobalSettings.h"
#include "device/usb/UsbUnitTable.h"
#include "testing/EmulatedUnit.h"

namespace bench {

inline double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One measurement of a run with its result buffer.
struct MeasurementNode {
    k6200::TreeNode node;
    std::unique_ptr<k6200::DataBuffer> buffer;
};

using MeasurementNodes = std::vector<std::unique_ptr<MeasurementNode>>;

// Appends a measurement of type on a global AC channel; arrange(MeasParams&) sets its parameters.
template <typename Arrange>
void addMeasurement(MeasurementNodes& nodes, k6200::DataType type, uint8_t channel, Arrange arrange)
{
    auto n = std::make_unique<MeasurementNode>();
    n->node.initDefaultMeasurement();
    n->node.id = static_cast<uint32_t>(nodes.size() + 1);
    k6200::MeasParams& p = n->node.content.measurement()->params;
    p = k6200::MeasParams(type);
    p.setChannel1(&channel);
    arrange(p);
    n->buffer = k6200::CreateDataBuffer(&n->node);
    nodes.push_back(std::move(n));
}

// The instrument with emulated units of four channels each ("EMU0001", ...), a velocity sensor in
// mm/s on every channel, and no remeasuring.
class EmulatedInstrument {
public:
    EmulatedInstrument(int32_t units, bool realTimePace)
    {
        GlobalSettings::live().remeasuring = false;
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, units);
        state.useHardwareUnits();
        k6200::SensorAC velocity;
        velocity.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
        for (int32_t channel = 0; channel < 4 * units; ++channel) {
            state.setAcSensor(channel, velocity);
        }
        for (int32_t u = 0; u < units; ++u) {
            const std::string serial = "EMU000" + std::to_string(u + 1);
            emulated.push_back(driver.add(serial));
            emulated.back()->setRealTimePace(realTimePace);
            table.set(u, serial);
        }
    }

    testing_support::EmulatedUnitDriver driver;
    UsbUnitTable table;
    std::vector<std::shared_ptr<testing_support::EmulatedUnit>> emulated;
};

} // namespace bench
