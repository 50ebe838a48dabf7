#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "device/engine/MeasEngine.h"
#include "module/analyser/model/AnalyzerController.h"
#include "platform/FolderLock.h"

namespace k6200 {

class OnlineInterface;

// The windowless analysis: replays a stored record through the measurements of one measuring set
// of an analyser project, stores the results in the project and gives a result code, which the
// program returns as its exit code. Every step is logged; a failure also goes to standard error,
// with the record or project it concerns.
class CmdLineEngine {
public:
    enum Result : int32_t {
        Done = 0,
        RecordPathEmpty = 1,
        RecordNotOpened = 2,
        // The record failed part way (damage with no valid block behind it, a failed read): what
        // was measured before is saved.
        RecordNotRead = 2,
        ProjectPathEmpty = 3,
        ProjectNotOpened = 4,
        SetNotLoaded = 5,
        EngineOpenFailed = 6,
        NothingToMeasure = 7,
        EnginePrepareFailed = 8,
        MeasuringNotStarted = 9,
        DataNotSaved = 10,
        // Another Orv writes into the project: the analysis changes nothing.
        ProjectInUse = 11,
    };

    // projectPath is "<module folder>/<project>"; recordPath names a record of the recorder folder.
    CmdLineEngine(std::wstring recordPath, std::wstring projectPath, uint32_t setId);
    ~CmdLineEngine();
    CmdLineEngine(const CmdLineEngine&) = delete;
    CmdLineEngine& operator=(const CmdLineEngine&) = delete;

    void Run();
    int32_t result() const { return result_; }

private:
    void fail(Result code);
    void fail(Result code, std::wstring_view text);
    void openRecord();
    void openProject();
    void loadSet();
    void setEnvironment();
    void prepareMeasuring();
    void startMeasuring();
    void waitForTheEnd();
    void saveData();

    std::wstring recordPath_;
    std::wstring projectPath_;
    uint32_t setId_;
    int32_t result_ = Done;
    bool endOfRecord_ = false;
    // The error of the unit whose record ended the run before its end; 0 when none.
    int32_t recordError_ = 0;
    // Held from the project's opening until after its last write, which the controller's
    // destruction may make.
    platform::FolderLock projectLock_;
    // Declared before the engine so that it is destroyed after it: the engine's processors publish
    // into it. Made only when the run reaches the engine's prepare.
    std::unique_ptr<OnlineInterface> online_;
    AnalyzerController controller_;
    MeasEngine engine_;
};

} // namespace k6200
