#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/util/FileTime.h"
#include "ui/windows/Display3.h"
#include "ui/windows/MyStaticDisplay.h"

namespace k6200 {
class BalancerSession;
}
class BalancerAnimation;
class BalancerResult;

// The panel of one correction plane in the balancer's measurement window: the run's vector and
// speed (typed on the values page), the influence coefficients of a trial run, the trial mass, the
// effect of the corrections, the correction masses with their pictures, and the rotor animation.
class BalancerPlaneWnd : public QWidget {
public:
    BalancerPlaneWnd(QWidget* parent, k6200::BalancerSession& session, uint32_t plane);
    ~BalancerPlaneWnd() override;

    uint32_t plane() const { return plane_; }
    void refresh(int32_t page);
    void setMeasuring(bool measuring) { measuring_ = measuring; }
    void stopAnimation();

    // Entry pages: every typed field in its range, or none typed at all.
    bool validateValues();
    bool validateInfluence();
    // The values as typed (no-value where nothing was typed).
    void storeValues(const FILETIME& time);
    void storeInfluence(const FILETIME& time);
    // False, storing nothing, when the typed mass is out of its range.
    bool storeTrialMass();
    void showLiveValues();

    // The entry fields of the page in the order Tab visits them.
    std::vector<MyDisplay*> entryFields(int32_t page);
    bool isMeasured() const;
    int32_t trialPlane() const;

    // For tests and the screens: the fields as the user sees them.
    Display3& amplitude() { return amplitude_; }
    Display3& phase() { return phase_; }
    Display3& speed() { return speed_; }
    Display3& dfAmplitude() { return dfAmplitude_; }
    Display3& dfPhase() { return dfPhase_; }
    Display3& trial() { return trial_; }
    Display3& recommended() { return recommended_; }
    Display3& resultField(int column, int field) { return columns_[static_cast<size_t>(column)]->fields[static_cast<size_t>(field)]; }
    const MyStaticDisplay& title() const { return title_; }
    BalancerAnimation* animation() const { return animation_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Column {
        MyStaticDisplay caption;
        MyStaticDisplay runCaption;
        std::array<Display3, 4> fields;
        BalancerResult* picture = nullptr;
        QRect square;
    };

    void layoutFields();
    void showVectors(bool shown);
    void showRunPage();
    void showResultPage();
    void showResultColumn(Column& column, bool trialKept);
    void setUnits();
    void chooseAnimation();
    void setEditable(int32_t page);
    // The value typed into a field, or no-value when it still shows the no-value text; false out of range.
    bool readField(MyDisplay& field, double& value, const std::function<bool(double)>& inRange) const;

    k6200::BalancerSession& session_;
    uint32_t plane_;
    int columnCount_;
    bool measuring_ = false;
    int32_t page_ = 3;
    int rowHeight_ = 0;
    MyStaticDisplay title_;
    Display3 amplitude_;
    Display3 phase_;
    Display3 speed_;
    Display3 dfAmplitude_;
    Display3 dfPhase_;
    Display3 trial_;
    Display3 recommended_;
    Display3 runLine_;
    Display3 effect_;
    Display3 quality_;
    std::vector<std::unique_ptr<Column>> columns_;
    QRect centredSquare_;
    QRect animationArea_;
    BalancerAnimation* animation_ = nullptr;
};
