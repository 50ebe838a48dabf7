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

class CGraph;
class LocalizedText;

// The page of the analyser, route, run-up and octave modules: the project list, the levels of a
// project's tree, the graphs of the open measuring set in the actual or the history view, the
// measurement run of the set and what is done with its results (store, clear, export). The page
// hands its keys and menus to its parts (the lists, the measurements, the run) by where it stands
// (state()), and keeps the soft keys, the status line, the graphs and the glue between the parts.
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

private:
    // Where the page stands, read from its windows, its run and its controller.
    k6200::AnalyserPageState state() const;
    // Enter and Esc as the state names them.
    void setOwnSoftKeys(const k6200::AnalyserPageState& state);

    // ---- lists and levels
    void fillProjectList();
    void enterChildLevel(uint32_t id);
    void goUpLevel();
    void onProjectListChoice(int action, int32_t id);
    void onTreeListChoice(int action, int32_t id);
    // A choice of the project menu over the tree list.
    void onTreeMenuChoice(int32_t id);

    // ---- projects
    bool openProject(const std::wstring& name);
    void onProjectOpened();
    void closeProject(bool askExport);
    void closeProjectToList();

    void viewTrend();
    void viewActual();
    void enterManualSpeed();

    // ---- the run
    bool unitsReady() override { return signalBoardReady(); }
    std::unique_ptr<MeasEngine> newRunEngine() override;
    // The tree list, when the run was started from it, filled again at the run's row (the next one
    // after a step).
    void onRunEnded(bool step) override;
    // Route: the next measurement or point after the shown one, opened and measured; after the
    // last, back to the tree.
    void startNext();
    // Route: Enter on a point of the tree list.
    void startFromList();

    k6200::AnalyserMode mode_;
    k6200::AnalyzerController controller_;
    AnalyserProjectList projectList_;
    AnalyserSetView setView_;
    AnalyserTreeList treeList_;
    AnalyserTrendList trendList_;
    AnalyserMeasurements measurements_;
    AnalyserRun run_;
    std::wstring projectToOpen_;
};
