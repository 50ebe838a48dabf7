#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "module/wex/model/Matrix4.h"
#include "module/wex/model/WexDeflection.h"
#include "module/wex/model/WexMesh.h"
#include "module/wex/model/WexViewGeometry.h"

// What the mesh view draws, in window pixels, in the order it is drawn.
struct WexScene {
    enum class ArrowRole { Direction, Measured, Selected };
    struct Point {
        double x = 0;
        double y = 0;
    };
    struct Segment {
        Point from;
        Point to;
    };
    struct Arrow {
        Segment line;
        ArrowRole role = ArrowRole::Direction;
        std::wstring label; // empty while numbers are hidden
    };
    struct Axis {
        Segment line;
        std::wstring label;
    };

    std::vector<Point> vertices;
    std::vector<Segment> edges;
    std::vector<Arrow> arrows;
    std::vector<Axis> axes;
    std::vector<Point> selectedVertices; // drawn enlarged
    std::vector<Arrow> selectedArrow; // the selected direction's arrow once more, on top
    bool cursorRing = false;
    Point cursor;
};

// The state of the mesh view of a deflection-shape project, apart from its window: the mesh, what
// is measured, the camera, the selection and the animation of the deflection shape.
class WexView {
public:
    static constexpr double vertexRadius = 2;
    static constexpr double selectedVertexRadius = 4;
    static constexpr double cursorRingRadius = 8;
    static constexpr double arrowLength = 20;

    // Takes the mesh, selects its first direction and, when it has one, its camera.
    void setMesh(const WexMesh& mesh);
    const WexMesh& mesh() const { return mesh_; }
    // The animation starts again from t = 0.
    void setDeflection(const WexDeflection& deflection);
    void setMeasured(const std::set<int>& measured) { measured_ = measured; }
    // The direction drawn with "R"; -1 when the project has none.
    void setReference(int number) { reference_ = number; }
    void setShowNumbers(bool show) { showNumbers_ = show; }
    void setShowDirections(bool show) { showDirections_ = show; }
    void setHideMeasured(bool hide) { hideMeasured_ = hide; }
    void setBlinkUnmeasured(bool blink) { blinkUnmeasured_ = blink; }
    bool hideMeasured() const { return hideMeasured_; }
    bool blinkUnmeasured() const { return blinkUnmeasured_; }

    const WexCamera& camera() const { return camera_; }
    void rotate(double azimuth, double elevation);
    void shift(double dx, double dy);
    // The selected direction's vertex (else the mesh origin) keeps its place on screen.
    void zoom(double factor);
    void fitToWindow();
    // The window's new client size; the selected vertex keeps its relative place.
    void resize(double width, double height);
    double width() const { return width_; }
    double height() const { return height_; }
    // The axes cross grows with the window's scale, as its labels' font does.
    void setAxesScale(double scale) { axesScale_ = scale; }
    Matrix4 matrix() const;

    // Animation: t advances by timeStep() on every tick; stopping puts it back to 0.
    double time() const { return time_; }
    double timeStep() const;
    void tick() { time_ += timeStep(); }
    void resetTime() { time_ = 0; }
    // The factor that makes the largest amplitude a tenth of the smaller window side; 0 without one.
    double amplitudeScale() const;
    // The vertex's displacement at time t, in mesh units before amplitudeScale.
    Matrix4::Row deflectionAt(const std::string& vertex, double t) const;

    void toggleBlink() { blinkPhase_ = !blinkPhase_; }
    bool blinkPhase() const { return blinkPhase_; }

    int selectedDirection() const { return selected_; }
    const std::string& cursorVertex() const { return cursor_; }
    bool selectDirection(int number);
    bool nextDirection() { return stepDirection(1); }
    bool previousDirection() { return stepDirection(-1); }
    bool nextVertex() { return stepVertex(1); }
    bool previousVertex() { return stepVertex(-1); }
    bool selectCursorVertex();
    bool cursorMoved() const;

    // The picture at the current time; animating leaves out the enlarged vertex and the ring.
    WexScene scene(bool animating) const;

private:
    const WexDirection* direction(int number) const;
    std::string selectedVertex() const;
    bool isSelectable(const WexDirection& direction) const;
    bool isArrowVisible(const WexDirection& direction) const;
    Matrix4::Row selectedPoint() const;
    bool stepDirection(int step);
    bool stepVertex(int step);

    WexMesh mesh_;
    WexDeflection deflection_;
    std::set<int> measured_;
    WexCamera camera_ { 2.0, 2.1, 1.0, 0, 0 };
    double width_ = 0;
    double height_ = 0;
    double axesScale_ = 1;
    double time_ = 0;
    bool blinkPhase_ = true;
    int selected_ = 0;
    int reference_ = 0;
    std::string cursor_;
    bool showNumbers_ = false;
    bool showDirections_ = true;
    bool hideMeasured_ = false;
    bool blinkUnmeasured_ = false;
};
