#pragma once

// The instrument-wide settings, one member per key of the "globals" section. The process keeps two:
// the factory defaults, which never change and supply the fallbacks, and the live settings that
// the whole program reads and that a settings load overwrites.

#include <cstdint>
#include <string>

#include "core/units/Unit.h"

struct GlobalSettings {
    int32_t modulOffset = 0;
    bool dummy = true;
    bool askSaveData = true;
    bool alwaysAllChannels = false;
    bool useFlash = true;
    bool showCursor = false;
    bool exitButton = true;
    int32_t precisionGraph = 3;
    int32_t precisionStatus = 3;
    int32_t precisionParams = 3;
    double phaseStabilityCoef = 0.866;
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t screenWidth = 800;
    int32_t screenHeight = 600;
    int32_t minimumStaticHeight = 0;
    int32_t minimumDynamicHeight = 0;
    int32_t bandLines = 3;
    double bandHz = 2.0;
    std::wstring updatePath;
    // Full path of the remote-access program; none by default.
    std::wstring remoteProgram;
    // The unit reports its own supply voltage and board temperatures. No setting turns it on: only
    // a unit built for it does, and with it the self-tests show their status pages.
    bool internalMonitoring = false;
    int32_t obsoleteProjectSpace = 50;
    int32_t obsoleteProjectDays = 30;
    int32_t maxUpdateFiles = 10;
    int32_t batteryAlert = 30;
    int32_t batteryDanger = 10;
    bool exportQuestion = false;
    int32_t minimalMeasCountDownGraph = 4;
    int32_t minimalMeasCountDownGlobal = 4;
    double minimalSensorAnglesDifference = 0.5;
    int32_t zeroEnvLines = 3;
    bool tachoTrigRaise = false;
    bool remeasuring = true;
    bool virtualUseWindow = true;
    bool virtualUseStandardBmp = false;
    std::wstring virtualTitle = L"K6210 Kestrel Unit";
    bool fastMultipleChannels = false;
    bool enableSpeedCheck = false;
    bool txtExport = false;
    std::wstring demoFile;
    bool turnOffCodecHipass = false;
    std::wstring open;
    bool floatingAvg = false;
    double pascalRef = 0.00002;
    double minimalCoherence = 0.0;
    bool routeGraphVisibility = true;
    bool smallNumVisible = false;
    bool routeSave = true;
    int32_t routeStartButton = 0;
    bool checkRouteSettings = true;
    bool checkOffRouteSettings = false;
    int32_t unitsType = 0; // 1 imperial
    bool stopIfIcpError = false;
    int32_t cascadeSpectra = 32;
    int32_t dateFormat = 0;
    std::wstring language = L"ENG";
    int32_t dcHibernateTimeout = 0; // minutes
    int32_t frequencyUnit = k6200::UnitHertz;
    int32_t speedUnit = k6200::UnitHertz;
    double utilityFreq = 0.0;
    int32_t phaseRange = 0;
    bool showCursorValues = false;
    bool alignGraphs = false;
    bool graphGrid = true;
    int32_t colorScheme = 0; // 2: the user scheme of "color scheme name"
    std::wstring colorSchemeName;
    uint32_t buttonTextColor = 0xFFFFFF;
    int32_t cursorType = 0;
    int32_t recPlaySpeed = 1;
    int32_t recPlayStart = 0;
    std::wstring record = L"live";

    // Not kept in the settings file.
    std::wstring commandLineRecord;
    bool commandLineRun = false;
    bool analyserFlag = false;
    bool deviceFlag = false;
    bool serviceTests = false;

    static const GlobalSettings& factory();
    // The live settings; the display-unit caches follow their frequency and speed units.
    static GlobalSettings& live();

    // The command-line engine replays at full speed and measures the channels together.
    void prepareForCommandLine();

    // Keeps the values in their ranges after a read.
    void repair();
};
