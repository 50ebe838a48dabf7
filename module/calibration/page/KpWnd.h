#pragma once

#include <QWidget>

#include <array>
#include <optional>

#include "device/calibration/CalibProcedureConfig.h"
#include "device/calibration/KpResult.h"
#include "module/calibration/model/KpDisplay.h"

class CGraph;

// The calibration station's display: eight value boxes with the statistics of the last result, the
// latest values of the main quantity, and the time signal, spectrum and order graphs of the measured
// channel. Made for one procedure; the page makes a new one when the procedure changes.
class KpWnd : public QWidget {
public:
    KpWnd(const CalibProcedureConfig& config, QWidget* parent);

    void showResult(const KpResult& result);
    const kpDisplay::Summary& summary() const { return summary_; }
    const std::optional<kpDisplay::Layout>& layout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CalibProcedureConfig config_;
    KpMeasurements measurements_;
    std::array<CGraph*, 3> graphs_ {};
    kpDisplay::Summary summary_;
    std::optional<kpDisplay::Layout> layout_;
};
