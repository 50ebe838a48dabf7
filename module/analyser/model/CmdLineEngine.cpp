/*
 * Runs one analysis from a record to saved results as a fixed chain of steps, each relying on what
 * the earlier ones left in the controller, the instrument state or the engine. The first failure
 * sets the result code and ends the chain. The controller owns the project and the buffers, which
 * the engine fills by plain pointer, so the engine has to stop before the project is closed.
 */
#include "module/analyser/model/CmdLineEngine.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/buffer/DataBuffer.h"
#include "core/config/BufferErrorNames.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/project/TreeNode.h"
#include "core/settings/GlobalSettings.h"
#include "online/interface/OnlineInterface.h"
#include "online/interface/OnlineLink.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "text/format/LinesText.h"
#include "text/format/TreeNodeNameText.h"

namespace k6200 {

namespace {

// Indexed by the Result value, so the order must follow the enum and a new code needs a text at
// its own position. RecordNotRead shares the value 2 with RecordNotOpened and therefore brings its
// own text.
constexpr std::array<const wchar_t*, 12> resultTexts {
    L"",
    L"Record path empty",
    L"Record could not be opened",
    L"Project path empty",
    L"Project could not be opened",
    L"Set could not be loaded",
    L"Meas engine begin init error",
    L"Nothing to measure",
    L"Meas engine end init error",
    L"Measuring could not be started",
    L"Data could not be saved",
    L"Project is being written by another Orv",
};

// The end of a run is noticed up to this much late.
constexpr auto pollStep = std::chrono::milliseconds(200);

} // namespace

CmdLineEngine::CmdLineEngine(std::wstring recordPath, std::wstring projectPath, uint32_t setId)
    : recordPath_(std::move(recordPath))
    , projectPath_(std::move(projectPath))
    , setId_(setId)
{
}

// Runs after early failures as well, so both calls may meet an engine or project that was never
// opened.
CmdLineEngine::~CmdLineEngine()
{
    engine_.stopAndFreeAll();
    // The project's script records what the run stored: nobody closes the project after us.
    controller_.closeProject();
}

// For codes whose table text says enough; the other overload takes a text with details added.
void CmdLineEngine::fail(Result code)
{
    fail(code, resultTexts[static_cast<size_t>(code)]);
}

// Codes up to 2 concern the record and the higher ones the project: 2 adds the record path to the
// message, 5 the project path. An empty path is left out.
void CmdLineEngine::fail(Result code, std::wstring_view text)
{
    result_ = code;
    const std::wstring line = printfText(std::wstring_view(L"Engine error: %s"), text);
    Log::instance().print(0, L"%s", line);
    // Who started the analysis from a terminal would otherwise see only its exit code.
    const std::wstring& concerned = code <= RecordNotOpened ? recordPath_ : projectPath_;
    std::string message = platform::toUtf8(line);
    if (!concerned.empty()) {
        message += " (" + platform::toUtf8(concerned) + ")";
    }
    std::fprintf(stderr, "%s\n", message.c_str());
}

// The result is tested before each step, so a step need only call fail and return. A failure in
// the last step simply stays as the result.
void CmdLineEngine::Run()
{
    Log::instance().print(0, L"Engine started (rec: %s; proj: %s; id: %u)", recordPath_, projectPath_, setId_);
    for (void (CmdLineEngine::*step)() : { &CmdLineEngine::openRecord, &CmdLineEngine::openProject,
             &CmdLineEngine::loadSet, &CmdLineEngine::setEnvironment, &CmdLineEngine::prepareMeasuring,
             &CmdLineEngine::startMeasuring, &CmdLineEngine::waitForTheEnd, &CmdLineEngine::saveData }) {
        if (result_ != Done) {
            return;
        }
        (this->*step)();
    }
}

void CmdLineEngine::openRecord()
{
    if (recordPath_.empty()) {
        fail(RecordPathEmpty);
    } else if (!InstrumentState::instance().openRecordUnit(PathTable::current().recorderFolder, recordPath_, false)) {
        fail(RecordNotOpened);
    } else {
        Log::instance().print(0, L"OpenRecord OK");
    }
}

// The path must split into a folder and a project name, both non-empty. The lock is taken before
// the project is read, so that no other holder can change it in between.
void CmdLineEngine::openProject()
{
    std::wstring folder;
    std::wstring name;
    if (projectPath_.empty() || !splitPath(projectPath_, folder, name) || folder.empty() || name.empty()) {
        fail(ProjectPathEmpty);
        return;
    }
    // Another analysis or instrument writing the project would append its results at the same
    // places; a project that cannot be locked (no such folder, no locks on its file system) is
    // opened as before.
    const platform::ExclusiveLock::Outcome lock = projectLock_.acquire(platform::fsPath(pathJoin(folder, name)));
    // Only a lock held by another ends the run. Failed is logged and the run goes on unlocked.
    if (lock == platform::ExclusiveLock::HeldByAnother) {
        fail(ProjectInUse);
        return;
    }
    if (lock == platform::ExclusiveLock::Failed) {
        Log::instance().print(0, L"Going on without the project's lock: %s", platform::fromUtf8(projectLock_.failure()));
    }
    int32_t code = 0;
    std::vector<std::wstring> errors;
    if (!controller_.openProject(folder.c_str(), name.c_str(), code, errors)) {
        fail(ProjectNotOpened);
    } else {
        Log::instance().print(0, L"OpenProject OK");
    }
}

void CmdLineEngine::loadSet()
{
    if (!controller_.openSet(setId_)) {
        fail(SetNotLoaded);
    } else {
        Log::instance().print(0, L"LoadSet OK");
    }
}

// Takes the set-up and sensors stored with the place over into the instrument state, for unit 0.
// It needs the set from loadSet, and comes before prepareMeasuring takes its RunInputs.
void CmdLineEngine::setEnvironment()
{
    const TreeNode* place = controller_.setNode();
    const MeasurementSet* setup = place != nullptr ? place->content.measurementSet() : nullptr;
    if (setup == nullptr) {
        fail(SetNotLoaded);
        return;
    }
    InstrumentState& state = InstrumentState::instance();
    state.setUnitSetup(0, *setup);
    for (uint32_t channel = 0; channel < MeasurementSet::acSensorCount; ++channel) {
        state.setAcSensor(static_cast<int32_t>(channel), setup->acSensors[channel]);
    }
    for (uint32_t channel = 0; channel < MeasurementSet::dcSensorCount; ++channel) {
        state.setDcSensor(static_cast<int32_t>(channel), setup->dcSensors[channel]);
    }
    state.setSpeedSensor(0, setup->tachoSensor);
    GlobalSettings::live().prepareForCommandLine();
    Log::instance().print(0, L"SetEnviroment OK");
}

// Opens the engine, offers it the active buffers and prepares it for the start. The order matters:
// buffers are added before hasWork is asked, and the online cells are handed over before prepare.
void CmdLineEngine::prepareMeasuring()
{
    Log& log = Log::instance();
    InstrumentState::instance().resetUnitStatus();
    std::vector<std::wstring> reasons;
    if (!engine_.open(RunInputs::current(), reasons)) {
        fail(EngineOpenFailed, std::wstring(resultTexts[EngineOpenFailed]) + L": " + linesText(&reasons));
        return;
    }
    engine_.setUnitsTriggerMode(0);
    engine_.setUnitsStopMode(0);
    std::vector<DataBuffer*> buffers;
    controller_.collectActiveBuffers(buffers);
    for (DataBuffer* buffer : buffers) {
        int32_t status = 0;
        std::vector<std::wstring> errors;
        std::vector<std::wstring> warnings;
        // A refused measurement is logged and skipped, so the others still run; with three offered
        // and one refused, two are measured. Only when nothing is left does the run fail.
        const bool accepted = engine_.addBuffer(buffer, status, errors, warnings);
        const std::wstring name = treeNodeNameText(buffer->getNode());
        const std::wstring statusName = platform::fromUtf8(std::string(bufferErrorName(status)));
        if (accepted && warnings.empty()) {
            log.print(0, L"Meas OK: %s", name);
        } else if (accepted) {
            log.print(0, L"Warning meas: %s (%s)\n%s", name, statusName, linesText(&warnings));
        } else {
            log.print(0, L"Error meas: %s (%s)\n%s", name, statusName, linesText(&errors));
        }
    }
    if (!engine_.hasWork()) {
        fail(NothingToMeasure);
        return;
    }
    // Only a run that got this far starts the online link: it makes folders and a server thread.
    online_ = makeOnlineLink(controller_.projectNameText());
    engine_.setOnlineCells(online_.get());
    std::vector<std::wstring> errors;
    if (!engine_.prepare(errors)) {
        fail(EnginePrepareFailed, std::wstring(resultTexts[EnginePrepareFailed]) + L": " + linesText(&errors));
        return;
    }
    log.print(0, L"InitMeasEngine OK");
}

void CmdLineEngine::startMeasuring()
{
    if (!engine_.start()) {
        fail(MeasuringNotStarted);
    } else {
        Log::instance().print(0, L"StartMeasuring OK");
    }
}

void CmdLineEngine::waitForTheEnd()
{
    // Has no time limit: the loop lasts until the engine itself stops running.
    while (engine_.isRunning()) {
        std::this_thread::sleep_for(pollStep);
    }
    // Both answers are read before stopAndFreeAll, so they don't depend on what it leaves. A unit
    // that reached the end of its record outweighs an error, which is then kept as 0.
    endOfRecord_ = engine_.anyUnitEnded();
    recordError_ = endOfRecord_ ? 0 : engine_.unitError();
    engine_.stopAndFreeAll();
    Log& log = Log::instance();
    log.print(0, L"MeasLoop OK");
    if (endOfRecord_) {
        log.print(0, L"END OF RECORD!!!");
    }
}

// Storing and closing are both tried before either result is judged. Lost data outranks a damaged
// record: with both, the code is DataNotSaved (10), and RecordNotRead (2) is given only when
// everything read was saved.
void CmdLineEngine::saveData()
{
    const bool stored = controller_.storeSetResults();
    // The script then records what was stored, also when some results could not be.
    const bool written = controller_.closeProject();
    if (!written) {
        Log::instance().print(0, L"Project could not be saved: %s", projectPath_);
    }
    if (!stored || !written) {
        fail(DataNotSaved);
        return;
    }
    Log::instance().print(0, L"SaveData OK");
    if (recordError_ != 0) {
        fail(RecordNotRead,
            printfText(std::wstring_view(L"Record could not be read to its end (error %d), what was read is saved"),
                recordError_));
    }
}

} // namespace k6200
