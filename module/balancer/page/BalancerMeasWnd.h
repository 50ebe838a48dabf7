#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

#include "core/util/FileTime.h"

namespace k6200 {
class BalancerSession;
}
class BalancerPlaneWnd;

// The balancer's measurement window over the page area: one panel per correction plane side by
// side, all showing the same page (trial mass entry, values entry, influence entry, run, result).
class BalancerMeasWnd : public QWidget {
public:
    BalancerMeasWnd(QWidget* parent, k6200::BalancerSession& session, const QRect& rect);

    int32_t page() const { return page_; }
    void setPage(int32_t page);
    void refresh();

    // Down: from a run with a correction to its result, else to the next run's run page.
    bool stepForward();
    // Up: from the result back to its run, else to the run before (its result when it has one).
    bool stepBack();
    void selectLeftPlane();
    void selectRightPlane();
    void focusNextField();

    bool validateValues();
    bool validateInfluence();
    void storeValues(const FILETIME& time);
    void storeInfluence(const FILETIME& time);
    // False when the typed mass is refused.
    bool storeTrialMassWeight();

    void showLiveValues();
    void startMeasuringView();
    void endMeasuringView();
    void stopAnimations();
    void restartAnimations();

    const std::vector<BalancerPlaneWnd*>& panels() const { return panels_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setMeasuring(bool measuring);
    void placeFocus();

    k6200::BalancerSession& session_;
    std::vector<BalancerPlaneWnd*> panels_;
    int32_t page_ = 3;
};
