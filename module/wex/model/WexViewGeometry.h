#pragma once

#include "module/wex/model/Matrix4.h"
#include "module/wex/model/WexMesh.h"

// Where the mesh view puts the machine: turned about the centre of the box around all vertices
// and the origin, scaled, then moved to the middle of the window plus the shift.
struct WexCamera {
    double azimuth = 0;
    double elevation = 0;
    double scale = 1;
    double shiftX = 0;
    double shiftY = 0;
};

Matrix4::Row meshPivot(const WexMesh& mesh);
Matrix4 meshViewMatrix(const WexMesh& mesh, const WexCamera& camera, double width, double height);
// The unit vector of a measuring direction in mesh coordinates.
Matrix4::Row directionVector(const WexDirection& direction);
