#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <json/value.h>

// The machine of a deflection-shape project: named points, edges between them and numbered
// measuring directions. Lengths in metres, angles in radians.
struct WexVertex {
    std::string name;
    double x = 0;
    double y = 0;
    double z = 0;
};

struct WexEdge {
    std::string first;
    std::string second;
};

struct WexDirection {
    int number = 0;
    std::string vertex;
    double azimuth = 0;
    double elevation = 0;
};

struct WexMesh {
    std::vector<WexVertex> vertices;
    std::vector<WexEdge> edges;
    std::vector<WexDirection> directions;
    bool cameraPresent = false;
    double cameraAzimuth = 0;
    double cameraElevation = 0;
    double cameraScale = 0;
    double cameraShiftX = 0;
    double cameraShiftY = 0;

    void clear();
};

// A number in metres (radians), or {"u": unit, "v": number}; an unknown unit leaves the number as it is.
double readLength(const Json::Value& value);
double readAngle(const Json::Value& value);

// Throws Json::Exception when a member has a type that cannot be converted.
void readMesh(WexMesh& mesh, const Json::Value& root);
// A mesh of thousands of points takes some hundred kB; a larger file is not read.
inline constexpr size_t maxMeshFileBytes = 16 * 1024 * 1024;
// A missing file, one that is no regular file or larger than maxMeshFileBytes, a syntax error
// (nesting deeper than any mesh among them) or a member of a wrong type leaves the mesh empty: the
// view then shows nothing.
void readMeshFile(WexMesh& mesh, std::wstring_view path);

// Plain numbers in metres and radians, which readMesh reads back as they were.
Json::Value meshJson(const WexMesh& mesh);
// False when the file could not be written; the old file is then untouched.
bool writeMeshFile(const WexMesh& mesh, std::wstring_view path);
