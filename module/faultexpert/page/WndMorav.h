#pragma once

// The fault-source expert's window: the expert picture, the spectrum zoomed to the running speed,
// the orders trend when the speed came from a tacho, and the verdict in four lines.

#include "module/common/page/RunView.h"

class CGraphDisplay;
class CGraphMorav;
class CGraphSpectrum;
class CGraphStaticOrda;
class MoravExpert;

class WndMorav : public RunView {
public:
    WndMorav(MoravExpert& expert, QWidget* parent);

    // Everything reloaded from the buffer.
    void refreshAll() override;
    // The page's timer: what the run brought.
    void refresh() override;

    const std::wstring& verdictText() const;
    CGraphSpectrum& spectrum() const { return *spectrum_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void zoomSpectrum();
    void showVerdict();

    MoravExpert& expert_;
    CGraphMorav* picture_ = nullptr;
    CGraphStaticOrda* orders_ = nullptr;
    CGraphSpectrum* spectrum_ = nullptr;
    CGraphDisplay* verdict_ = nullptr;
};
