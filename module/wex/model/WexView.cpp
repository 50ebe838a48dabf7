/*
 * Turns a mesh and its measured deflections into the flat points, lines and arrows of one picture.
 * The camera and window size give a matrix that is computed anew on each use, and scene() maps
 * every vertex through it after moving the vertex by its deflection at the current time. Zooming
 * and resizing map the selected point before and after the change and shift the camera by the
 * difference. The selected direction and the cursor vertex are separate, so the cursor can walk to
 * a neighbour before the selection follows. A mesh and a non-zero window size are needed first.
 */
#include "module/wex/model/WexView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/util/Printf.h"

namespace {

constexpr double axesInset = 50;
// Shorter than the inset, so an axis pointing straight at the window edge still ends 20 units
// inside it, times axesScale_.
constexpr double axisLength = 30;
constexpr double ticksPerPeriod = 50; // 2.5 s of 50 ms ticks
constexpr double tickSeconds = 0.05;

Matrix4::Row point(const WexVertex& vertex)
{
    // The fourth component is 1 for points and 0 for directions, so a translation in the matrix
    // moves points but does not affect directions.
    return { vertex.x, vertex.y, vertex.z, 1 };
}

// Where a vector points on screen: shorter when it points away from the viewer.
WexScene::Point screenDirection(const Matrix4& m, const Matrix4::Row& vector)
{
    const Matrix4::Row mapped = m.map(vector);
    // The length includes depth, though only x and y are returned: a mapped vector (3, 0, 4) has
    // length 5 and gives (0.6, 0).
    const double length = std::sqrt(mapped[0] * mapped[0] + mapped[1] * mapped[1] + mapped[2] * mapped[2]);
    if (length == 0) {
        return {};
    }
    return { mapped[0] / length, mapped[1] / length };
}

} // namespace

void WexView::setMesh(const WexMesh& mesh)
{
    mesh_ = mesh;
    // The selection starts at the first direction in mesh order. Without directions it is 0 with
    // an empty cursor, which the other methods treat as nothing selected.
    selected_ = mesh_.directions.empty() ? 0 : mesh_.directions.front().number;
    cursor_ = mesh_.directions.empty() ? std::string() : mesh_.directions.front().vertex;
    // A mesh without a camera keeps the present view. The azimuth has the opposite sign in the
    // mesh, so 0.5 there is -0.5 here.
    if (mesh_.cameraPresent) {
        camera_ = { -mesh_.cameraAzimuth, mesh_.cameraElevation, mesh_.cameraScale, mesh_.cameraShiftX, mesh_.cameraShiftY };
    }
}

void WexView::setDeflection(const WexDeflection& deflection)
{
    // At time 0 the mesh is drawn at rest, so new values start from the undeformed shape.
    time_ = 0;
    deflection_ = deflection;
}

Matrix4 WexView::matrix() const
{
    return meshViewMatrix(mesh_, camera_, width_, height_);
}

void WexView::rotate(double azimuth, double elevation)
{
    camera_.azimuth += azimuth;
    camera_.elevation += elevation;
}

void WexView::shift(double dx, double dy)
{
    camera_.shiftX += dx;
    camera_.shiftY += dy;
}

Matrix4::Row WexView::selectedPoint() const
{
    const std::string name = selectedVertex();
    for (const WexVertex& vertex : mesh_.vertices) {
        if (!name.empty() && vertex.name == name) {
            return point(vertex);
        }
    }
    // With nothing selected, or a vertex the mesh lacks, zoom and resize hold the origin of the
    // mesh in place instead.
    return { 0, 0, 0, 1 };
}

void WexView::zoom(double factor)
{
    const Matrix4::Row p = selectedPoint();
    const Matrix4::Row before = matrix().map(p);
    camera_.scale *= factor;
    const Matrix4::Row after = matrix().map(p);
    // Holds the selected point still on screen: if scaling moved it from x 200 to 300, the camera
    // shifts by -100.
    shift(before[0] - after[0], before[1] - after[1]);
}

