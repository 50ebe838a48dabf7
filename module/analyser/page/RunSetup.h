#pragma once

#include <string>
#include <vector>

class CGraph;
class CGraphWnd;
class MeasEngine;

namespace k6200 {
class AnalyzerController;
class DataBuffer;
struct AnalyserMode;
} // namespace k6200

// What a run of the analyser page measures, set up on its engine before it starts: the module's
// trigger and stop modes, the results of the marked graphs (of the whole set while no graph
// shows) with the user's answer to each warning or refusal, the values of the manual-entry
// measurements, and the text export of the values.
class RunSetup {
public:
    // graphs: the page's graph container, null while none shows.
    RunSetup(MeasEngine& engine, k6200::AnalyzerController& controller, const k6200::AnalyserMode& mode, CGraphWnd* graphs);

    void applyTriggerModes();
    // False when the user stops the run at a warning or a refusal, or no graph is marked.
    bool addBuffers();
    // The data folder's "txt" emptied; with "txt export" on, the value files of the run go there.
    // False (told) when they cannot be opened.
    bool prepareTextExport();
    // Asks the values of the manual-entry measurements; true when every measurement was one.
    bool enterManualValues();

private:
    bool addGraphBuffers();
    bool addSetBuffers();
    std::vector<CGraph*> markedGraphs() const;
    void selectGraphOf(const k6200::DataBuffer* buffer);

    MeasEngine& engine_;
    k6200::AnalyzerController& controller_;
    const k6200::AnalyserMode& mode_;
    CGraphWnd* graphs_ = nullptr;
};
