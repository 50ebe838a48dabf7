#pragma once

#include <QWidget>

#include <set>
#include <string_view>

#include "module/wex/model/WexView.h"

// The 3-D view of a deflection-shape project's mesh: points, edges, the measuring directions as
// numbered arrows and an axes triad; it animates the deflection shape every 50 ms and blinks the
// cursor ring every 250 ms. The page copies the mesh, the deflection and the measured set into it.
class WexWindow : public QWidget {
public:
    WexWindow(QWidget* parent, const QRect& area);

    // Reads the project's mesh file; a missing or unreadable file gives an empty mesh.
    void setMesh(std::wstring_view path);
    void setMesh(const WexMesh& mesh);
    void setDeflection(const WexDeflection& deflection);
    void setMeasured(const std::set<int>& measured);
    void setReference(int number);
    void setShowNumbers(bool show);
    void setShowDirections(bool show);
    void setHideMeasured(bool hide);
    void setBlinkUnmeasured(bool blink) { view_.setBlinkUnmeasured(blink); }
    bool hideMeasured() const { return view_.hideMeasured(); }
    bool blinkUnmeasured() const { return view_.blinkUnmeasured(); }
    int selectedDirection() const { return view_.selectedDirection(); }
    bool isAnimating() const { return animationTimer_ != 0; }

    void startAnimation();
    void stopAnimation();

    void rotate(double azimuth, double elevation);
    void shift(double dx, double dy);
    void zoom(double factor);
    void fitToWindow();

    bool selectDirection(int number);
    bool nextDirection();
    bool previousDirection();
    bool nextVertex();
    bool previousVertex();
    bool selectCursorVertex();
    bool cursorMoved() const { return view_.cursorMoved(); }

    const WexView& view() const { return view_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool redrawIf(bool changed);

    WexView view_;
    int animationTimer_ = 0;
    int blinkTimer_ = 0;
};
