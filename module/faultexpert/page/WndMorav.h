#pragma once

// The fault-source expert's window: the expert picture, the spectrum zoomed to the running speed,
// the orders trend when the speed came from a tacho, and the verdict in four lines.

#include <QWidget>

class CGraphDisplay;
class CGraphMorav;
class CGraphSpectrum;
class CGraphStaticOrda;
class MoravExpert;

class WndMorav : public QWidget {
public:
    WndMorav(MoravExpert& expert, QWidget* parent);

    // Everything reloaded from the buffer.
    void refreshAll();
    // The page's timer: what the run brought.
    void refresh();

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
