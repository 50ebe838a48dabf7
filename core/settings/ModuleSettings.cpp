/*
 * Fills a graph view from the spectrum defaults, supplies the ultrasound sensor's starting values,
 * holds the shared settings record and checks WAV scaling bounds.
 */
#include "core/settings/ModuleSettings.h"

#include <cmath>

#include "core/project/GraphViewSettings.h"

void SpecSettings::applyTo(k6200::GraphViewSettings& view) const
{
    view.detector = static_cast<uint32_t>(detect);
    view.axisX = static_cast<uint32_t>(metricX);
    view.axisY = static_cast<uint32_t>(metricY);
    view.peaksList = usePeakList ? 1 : 0;
    view.graphLines = static_cast<uint32_t>(graphLines);
}

k6200::SensorAC UltrasoundSettings::defaultSensor()
{
    k6200::SensorAC sensor;
    sensor.icp = 0;
    sensor.sensitivity = 200.0f;
    sensor.unit = k6200::Unit(k6200::UnitPascal, k6200::PrefixNone);
    return sensor;
}

ModuleSettings& ModuleSettings::live()
{
    // Built on the first call; later calls return the same record.
    static ModuleSettings settings;
    return settings;
}

bool isAllowedWavGain(double gain)
{
    // NaN fails this comparison, so it is refused like an infinity.
    return std::abs(gain) <= wavGainLimit;
}

bool isAllowedWavRange(double value)
{
    return std::isfinite(value) && (value <= 0.0 || (value >= wavRangeMinimum && value <= wavRangeMaximum));
}
