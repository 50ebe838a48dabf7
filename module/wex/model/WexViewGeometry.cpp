/*
 * Turns mesh coordinates into window pixels: the centre of the mesh's box becomes the pivot of the
 * view matrix, and measuring angles become vectors in mesh coordinates.
 */
#include "module/wex/model/WexViewGeometry.h"

#include <algorithm>
#include <cmath>

Matrix4::Row meshPivot(const WexMesh& mesh)
{
    // The box starts as the origin, so a mesh far from it still shows the origin.
    double low[3] = {0, 0, 0};
    double high[3] = {0, 0, 0};
    for (const WexVertex& vertex : mesh.vertices) {
        const double point[3] = {vertex.x, vertex.y, vertex.z};
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], point[i]);
            high[i] = std::max(high[i], point[i]);
        }
    }
    return {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2, 1};
}

Matrix4 meshViewMatrix(const WexMesh& mesh, const WexCamera& camera, double width, double height)
{
    const Matrix4::Row pivot = meshPivot(mesh);
    // The factors apply from left to right: the pivot must reach the origin before scaling and
    // turning, and the window's centre and the shift come last, so they stay in pixels at any
    // scale.
    return Matrix4::translation(-pivot[0], -pivot[1], -pivot[2]) * Matrix4::scaling(camera.scale)
        * Matrix4::rotationZ(camera.azimuth) * Matrix4::rotationX(camera.elevation)
        * Matrix4::translation(camera.shiftX + width / 2, camera.shiftY + height / 2, 0);
}

Matrix4::Row directionVector(const WexDirection& direction)
{
    // Angles are in radians; azimuth 0 and elevation 0 give {1, 0, 0, 0}.
    const double flat = std::cos(direction.elevation);
    return {std::cos(direction.azimuth) * flat, std::sin(direction.azimuth) * flat, std::sin(direction.elevation), 0};
}
