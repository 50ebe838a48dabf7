#pragma once

// The ultrasound page: the probe on the first input is heard through the headphones (about a
// second late) while the page shows its level in dB with the shock factor, and the latest time
// signal below, scaled to its peak.

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

#include "core/measure/SensorAC.h"
#include "core/project/TreeNode.h"
#include "device/audio/UltrasoundHeterodyne.h"
#include "graph/CGraphUltrasound.h"
#include "module/common/page/ScreenModulListening.h"
#include "module/ultrasound/page/UltrasoundTimeGraph.h"

namespace k6200 {
class DataBuffer;
}

class ScreenModulUltrasound : public ScreenModulListening {
public:
    ScreenModulUltrasound();
    ScreenModulUltrasound(FtdiDriver& driver, const UsbUnitTable& units, AudioOutput::SinkFactory sinks, SpeakerSwitch speaker);
    ~ScreenModulUltrasound() override;

    void onEnter() override;
    void onLeave() override;
    std::wstring title() const override { return {}; }
    bool openMenu3() override;
    bool onF2Key() override;
    bool onEscKey() override;
    void onSettingsChanged() override;
    void onInputDeviceChanged() override { layoutView(); }
    void updateSoftKeys() override;
    void updateStatusBar() override;

    CGraphUltrasound* levelWidget() const { return level_.data(); }
    UltrasoundTimeGraph* timeGraph() const { return time_.data(); }
    k6200::DataBuffer& timeBuffer() const { return *timeBuffer_; }

protected:
    void start() override;
    void showLevels(MeasEngineStethoscope& engine) override;
    void showEnded() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openSettings();
    void layoutView();
    // The time graph's Y range to the samples' peak, three times that peak right after a start.
    void autoScale();

    UltrasoundReadout readout_;
    k6200::TreeNode timeNode_;
    std::unique_ptr<k6200::DataBuffer> timeBuffer_;
    QPointer<UltrasoundTimeGraph> time_;
    QPointer<CGraphUltrasound> level_;
    bool autoScaled_ = false;
    // Channel 0's own sensor while the probe's stands in for it.
    std::optional<k6200::SensorAC> userSensor_;
};