void WexView::fitToWindow()
{
    // Also keeps the mean below from being divided by zero.
    if (mesh_.vertices.empty()) {
        return;
    }
    Matrix4::Row mean { 0, 0, 0, 1 };
    for (const WexVertex& vertex : mesh_.vertices) {
        mean[0] += vertex.x;
        mean[1] += vertex.y;
        mean[2] += vertex.z;
    }
    for (int i = 0; i < 3; ++i) {
        mean[static_cast<size_t>(i)] /= static_cast<double>(mesh_.vertices.size());
    }
    double radius = 0;
    for (const WexVertex& vertex : mesh_.vertices) {
        // The distance is taken in space, not on screen, so the mesh still fits when it is turned
        // about its mean.
        radius = std::max(radius, std::hypot(vertex.x - mean[0], vertex.y - mean[1], vertex.z - mean[2]));
    }
    // All points in one place give no size to scale by, so the camera stays as it is.
    if (radius <= 0) {
        return;
    }
    // In a window of 800 by 600 with a radius of 2 the scale is 135, which puts the farthest point
    // at most 270 from the centre, of the 300 available. The scale must be set before the mean is
    // mapped for the shift.
    camera_.scale = 0.45 * std::min(width_, height_) / radius;
    const Matrix4::Row p = matrix().map(mean);
    shift(width_ / 2 - p[0], height_ / 2 - p[1]);
}

void WexView::resize(double width, double height)
{
    // A zero size is ignored and the old one kept, so the ratios below are not divided by zero.
    if (width == 0 || height == 0) {
        return;
    }
    // The first real size is just taken, since there is no earlier picture whose layout could be
    // kept.
    if (width_ == 0 || height_ == 0) {
        width_ = width;
        height_ = height;
        return;
    }
    const Matrix4::Row p = selectedPoint();
    const Matrix4::Row before = matrix().map(p);
    // The selected point keeps its relative place: at x 200 of 800 it goes to 100 when the width
    // becomes 400.
    const double relativeX = before[0] / width_;
    const double relativeY = before[1] / height_;
    width_ = width;
    height_ = height;
    const Matrix4::Row after = matrix().map(p);
    shift(width_ * relativeX - after[0], height_ * relativeY - after[1]);
}

double WexView::timeStep() const
{
    double logSum = 0;
    int count = 0;
    for (const WexDirection& direction : mesh_.directions) {
        const auto found = deflection_.find(direction.number);
        if (found == deflection_.end()) {
            continue;
        }
        for (const WexComponent& component : found->second) {
            // A component that does not oscillate has no period to pace the animation by.
            if (component.frequency > 0) {
                logSum += std::log(component.frequency);
                ++count;
            }
        }
    }
    if (count == 0) {
        return tickSeconds;
    }
    // The geometric mean lets low and high frequencies count alike: 10 and 40 give 20. The step is
    // then 0.001 s, so 50 ticks cover 0.05 s, one period at 20. Without any frequency the
    // animation runs in real time.
    const double frequency = std::exp(logSum / count);
    return 1.0 / (frequency * tickSeconds * ticksPerPeriod) * tickSeconds;
}

double WexView::amplitudeScale() const
{
    double largest = 0;
    for (const WexDirection& direction : mesh_.directions) {
        const auto found = deflection_.find(direction.number);
        if (found != deflection_.end()) {
            for (const WexComponent& component : found->second) {
                largest = std::max(largest, component.amplitude);
            }
        }
    }
    // Nothing to show or no scale yet: 0 leaves the vertices at rest and avoids the division.
    if (largest == 0 || camera_.scale == 0) {
        return 0;
    }
    // Draws the largest component as a tenth of the smaller window side, whatever the zoom. With a
    // side of 600, a scale of 135 and an amplitude of 0.001 the factor is about 444, which comes
    // to 60 on screen.
    return 0.1 * std::min(width_, height_) / (camera_.scale * largest);
}

Matrix4::Row WexView::deflectionAt(const std::string& vertex, double t) const
{
    Matrix4::Row sum { 0, 0, 0, 0 };
    // Time 0 means at rest, not the start of the oscillation: a component with a phase would
    // otherwise already be displaced.
    if (t == 0) {
        return sum;
    }
    for (const WexDirection& direction : mesh_.directions) {
        const auto found = deflection_.find(direction.number);
        if (direction.vertex != vertex || found == deflection_.end()) {
            continue;
        }
        const Matrix4::Row u = directionVector(direction);
        for (const WexComponent& c : found->second) {
            const double value = c.amplitude * std::sin(2 * std::numbers::pi * c.frequency * t + c.phase);
            for (int i = 0; i < 3; ++i) {
                // The directions measured at one vertex add up as vectors, each along its own
                // axis.
                sum[static_cast<size_t>(i)] += value * u[static_cast<size_t>(i)];
            }
        }
    }
    return sum;
}

