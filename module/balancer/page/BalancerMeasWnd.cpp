/*
 * Holds one panel per correction plane in columns side by side and keeps them on the same page.
 * The current run and the plane selection live in the session shared with the panels, while the
 * page is kept here and handed to them on each refresh. Stepping moves from a run page to its
 * result page, when the run has a correction, and then to the next run. storeValues and
 * storeInfluence report nothing, so refused input shows up only through the validate calls.
 */
#include "module/balancer/page/BalancerMeasWnd.h"

#include <QPainter>

#include "module/balancer/model/BalancerMessages.h"
#include "module/balancer/model/BalancerSession.h"
#include "module/balancer/page/BalancerPlaneWnd.h"
#include "ui/model/PixelRect.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/MyDisplay.h"

BalancerMeasWnd::BalancerMeasWnd(QWidget* parent, k6200::BalancerSession& session, const QRect& rect)
    : QWidget(parent)
    , session_(session)
{
    // The selection is settled first because the panels read it to tell whether their plane is
    // measured.
    session_.updatePlaneSelection();
    for (uint32_t plane = 0; plane < session_.project().planeCount(); ++plane) {
        panels_.push_back(new BalancerPlaneWnd(this, session_, plane));
    }
    // The panels exist by now, so the resize event finds them to place.
    setGeometry(rect);
    show();
    setFocus();
    setPage(k6200::RunPage);
}

void BalancerMeasWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(GuiResources::instance().colour(FixedColour::LightGrey)));
}

void BalancerMeasWnd::resizeEvent(QResizeEvent*)
{
    const int count = static_cast<int>(panels_.size());
    if (count == 0) {
        return;
    }
    std::vector<PixelRect> rects(panels_.size());
    divideIntoColumns(rects, count, 0, height(), 0, width(), 1);
    for (int i = 0; i < count; ++i) {
        const PixelRect& r = rects[static_cast<size_t>(i)];
        panels_[static_cast<size_t>(i)]->setGeometry(r.left, r.top, r.width(), r.height());
    }
}

void BalancerMeasWnd::setPage(int32_t page)
{
    page_ = page;
    refresh();
}

void BalancerMeasWnd::refresh()
{
    for (BalancerPlaneWnd* panel : panels_) {
        panel->refresh(page_);
    }
    placeFocus();
}

void BalancerMeasWnd::placeFocus()
{
    for (BalancerPlaneWnd* panel : panels_) {
        const std::vector<MyDisplay*> fields = panel->entryFields(page_);
        // An unmeasured plane's fields are passed over, so with the second plane selected the
        // focus lands in the second panel.
        if (page_ == k6200::ValuesPage && !panel->isMeasured()) {
            continue;
        }
        if (!fields.empty()) {
            fields.front()->setFocus();
            fields.front()->selectAllText();
            return;
        }
    }
    setFocus();
}

bool BalancerMeasWnd::stepForward()
{
    const k6200::ProjectBalancer& project = session_.project();
    if (page_ == k6200::RunPage && project.hasCorrectionResult(session_.currentRun())) {
        setPage(k6200::ResultPage);
        return true;
    }
    if (!session_.next()) {
        return false;
    }
    setPage(k6200::RunPage);
    return true;
}

bool BalancerMeasWnd::stepBack()
{
    if (page_ == k6200::ResultPage) {
        setPage(k6200::RunPage);
        return true;
    }
    if (!session_.previous()) {
        return false;
    }
    // Going back lands on the earlier run's result, so that it retraces stepForward.
    setPage(session_.project().hasCorrectionResult(session_.currentRun()) ? k6200::ResultPage : k6200::RunPage);
    return true;
}

void BalancerMeasWnd::selectLeftPlane()
{
    // A negative selection means all planes are measured, so there is nothing to switch.
    if (page_ == k6200::RunPage && session_.planeSelection() == 1) {
        session_.setPlaneSelection(0);
        refresh();
    }
}

void BalancerMeasWnd::selectRightPlane()
{
    if (page_ == k6200::RunPage && session_.planeSelection() == 0) {
        session_.setPlaneSelection(1);
        refresh();
    }
}

void BalancerMeasWnd::focusNextField()
{
    std::vector<MyDisplay*> order;
    for (BalancerPlaneWnd* panel : panels_) {
        for (MyDisplay* field : panel->entryFields(page_)) {
            order.push_back(field);
        }
    }
    if (order.empty()) {
        return;
    }
    size_t next = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i]->hasFocus()) {
            // With six fields, index 5 leads back to 0; when no field has the focus, next stays 0.
            next = (i + 1) % order.size();
        }
    }
    order[next]->setFocus();
    order[next]->selectAllText();
}

bool BalancerMeasWnd::validateValues()
{
    bool valid = true;
    for (BalancerPlaneWnd* panel : panels_) {
        // The panel is asked before the && so that a failure in one panel does not keep the next
        // from marking its own fields.
        valid = panel->validateValues() && valid;
    }
    return valid;
}

bool BalancerMeasWnd::validateInfluence()
{
    bool valid = true;
    for (BalancerPlaneWnd* panel : panels_) {
        valid = panel->validateInfluence() && valid;
    }
    return valid;
}

void BalancerMeasWnd::storeValues(const FILETIME& time)
{
    // The run is cleared once ahead of the loop, since each panel writes just its own plane.
    session_.clearCurrentRun();
    for (BalancerPlaneWnd* panel : panels_) {
        panel->storeValues(time);
    }
}

void BalancerMeasWnd::storeInfluence(const FILETIME& time)
{
    session_.clearCurrentRun();
    for (BalancerPlaneWnd* panel : panels_) {
        panel->storeInfluence(time);
    }
}

bool BalancerMeasWnd::storeTrialMassWeight()
{
    bool stored = true;
    for (BalancerPlaneWnd* panel : panels_) {
        // Panels without the trial mass answer true, so a refusal comes from the trial plane
        // alone.
        stored = panel->storeTrialMass() && stored;
    }
    return stored;
}

void BalancerMeasWnd::showLiveValues()
{
    for (BalancerPlaneWnd* panel : panels_) {
        panel->showLiveValues();
    }
}

void BalancerMeasWnd::setMeasuring(bool measuring)
{
    for (BalancerPlaneWnd* panel : panels_) {
        panel->setMeasuring(measuring);
    }
    // The run page hides its balancing results while measuring, so it must be drawn again when the
    // state changes.
    if (page_ == k6200::RunPage) {
        refresh();
    }
}

void BalancerMeasWnd::startMeasuringView()
{
    setMeasuring(true);
}

void BalancerMeasWnd::endMeasuringView()
{
    setMeasuring(false);
}

void BalancerMeasWnd::stopAnimations()
{
    for (BalancerPlaneWnd* panel : panels_) {
        panel->stopAnimation();
    }
}

void BalancerMeasWnd::restartAnimations()
{
    // Refreshing picks and starts the animation again; the result page keeps it hidden.
    if (page_ != k6200::ResultPage) {
        refresh();
    }
}
