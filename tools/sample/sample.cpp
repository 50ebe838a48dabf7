// Makes a short record of the synthetic signal (a 50 Hz cosine of 1 mm/s RMS on input 1 with one
// tacho pulse per period), a single-set analyser project that measures it in several ways, a demo
// tone file, so that a first measurement needs no measuring unit, and a small mesh of the machine
// for the deflection-shape page with a shaker record whose second input answers its first.
//   sample <data folder> <folder holding "Orvcoef">

#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>

#include "core/files/FileCreation.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/RecordTrigger.h"
#include "core/paths/PathTable.h"
#include "core/project/ProjectAnalyser.h"
#include "core/records/ProjectRecorder.h"
#include "core/records/RecordBufferSet.h"
#include "core/records/RecordFolder.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/Unit.h"
#include "core/units/UnitConversion.h"
#include "device/engine/MeasEngineRec.h"
#include "device/usb/UsbUnitTable.h"
#include "module/wex/model/WexMesh.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/EmulatedUnit.h"

namespace {

constexpr const wchar_t* sampleName = L"Sample";
constexpr float recordMinutes = 3.0f / 60.0f;
constexpr uint32_t samplingRate = 16384;
constexpr const wchar_t* responseName = L"Shaker";
constexpr float responseMinutes = 8.0f / 60.0f;
constexpr uint32_t responseSamplingRate = 2048;

k6200::SensorAC velocitySensor()
{
    k6200::SensorAC sensor;
    sensor.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    sensor.sensitivity = 100.0f;
    return sensor;
}

// Records what the engine's units send into the recorder's record of the name. The engine goes before
// the record closes.
bool recordInto(const k6200::PathTable& paths, const wchar_t* name, const k6200::RecordSettings& settings,
    float minutes, std::unique_ptr<MeasEngineRec> engine)
{
    k6200::makeDirectory(paths.recorderFolder);
    if (k6200::createRecord(paths.recorderFolder, name) != 0) {
        return false;
    }
    k6200::ProjectRecorder recorder;
    if (recorder.open(paths.recorderFolder, name) != 0) {
        return false;
    }
    recorder.setRecordParams(&settings);
    k6200::RecordTrigger trigger;
    trigger.lengthLimit = minutes;
    recorder.setTriggerParams(&trigger);
    k6200::RecordBufferSet buffers;
    std::vector<std::wstring> errors;
    const bool recorded
        = engine->prepare(RunInputs::current(), recorder, 0, &buffers, errors) && engine->start(nullptr, 0);
    if (recorded) {
        engine->waitForLoopEnd();
    }
    engine->release();
    engine.reset();
    recorder.close();
    return recorded;
}

bool recordTheSignal(const k6200::PathTable& paths)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    state.setAcSensor(0, velocitySensor());
    state.useComputedUnits();
    k6200::RecordSettings settings;
    settings.samplingRate = samplingRate;
    settings.acEnable = { 1, 0, 0, 0 };
    settings.tachoEnable = 1;
    return recordInto(paths, sampleName, settings, recordMinutes, std::make_unique<MeasEngineRec>());
}

// A shaker test for the deflection-shape page's frequency response: input 1 the shaker's broadband
// excitation, input 2 the machine's answer to it, the same noise at half its level. Sampled just fast
// enough for the response's default band of 800 Hz, and long enough for its averages, so the
// record stays small.
bool recordTheResponse(const k6200::PathTable& paths)
{
    constexpr double excitationMillivolts = 500.0;
    constexpr double responseGain = 0.5;
    testing_support::EmulatedUnitDriver driver;
    testing_support::EmulatedSignal signal;
    signal.noise[0] = { .millivoltsRms = excitationMillivolts };
    signal.noise[1] = { .millivoltsRms = responseGain * excitationMillivolts };
    driver.add("EMU0001")->setSignal(signal);
    UsbUnitTable table;
    table.set(0, "EMU0001");
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    state.setAcSensor(0, velocitySensor());
    state.setAcSensor(1, velocitySensor());
    state.useHardwareUnits();
    k6200::RecordSettings settings;
    settings.samplingRate = responseSamplingRate;
    settings.acEnable = { 1, 1, 0, 0 };
    return recordInto(paths, responseName, settings, responseMinutes, std::make_unique<MeasEngineRec>(driver, table));
}

std::unique_ptr<k6200::TreeNode> measurement(uint32_t id, const char* name, k6200::DataType type)
{
    auto node = std::make_unique<k6200::TreeNode>();
    node->initDefaultMeasurement();
    node->id = id;
    node->setName(name, 0);
    node->content.measurement()->params = k6200::MeasParams(type);
    return node;
}

