#pragma once

#include <QWidget>

#include <cstdint>

// The picture of one correction: where the mass goes on the rotor, or on which two blades.
class BalancerResult : public QWidget {
public:
    explicit BalancerResult(QWidget* parent);

    void drawMass(double angle, bool clockwise);
    void drawBlades(int32_t bladeCount, int32_t bladeA, int32_t bladeB, bool clockwise);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool blades_ = false;
    double angle_ = 0.0;
    int32_t bladeCount_ = 0;
    int32_t bladeA_ = 1;
    int32_t bladeB_ = 1;
    bool clockwise_ = true;
};
