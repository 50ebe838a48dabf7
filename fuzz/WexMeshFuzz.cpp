// A deflection-shape project's "mesh" file, read as the mesh view reads it. A mesh that was read
// must read back the same after the program writes it.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "module/wex/model/WexMesh.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

// Runs a read, write, read cycle over one temporary file: the input is parsed into a mesh, the
// mesh is written over the same path and parsed into a second one, and any difference aborts.
// Doubles go through this overload, which takes two NaNs as equal, because NaN == NaN is false and
// an unchanged mesh holding one would count as changed.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool same(const WexMesh& a, const WexMesh& b)
{
    // Counts come first because the loops bound their index by a's sizes alone: with 3 vertices in
    // a and 2 in b, b.vertices[2] would be out of range.
    if (a.vertices.size() != b.vertices.size() || a.edges.size() != b.edges.size()
        || a.directions.size() != b.directions.size() || a.cameraPresent != b.cameraPresent) {
        return false;
    }
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        const WexVertex& x = a.vertices[i];
        const WexVertex& y = b.vertices[i];
        if (x.name != y.name || !same(x.x, y.x) || !same(x.y, y.y) || !same(x.z, y.z)) {
            return false;
        }
    }
    for (size_t i = 0; i < a.edges.size(); ++i) {
        if (a.edges[i].first != b.edges[i].first || a.edges[i].second != b.edges[i].second) {
            return false;
        }
    }
    for (size_t i = 0; i < a.directions.size(); ++i) {
        const WexDirection& x = a.directions[i];
        const WexDirection& y = b.directions[i];
        if (x.number != y.number || x.vertex != y.vertex || !same(x.azimuth, y.azimuth)
            || !same(x.elevation, y.elevation)) {
            return false;
        }
    }
    // Camera values are compared even when cameraPresent is false in both meshes.
    return same(a.cameraAzimuth, b.cameraAzimuth) && same(a.cameraElevation, b.cameraElevation)
        && same(a.cameraScale, b.cameraScale) && same(a.cameraShiftX, b.cameraShiftX)
        && same(a.cameraShiftY, b.cameraShiftY);
}

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    testing_support::writeBytes(folder / "mesh", { input.begin(), input.end() });
    const std::wstring path = platform::widePath(folder / "mesh");

    WexMesh mesh;
    readMeshFile(mesh, path);
    if (!writeMeshFile(mesh, path)) {
        std::fprintf(stderr, "a mesh could not be written\n");
        std::abort();
    }
    // A fresh mesh, so that no value left from the first read can hide one missing from the file.
    WexMesh again;
    readMeshFile(again, path);
    if (!same(mesh, again)) {
        std::fprintf(stderr, "a written mesh does not read back as it was\n");
        std::abort();
    }
}

const fuzz::Registration registration("WexMesh", run);

} // namespace
