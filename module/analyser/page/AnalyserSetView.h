#pragma once

#include <QPointer>

#include <cstdint>
#include <string>

class CGraphWnd;
class Screen;

namespace k6200 {
class AnalyzerController;
struct AnalyserMode;
struct AnalyserPageState;
} // namespace k6200

// The open set of the analyser page shown as graphs: the graph container over the page's work
// area in the actual or the history view, the route settings check once per opened set, and the
// set's results kept, cleared or annotated.
class AnalyserSetView {
public:
    // projectFolder: the module folder the projects live in; state: the page's, whose graph view
    // follows the container's.
    AnalyserSetView(Screen& page, k6200::AnalyzerController& controller, const k6200::AnalyserMode& mode,
        const std::wstring& projectFolder, k6200::AnalyserPageState& state);
    ~AnalyserSetView();

    // The graph container, null while none shows.
    CGraphWnd* graphs() const { return graphs_.data(); }
    bool inActualView() const;
    bool inHistoryView() const;
    // A set is open; else "Meas not loaded." was told.
    bool checkSetLoaded() const;

    // The shown set closed, then the set (or the set with only the measurement) opened.
    bool openSet(uint32_t id);
    bool openSetAtMeasurement(uint32_t setId, uint32_t measurementId);
    // False when no set is open. The first time after a set was opened the route settings check
    // runs; sensorsShown tells whether it showed the sensors it took over.
    bool showActual(bool* sensorsShown = nullptr);
    void showHistory();
    // The route settings check, unless it ran for the open set: true when it showed the sensors it
    // took over.
    bool checkRouteSettingsOnce();
    // The node of the selected graph's measurement, 0 without one.
    uint32_t selectedNodeId() const;
    void deleteGraphs();
    // The graphs go, after the question about unsaved results where the mode asks it.
    void close();
    // The container over the page's work area, after the page was resized.
    void fitToPage();
    // From the run-up settings, on entry and after the settings dialogs.
    void setRelativeTrendTime();

    void saveData();
    // The set's unsaved results kept, after the user's yes.
    void askSaveData();
    void clearSetData();
    // History view: the latest stored result of every graph's measurement removed.
    void clearLastData();
    // The notes of the open set, or of a project that is one set.
    void editNotices();

private:
    // The graph container, made when there is none.
    CGraphWnd& container();
    bool checkRouteSettings();

    Screen& page_;
    k6200::AnalyzerController& controller_;
    const k6200::AnalyserMode& mode_;
    const std::wstring& projectFolder_;
    k6200::AnalyserPageState& state_;
    QPointer<CGraphWnd> graphs_;
    // The route settings check ran for the open set.
    bool routeCheckDone_ = false;
};
