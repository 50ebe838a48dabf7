#include "core/settings/ModuleSettings.h"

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
    static ModuleSettings settings;
    return settings;
}

SpeedCheckSettings speedCheckSettings()
{
    return ModuleSettings::live().speedCheck;
}
