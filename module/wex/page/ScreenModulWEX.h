#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "module/common/page/ScreenModulProject.h"
#include "module/wex/model/Binder.h"
#include "module/wex/model/WexManager.h"
#include "module/wex/model/WexProject.h"
#include "module/wex/page/WexWindow.h"

class CGraphWnd;
class CWndFramed;

// The deflection-shape module's page: the project list of the base page, and with a project open
// the 3-D view of its mesh, in which the user walks the measuring directions, turns, moves and
// zooms the view and animates the deflection shape of the stored results. Below or instead of the
// view a graph shows the result bound to the selected direction; Enter measures that direction
// with the measuring units and F2 stores the new result under its number.
class ScreenModulWEX : public ScreenModulProject {
public:
    explicit ScreenModulWEX(std::wstring startProject);
    ~ScreenModulWEX() override;

    bool isProjectModified() const override { return project_.dataChanged(); }
    bool openProject(const std::wstring& name) override;
    void onProjectOpened() override;
    void closeProject() override;

    void updateSoftKeys() override;
    void updateStatusBar() override;
    bool onEnterKey() override;
    bool onEscKey() override;
    bool onTabKey() override;
    bool onF10Key() override;
    bool onF2Key() override;
    bool onF3Key() override;
    bool onArrowKey(uint32_t key) override;
    // F5: the next layout while a project is open.
    bool openMenu1() override;
    // F7: the project's settings.
    bool openMenu3() override;
    void onSettingsChanged() override;
    void onChannelSettingsChanged() override;
    void onSpecSettingsChanged() override;
    void onInputDeviceChanged() override;
    bool isMeasuring() const override { return runEngine() != nullptr; }
    void stopMeasurement() override;
    void onMeasurementFinished() override;

    // How the mesh view and the graphs share the page.
    enum Layout { MeshOnly, MeshOverGraphs, GraphsUnderMesh, GraphsOnly, LayoutCount };

    WexWindow* meshView() const { return view_.data(); }
    wex::Project& project() { return project_; }
    int arrowMode() const { return arrowMode_; }
    int layout() const { return layout_; }
    wex::Binder* binder() const { return binder_.get(); }
    CGraphWnd* graphs() const;
    bool phaseShift180() const { return phaseShift180_; }
    // The binder holds a measured result not stored yet.
    bool freshResult() const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void createMeshView();
    void deleteMeshView();
    void applyProjectState();
    void storeViewSettings();
    void startAnimation();
    void stopAnimation();
    // Selects the direction in the view and keeps it as the project's current one.
    void selectDirection(int number);
    void rememberSelection();
    void setArrowKeys();
    void setGraphKeys();
    QRect viewArea() const;
    bool graphsActive() const;
    bool meshActive() const;
    void setLayout(int layout);
    void createGraphs();
    void deleteGraphs();
    // The selected direction's result into the binder; number 0 binds the view's selection.
    void bindDirection(int number = 0);
    void resetBinderResult();
    void copyDefinitionToBinder();
    void storeBinderWindows();
    void prepareBinder();
    void startMeasurement();
    bool sensorsAllowMeasuring();
    void storeResult();
    void editSettings();
    std::wstring directionValueText();
    // Runs the work; an exception is logged and shown, and the page goes on.
    bool guarded(const std::function<void()>& work);
    static void reportError();

    wex::Manager projects_;
    wex::Project project_;
    QPointer<CWndFramed> panel_;
    QPointer<WexWindow> view_;
    std::unique_ptr<wex::Binder> binder_;
    QPointer<CGraphWnd> graphs_;
    int arrowMode_ = 0;
    int layout_ = MeshOnly;
    int measureTimer_ = 0;
    bool animationWasRunning_ = false;
    bool definitionDirty_ = false;
    bool phaseShift180_ = false;
};