// The pointer leads into mesh_ and is valid until setMesh replaces it. An unknown number gives
// null.
const WexDirection* WexView::direction(int number) const
{
    for (const WexDirection& d : mesh_.directions) {
        if (d.number == number) {
            return &d;
        }
    }
    return nullptr;
}

std::string WexView::selectedVertex() const
{
    const WexDirection* d = direction(selected_);
    return d != nullptr ? d->vertex : std::string();
}

bool WexView::isSelectable(const WexDirection& direction) const
{
    // A measured direction that is hidden cannot be selected anew, though it may still be the
    // selected one, as its arrow shows below.
    return showDirections_ && !(hideMeasured_ && measured_.count(direction.number) != 0);
}

bool WexView::isArrowVisible(const WexDirection& direction) const
{
    const bool measured = measured_.count(direction.number) != 0;
    // The selected arrow stays visible even when measured ones are hidden, so the user does not
    // lose it once its result is stored.
    if (!showDirections_ || (direction.number != selected_ && hideMeasured_ && measured)) {
        return false;
    }
    return !(blinkUnmeasured_ && !measured && blinkPhase_);
}

bool WexView::selectDirection(int number)
{
    const WexDirection* d = direction(number);
    if (d == nullptr || !isSelectable(*d)) {
        return false;
    }
    selected_ = number;
    cursor_ = d->vertex;
    return true;
}

bool WexView::stepDirection(int step)
{
    const std::string vertex = selectedVertex();
    if (vertex.empty()) {
        return false;
    }
    std::vector<int> numbers;
    for (const WexDirection& d : mesh_.directions) {
        if (d.vertex == vertex && isSelectable(d)) {
            numbers.push_back(d.number);
        }
    }
    if (numbers.empty()) {
        return false;
    }
    std::sort(numbers.begin(), numbers.end());
    const auto at = std::find(numbers.begin(), numbers.end(), selected_);
    const int n = static_cast<int>(numbers.size());
    // Used when the selected direction is itself no longer selectable: forward starts at the
    // lowest number, backward at the highest.
    int index = step > 0 ? 0 : n - 1;
    if (at != numbers.end()) {
        // Adding n keeps the remainder from going negative: of three directions, a step of -1 from
        // index 0 gives 2. The step must not be below -n.
        index = (static_cast<int>(at - numbers.begin()) + step + n) % n;
    }
    selected_ = numbers[static_cast<size_t>(index)];
    cursor_ = vertex;
    return true;
}

bool WexView::stepVertex(int step)
{
    const std::string vertex = selectedVertex();
    // The candidates are the selected vertex and its neighbours, not those of the cursor. The
    // cursor thus circles round the selected vertex until selectCursorVertex moves the selection.
    std::vector<std::string> names { vertex };
    for (const WexEdge& edge : mesh_.edges) {
        if (edge.first == vertex) {
            names.push_back(edge.second);
        } else if (edge.second == vertex) {
            names.push_back(edge.first);
        }
    }
    std::vector<std::string> candidates;
    for (const std::string& name : names) {
        const bool carries = std::any_of(mesh_.directions.begin(), mesh_.directions.end(),
            [&](const WexDirection& d) { return d.vertex == name && isSelectable(d); });
        if (carries) {
            candidates.push_back(name);
        }
    }
    std::sort(candidates.begin(), candidates.end());
    // Two edges between the same vertices would list a name twice. In a, b, b, c the search finds
    // the first b each time, so stepping forward would stay on b.
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    if (candidates.empty()) {
        return false;
    }
    const auto at = std::find(candidates.begin(), candidates.end(), cursor_);
    const int n = static_cast<int>(candidates.size());
    int index = step > 0 ? 0 : n - 1;
    if (at != candidates.end()) {
        index = (static_cast<int>(at - candidates.begin()) + step + n) % n;
    }
    cursor_ = candidates[static_cast<size_t>(index)];
    return true;
}

