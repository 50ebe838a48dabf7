#pragma once

#include <memory>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/TreeNode.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/AnalyserPageState.h"
#include "module/analyser/model/AnalyzerController.h"
#include "module/analyser/page/AnalyserMeasurements.h"
#include "module/analyser/page/AnalyserProjectList.h"
#include "module/analyser/page/AnalyserRun.h"
#include "module/analyser/page/AnalyserSetView.h"
#include "module/analyser/page/AnalyserTreeList.h"
#include "module/analyser/page/AnalyserTrendList.h"
#include "ui/pages/ScreenModul.h"

// The page of the analyser, route, run-up and octave modules: the project list, the levels of a
// project's tree, the graphs of the open measuring set in the actual or the history view, the
// measurement run of the set and what is done with its results (store, clear, export). The page
// keeps where it stands (state()), set as its lists, menus and graphs open and close, hands its keys
// and menus to its parts (the lists, the set's view, the measurements, the run) by it, and keeps
// the soft keys, the status line and the opening and closing of projects.
class ScreenModulAnalyser : public ScreenModul, private AnalyserRunPage {
public:
    // List kinds of the page's list windows.
    enum ListKind { ProjectList = 2, TreeList = 3, TrendList = 4, BasicKindList = 7 };

    ScreenModulAnalyser(int moduleId, std::wstring project);
    ~ScreenModulAnalyser() override;

    void onEnter() override;
    void onLeave() override;
    std::wstring title() const override;
    bool isMeasuring() const override { return runEngine() != nullptr; }
    void updateSoftKeys() override;
    void updateStatusBar() override;
    void fillMenu1(CDrwListBox& menu) override;
    void fillMenu3(CDrwListBox& menu) override;
    bool goBack() override;
    bool onArrowKey(uint32_t key) override;
    bool onEnterKey() override;
    bool onEscKey() override;
    bool onTabKey() override;
    bool onF2Key() override;
    bool onF3Key() override;
    bool onF10Key() override;
    void onMenu1Choice(int index, int32_t id, const std::wstring& text) override;
    void onMenu3Choice(int index, int32_t id, const std::wstring& text) override;
    void onListSelect(int action, int kind, int32_t id, int index, const std::wstring& text) override;
    void onSubListSelect(int action, int kind, int32_t id, int index, const std::wstring& text) override;
    bool onSubListRight() override;
    void onChannelSettingsChanged() override;
    void onInputDeviceChanged() override;
    void onSettingsChanged() override;
    void onSpecSettingsChanged() override;
    void stopMeasurement() override;
    void onMeasurementFinished() override;

    const k6200::AnalyserMode& mode() const { return mode_; }
    k6200::AnalyzerController& controller() { return controller_; }
    CGraphWnd* graphs() const { return setView_.graphs(); }
    bool inActualView() const { return setView_.inActualView(); }
    bool inHistoryView() const { return setView_.inHistoryView(); }

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void onPopupChanged(Popup popup, int kind, bool open) override;

private:
    // Where the page stands: the views and popups as they opened and closed, with what the run and
    // the controller tell now.
    const k6200::AnalyserPageState& state();

    // ---- projects
    // The project opened with the lists closed: the tree list of a structured project, else the
    // graphs of its set. False, after saying why, when it does not open.
    bool openProject(const std::wstring& name);
    // toList: the project list follows, the closed project selected, after the question whether
    // to copy a changed project to the data disc where the settings ask it.
    void closeProject(bool toList);

    // ---- the run
    bool unitsReady() override { return signalBoardReady(); }
    std::unique_ptr<MeasEngine> newRunEngine() override;
    // The tree list, when the run was started from it, filled again at the run's row (the next one
    // after a step).
    void onRunEnded(bool step) override;

    k6200::AnalyserMode mode_;
    k6200::AnalyzerController controller_;
    AnalyserProjectList projectList_;
    k6200::AnalyserPageState state_;
    AnalyserSetView setView_;
    AnalyserRun run_;
    AnalyserTreeList treeList_;
    AnalyserTrendList trendList_;
    AnalyserMeasurements measurements_;
    std::wstring projectToOpen_;
};