bool writeTheProject(const k6200::PathTable& paths)
{
    k6200::ProjectAnalyser project;
    auto place = std::make_unique<k6200::TreeNode>();
    place->content.setKind(k6200::NodeMeasPlace);
    place->setName("Fan bearing", 0);
    place->content.measurementSet()->acSensors[0] = velocitySensor();
    project.nodes.push_back(std::move(place));

    const float fmax = 1000.0f;
    uint32_t samples = 4096;
    struct Overall {
        uint32_t id;
        const char* name;
        uint32_t detector;
    };
    for (const Overall& value :
        { Overall { 1, "Velocity RMS", k6200::DetectorRms }, Overall { 2, "Velocity peak", k6200::DetectorPeak } }) {
        auto overall = measurement(value.id, value.name, k6200::DataTypeWideband);
        uint32_t chosen = value.detector;
        overall->content.measurement()->params.setBandFmax(&fmax);
        overall->content.measurement()->params.setDetectType(&chosen);
        overall->content.measurement()->params.setSampleCount(&samples);
        project.nodes.push_back(std::move(overall));
    }
    auto spectrum = measurement(3, "Spectrum", k6200::DataTypeSpec);
    const float spectrumFmax = 800.0f;
    uint32_t lines = 400;
    spectrum->content.measurement()->params.setBandFmax(&spectrumFmax);
    spectrum->content.measurement()->params.setLineCount(&lines);
    project.nodes.push_back(std::move(spectrum));
    project.nodes.push_back(measurement(4, "Waveform", k6200::DataTypeTime));
    auto speed = measurement(5, "Speed", k6200::DataTypeSpeed);
    const k6200::Unit hertz(k6200::UnitHertz);
    speed->content.measurement()->params.setUnit(&hertz);
    project.nodes.push_back(std::move(speed));

    k6200::makeDirectory(paths.analyserFolder);
    return project.create(paths.analyserFolder, sampleName) == 0;
}

// The demo source's tone: a steady 50 Hz of amplitude 1 (one line: milliseconds, Hz, amplitude).
bool writeTheDemoTone(const k6200::PathTable& paths)
{
    k6200::makeDirectory(paths.demoFolderPath());
    std::ofstream tone(platform::fsPath(paths.demoFolderPath()) / "Tone 50 Hz.txt", std::ios::binary | std::ios::trunc);
    tone << "1000 50 1\n";
    return static_cast<bool>(tone.flush());
}

// The fan's shaft on two feet, its four bearings each with a horizontal and a vertical measuring
// direction. A "*.wex" file on the data disc is how a deflection-shape project comes in; with
// "-data:" the data folder stands in for the disc, so the page imports this one as "Sample".
bool writeTheMesh(const std::wstring& dataFolder)
{
    constexpr double shaftHeight = 0.5;
    WexMesh mesh;
    mesh.vertices = { { "B1", 0.0, 0.0, 0.0 }, { "B2", 1.2, 0.0, 0.0 }, { "M1", 0.0, 0.0, shaftHeight },
        { "M2", 0.4, 0.0, shaftHeight }, { "F1", 0.8, 0.0, shaftHeight }, { "F2", 1.2, 0.0, shaftHeight } };
    mesh.edges = { { "B1", "B2" }, { "B1", "M1" }, { "B2", "F2" }, { "M1", "M2" }, { "M2", "F1" }, { "F1", "F2" } };
    int number = 1;
    for (const char* bearing : { "M1", "M2", "F1", "F2" }) {
        mesh.directions.push_back({ number++, bearing, std::numbers::pi / 2, 0.0 });
        mesh.directions.push_back({ number++, bearing, 0.0, std::numbers::pi / 2 });
    }
    return writeMeshFile(mesh, k6200::pathJoin(dataFolder, L"Sample.wex"));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: sample <data folder> <folder holding Orvcoef>\n", stderr);
        return 2;
    }
    const std::wstring dataFolder = platform::fromUtf8(argv[1]);
    k6200::makeDirectory(dataFolder);
    // The program file is only a place: its folder holds the filter coefficients.
    k6200::PathTable::build(dataFolder, platform::fromUtf8(argv[2]) + L"/sample");
    const k6200::PathTable& paths = k6200::PathTable::current();
    GlobalSettings::live() = GlobalSettings::factory();
    if (!recordTheSignal(paths)) {
        std::fputs("the sample record could not be made\n", stderr);
        return 1;
    }
    if (!recordTheResponse(paths)) {
        std::fputs("the sample shaker record could not be made\n", stderr);
        return 1;
    }
    if (!writeTheProject(paths)) {
        std::fputs("the sample project could not be written\n", stderr);
        return 1;
    }
    if (!writeTheDemoTone(paths)) {
        std::fputs("the demo tone could not be written\n", stderr);
        return 1;
    }
    if (!writeTheMesh(dataFolder)) {
        std::fputs("the sample mesh could not be written\n", stderr);
        return 1;
    }
    std::printf("sample records, project, demo tone and mesh written into %s\n", argv[1]);
    return 0;
}
