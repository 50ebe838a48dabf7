#pragma once

// The bump test: finds the natural frequencies of a structure from hits. The level stage shows the
// peak of one channel while the user strikes the structure; STOP ends it, and the spectrum stage
// follows by itself: a level trigger at a share of that peak records one spectrum per hit, averaged
// over the set number of hits, integrated once. The spectrum stays shown; Enter measures it again
// with the same peak, Esc ("New Test") returns to the level stage through the settings.

#include <QPointer>

#include <memory>
#include <string>

#include "core/project/TreeNode.h"
#include "core/util/DisplayValue.h"
#include "graph/CGraphValues.h"
#include "module/common/page/ScreenModulDiagnostic.h"

class CGraphWnd;
class FtdiDriver;
class MeasEngineValue;
class UsbUnitTable;

namespace k6200 {
class DataBuffer;
}

class ScreenModulBumpTest : public ScreenModulDiagnostic {
public:
    enum class View { None, Values, Spectrum };

    ScreenModulBumpTest();
    ScreenModulBumpTest(FtdiDriver& driver, const UsbUnitTable& units);
    ~ScreenModulBumpTest() override;

    void onCreated() override;
    void onEnter() override;
    void onLeave() override;
    std::wstring title() const override { return {}; }
    bool isMeasuring() const override;
    void updateSoftKeys() override;
    void updateStatusBar() override;
    void stopMeasurement() override;
    void onMeasurementFinished() override;

    bool onArrowKey(uint32_t key) override;
    bool onEnterKey() override;
    bool onEscKey() override;
    bool onTabKey() override;
    // The graph's next sub-mode in the spectrum view.
    bool onF10Key() override;
    bool onF2Key() override;
    bool onF3Key() override;
    bool openMenu1() override;
    void onInputDeviceChanged() override { layoutView(); }
    // The current view is made anew.
    void onSettingsChanged() override;
    void onChannelSettingsChanged() override;

    View view() const { return view_; }
    const DisplayValue& peak() const { return peak_; }
    k6200::DataBuffer& buffer() const { return *buffer_; }
    const std::wstring& infoText() const { return info_; }
    CGraphWnd* graphs() const { return graphs_; }
    // The level stage's dial of the settings' channel.
    CGraphValues* values() const { return values_.data(); }

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openSettings();
    void deleteRun();
    void showValuesView();
    void showSpectrumView();
    void deleteViews();
    void rebuildView();
    void layoutView();
    // Whether the preview of a replayed record has the arrows, in either view: the values view's
    // own, or the one the spectrum's graph window holds. A new view hands them on.
    bool previewHasArrows() const;
    void givePreviewArrows(bool arrows);
    void start();
    void startLevelStage();
    void startSpectrumStage();
    // The settings' channel and hits into the node.
    void applySettingsToNode();
    QRect infoRect() const;

    k6200::TreeNode node_;
    std::unique_ptr<k6200::DataBuffer> buffer_;
    std::unique_ptr<MeasEngineValue> levelEngine_;
    std::unique_ptr<MeasEngine> spectrumEngine_;
    DisplayValue peak_;
    View view_ = View::None;
    CGraphWnd* graphs_ = nullptr;
    QPointer<CGraphValues> values_;
    std::wstring info_;
    bool firstDataPending_ = false;
};