bool WexView::selectCursorVertex()
{
    // Takes the first selectable direction in mesh order, which need not have the lowest number.
    // If there is none, the selection stays.
    for (const WexDirection& d : mesh_.directions) {
        if (d.vertex == cursor_ && isSelectable(d)) {
            selected_ = d.number;
            return true;
        }
    }
    return false;
}

bool WexView::cursorMoved() const
{
    return cursor_ != selectedVertex();
}

WexScene WexView::scene(bool animating) const
{
    WexScene scene;
    const Matrix4 m = matrix();
    // One factor for the whole mesh, so the vertices keep their true proportions to each other.
    const double k = amplitudeScale();
    std::unordered_map<std::string, WexScene::Point> points;
    for (const WexVertex& vertex : mesh_.vertices) {
        const Matrix4::Row moved = deflectionAt(vertex.name, time_);
        const Matrix4::Row screen = m.map({ vertex.x + k * moved[0], vertex.y + k * moved[1], vertex.z + k * moved[2], 1 });
        const WexScene::Point p { screen[0], screen[1] };
        points[vertex.name] = p;
        scene.vertices.push_back(p);
    }
    // An edge or arrow that names an unknown vertex is left out. The points are the displaced
    // ones, so edges and arrows move with the animation.
    const auto pointOf = [&](const std::string& name, WexScene::Point& p) {
        const auto found = points.find(name);
        if (found == points.end()) {
            return false;
        }
        p = found->second;
        return true;
    };
    for (const WexEdge& edge : mesh_.edges) {
        WexScene::Segment segment;
        if (pointOf(edge.first, segment.from) && pointOf(edge.second, segment.to)) {
            scene.edges.push_back(segment);
        }
    }
    const auto arrowOf = [&](const WexDirection& d, WexScene::Arrow& arrow) {
        if (!isArrowVisible(d) || !pointOf(d.vertex, arrow.line.from)) {
            return false;
        }
        const WexScene::Point along = screenDirection(m, directionVector(d));
        arrow.line.to = { arrow.line.from.x + arrowLength * along.x, arrow.line.from.y + arrowLength * along.y };
        // Selected outranks measured, so a stored direction still shows as selected.
        arrow.role = d.number == selected_ ? WexScene::ArrowRole::Selected
            : measured_.count(d.number) != 0 ? WexScene::ArrowRole::Measured
                                             : WexScene::ArrowRole::Direction;
        // The reference direction is marked in its label: number 7 reads 7R.
        if (showNumbers_) {
            arrow.label = printfText(std::wstring_view(d.number == reference_ ? L"%dR" : L"%d"), d.number);
        }
        return true;
    };
    for (const WexDirection& d : mesh_.directions) {
        WexScene::Arrow arrow;
        if (arrowOf(d, arrow)) {
            scene.arrows.push_back(arrow);
        }
    }
    const double inset = axesInset * axesScale_;
    const double length = axisLength * axesScale_;
    const WexScene::Point origin { width_ - inset, inset };
    const std::pair<Matrix4::Row, const wchar_t*> units[] = {
        { { 1, 0, 0, 0 }, L"x" },
        { { 0, 1, 0, 0 }, L"y" },
        { { 0, 0, 1, 0 }, L"z" },
    };
    // The axes use the same matrix as the mesh and so turn with it, but as pure directions they
    // keep their place and size when it is zoomed or shifted.
    for (const auto& [unit, label] : units) {
        const WexScene::Point along = screenDirection(m, unit);
        scene.axes.push_back({ { origin, { origin.x + length * along.x, origin.y + length * along.y } }, label });
    }
    if (!animating) {
        const std::string vertex = selectedVertex();
        for (const WexVertex& v : mesh_.vertices) {
            if (!vertex.empty() && v.name == vertex) {
                scene.selectedVertices.push_back(points[v.name]);
            }
        }
    }
    // The selected arrow is given a second time in a list of its own, under the same visibility
    // rules.
    if (const WexDirection* d = direction(selected_)) {
        WexScene::Arrow arrow;
        if (arrowOf(*d, arrow)) {
            scene.selectedArrow.push_back(arrow);
        }
    }
    // The ring blinks with the unmeasured arrows and is absent during animation. It also stays off
    // if the cursor names no vertex of the mesh.
    if (!animating && !blinkPhase_ && !cursor_.empty()) {
        scene.cursorRing = pointOf(cursor_, scene.cursor);
    }
    return scene;
}
