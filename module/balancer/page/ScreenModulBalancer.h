#pragma once

#include <QPointer>

#include <functional>
#include <string>

#include "graph/LayerWndRecPreview.h"
#include "module/balancer/model/BalancerProjects.h"
#include "module/balancer/model/BalancerSession.h"
#include "module/balancer/page/BalancerMeasWnd.h"
#include "module/common/page/ScreenModulProject.h"
#include "ui/keys/KeyRouting.h"

// The balancer module's page: the list of balancer projects, and with a project open the
// measurement window on which the user works through the runs of a balancing job (initial run,
// trial runs, correction and trim runs), measured on the unit or typed in, sees the correction
// masses and writes the balancing report. While the input is a replayed record, the record's
// preview stands above the window; F3 gives it the arrows.
class ScreenModulBalancer : public ScreenModulProject, public KeyFilter {
public:
    enum MenuItem : int32_t {
        NewItem = 1,
        ReportItem = 35,
        VectorsItem = 36,
        TotalMassItem = 37,
        BasicSettingsItem = 11,
        UnitsSettingsItem = 12,
        RotorSettingsItem = 13,
    };

    explicit ScreenModulBalancer(std::wstring startProject);
    ~ScreenModulBalancer() override;

    void onCreated() override;
    bool isProjectModified() const override { return session_.modified(); }
    bool openProject(const std::wstring& name) override;
    void onProjectOpened() override;
    void closeProject() override;
    bool renameFollowsDisc() const override { return true; }

    void updateSoftKeys() override;
    void updateStatusBar() override;
    void fillMenu1(CDrwListBox& menu) override;
    void onMenu1Choice(int index, int32_t id, const std::wstring& text) override;
    void fillMenu3(CDrwListBox& menu) override;
    void onMenu3Choice(int index, int32_t id, const std::wstring& text) override;
    bool isMeasuring() const override { return runEngine() != nullptr; }
    bool onArrowKey(uint32_t key) override;
    bool onEnterKey() override;
    bool onEscKey() override;
    bool onTabKey() override;
    // Tab in an entry field moves to the next field instead of the toolkit's focus chain.
    bool preTranslateKey(KeyMessage& key) override;
    bool onF2Key() override;
    bool onF3Key() override;
    bool onF10Key() override;
    void onChannelSettingsChanged() override;
    void onSettingsChanged() override;
    void onInputDeviceChanged() override;
    void stopMeasurement() override;
    void onMeasurementFinished() override;

    k6200::BalancerSession& session() { return session_; }
    BalancerMeasWnd* window() const { return window_.data(); }
    LayerWndRecPreview* previewLayer() const { return preview_.data(); }
    // The menu items, as the menus run them.
    void newProject();
    void writeReport();
    void showVectors();
    void showTotalMass();
    void runBasicSettings();
    // The units or rotor settings dialog; the animations pause while it is open.
    template <typename Dialog> void runSettingsDialog(const LocalizedText& title);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void createWindow();
    // The window and the preview layer.
    void deleteWindow();
    void deletePreview();
    QRect windowArea() const;
    // The preview layer anew for the current input, and the window below it.
    void layout();
    // The preview is active: the arrows are its own and the keys that leave the page are off.
    bool previewHasKeys() const { return preview_ && preview_->isActive(); }
    void afterOpening();
    // The settings of a dialog that ended with Save; false when the user kept the runs instead.
    void applySettings(const k6200::BalancerSettings& settings, const std::vector<k6200::BalancerPlaneEntry>* table);
    // A measurement leaves the later runs to the storing of its results, so that a start that
    // fails or is cancelled changes nothing.
    bool checkBeforeTyping(bool trialTest, bool truncate = true);
    void checkRun();
    void enterTrial();
    void storeEntry();
    void cancelEntry();
    void stepDown();
    void startMeasurement();
    void finishMeasurement();
    void showPicture(const LocalizedText& title, const std::function<void(QPainter&, const QRect&)>& draw);
    void setEntryKeys(bool influence);
    void setRunKeys();

    k6200::BalancerProjects projects_;
    k6200::BalancerSession session_;
    QPointer<BalancerMeasWnd> window_;
    QPointer<LayerWndRecPreview> preview_;
    // Whether the preview had the arrows, kept across its rebuilding.
    bool previewActive_ = false;
    int liveTimer_ = 0;
    // The engine started: its end stores the run's results.
    bool runStarted_ = false;
};
