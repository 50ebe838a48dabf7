#pragma once

#include <QPointer>

#include <string>

#include "module/common/page/ScreenModulProject.h"
#include "module/wex/model/WexManager.h"
#include "module/wex/model/WexProject.h"
#include "module/wex/page/WexWindow.h"

class CWndFramed;

// The deflection-shape module's page: the project list of the base page, and with a project open
// the 3-D view of its mesh, in which the user walks the measuring directions, turns, moves and
// zooms the view and animates the deflection shape of the stored results.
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
    void onSettingsChanged() override;
    // The page starts no runs of its own yet.
    void stopMeasurement() override { }
    void onMeasurementFinished() override { }

    WexWindow* meshView() const { return view_.data(); }
    wex::Project& project() { return project_; }
    int arrowMode() const { return arrowMode_; }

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
    QRect viewArea() const;
    // Runs the work; an exception is logged and shown, and the page goes on.
    template <typename Work>
    bool guarded(Work work);
    static void reportError();

    wex::Manager projects_;
    wex::Project project_;
    QPointer<CWndFramed> panel_;
    QPointer<WexWindow> view_;
    int arrowMode_ = 0;
};
