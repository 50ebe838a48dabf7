/*
 * Converts a machine's mesh between JSON and WexMesh: vertices, edges, measuring directions and an
 * optional camera. Reading scales lengths to metres and angles to radians, and writing stores
 * these as plain numbers, which the next reading takes unchanged. Vertices are referred to by
 * name, and the names are not checked against each other. File reading either fills the whole mesh
 * or leaves it empty.
 */
#include "module/wex/model/WexMesh.h"

#include <charconv>
#include <climits>
#include <numbers>

#include <json/value.h>
#include <json/writer.h>

#include "core/util/JsonParse.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"
#include "platform/RegularFile.h"

namespace {

struct UnitFactor {
    std::string_view unit;
    double factor;
};

// Factors to metres; the angle table below leads to radians.
constexpr UnitFactor lengthUnits[] = {
    {"m", 1},      {"mm", 0.001},  {"um", 0.000001},   {"yd", 0.9144},
    {"ft", 0.3048}, {"in", 0.0254}, {"mils", 0.0000254},
};
constexpr UnitFactor angleUnits[] = {
    {"rad", 1},
    {"deg", std::numbers::pi / 180},
    {"grad", std::numbers::pi / 200},
};

// Takes a plain number, already in the base unit, or an object with unit "u" and value "v": {"u":
// "mm", "v": 250} gives 250 * 0.001 = 0.25. An unknown unit leaves the value unscaled, and a
// missing member reads as 0.
template <size_t count>
double readScaled(const Json::Value& value, const UnitFactor (&units)[count])
{
    if (value.isNumeric()) {
        return value.asDouble();
    }
    const std::string unit = value["u"].asString();
    const double number = value["v"].asDouble();
    for (const UnitFactor& entry : units) {
        if (entry.unit == unit) {
            return number * entry.factor;
        }
    }
    return number;
}

// The leading decimal digits after an optional sign; 0 without digits, clamped to int.
int leadingNumber(const std::string& text)
{
    // "12b" gives 12, "-7" gives -7 and "x" gives 0. The sign is taken off by hand because
    // from_chars accepts no plus.
    const char* first = text.data();
    const char* last = first + text.size();
    const bool negative = first != last && *first == '-';
    if (first != last && (*first == '-' || *first == '+')) {
        ++first;
    }
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude);
    if (end == first) {
        return 0;
    }
    // On overflow from_chars leaves magnitude at 0 but moves end past the digits, so the error
    // must be tested too. A text of -2147483648 also lands here and gets INT_MIN, its exact value.
    if (error == std::errc::result_out_of_range || magnitude > static_cast<unsigned long long>(INT_MAX)) {
        return negative ? INT_MIN : INT_MAX;
    }
    return negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
}

int directionNumber(const Json::Value& value)
{
    // Ids may be text or numbers. A number outside int makes asInt() throw, which readMeshFile()
    // answers with an empty mesh.
    if (value.isString()) {
        return leadingNumber(value.asString());
    }
    return value.asInt();
}

} // namespace

void WexMesh::clear()
{
    *this = WexMesh();
}

double readLength(const Json::Value& value)
{
    return readScaled(value, lengthUnits);
}

double readAngle(const Json::Value& value)
{
    return readScaled(value, angleUnits);
}

void readMesh(WexMesh& mesh, const Json::Value& root)
{
    // Old content goes first, so reading twice doesn't add up. A missing list reads as null with
    // size 0 and its loop is skipped; a member of the wrong type throws and leaves the mesh partly
    // filled for the caller to handle.
    mesh.clear();
    const Json::Value& vertices = root["vertices"];
    for (Json::ArrayIndex i = 0; i < vertices.size(); ++i) {
        const Json::Value& vertex = vertices[i];
        mesh.vertices.push_back({vertex["id"].asString(), readLength(vertex["x"]), readLength(vertex["y"]),
            readLength(vertex["z"])});
    }
    const Json::Value& edges = root["edges"];
    for (Json::ArrayIndex i = 0; i < edges.size(); ++i) {
        const Json::Value& edge = edges[i];
        mesh.edges.push_back({edge["a"].asString(), edge["b"].asString()});
    }
    const Json::Value& directions = root["dirs"];
    for (Json::ArrayIndex i = 0; i < directions.size(); ++i) {
        const Json::Value& direction = directions[i];
        WexDirection read;
        read.vertex = direction["vert_id"].asString();
        read.number = directionNumber(direction["id"]);
        read.azimuth = readAngle(direction["azim"]);
        read.elevation = readAngle(direction["elev"]);
        mesh.directions.push_back(std::move(read));
    }
    const Json::Value& camera = root["camera"];
    // Camera values are plain numbers without units. Without a camera the flag stays false, and
    // meshJson() then writes none either.
    if (!camera.isNull()) {
        mesh.cameraPresent = true;
        mesh.cameraAzimuth = camera["azimuth"].asDouble();
        mesh.cameraElevation = camera["elevation"].asDouble();
        mesh.cameraScale = camera["scale"].asDouble();
        mesh.cameraShiftX = camera["shift_x"].asDouble();
        mesh.cameraShiftY = camera["shift_y"].asDouble();
    }
}

void readMeshFile(WexMesh& mesh, std::wstring_view path)
{
    // Cleared before anything can fail, so an unreadable file or broken JSON gives an empty mesh
    // instead of the previous one. The caller gets no error code.
    mesh.clear();
    std::string bytes;
    if (platform::readRegularFile(platform::fsPath(path), maxMeshFileBytes, bytes) != 0) {
        return;
    }
    Json::Value root;
    std::string messages;
    if (!parseJson(bytes, root, messages)) {
        return;
    }
    try {
        readMesh(mesh, root);
    } catch (const Json::Exception&) {
        // A member of a wrong type: half a mesh would show a wrong machine, so none is shown.
        mesh.clear();
    }
}

// The units of the source file are not kept: 250 mm is written as 0.25. Direction ids become
// numbers, so an id read from "12b" is saved as 12.
Json::Value meshJson(const WexMesh& mesh)
{
    Json::Value root(Json::objectValue);
    Json::Value& vertices = root["vertices"] = Json::Value(Json::arrayValue);
    for (const WexVertex& vertex : mesh.vertices) {
        Json::Value& element = vertices.append(Json::Value(Json::objectValue));
        element["id"] = vertex.name;
        element["x"] = vertex.x;
        element["y"] = vertex.y;
        element["z"] = vertex.z;
    }
    Json::Value& edges = root["edges"] = Json::Value(Json::arrayValue);
    for (const WexEdge& edge : mesh.edges) {
        Json::Value& element = edges.append(Json::Value(Json::objectValue));
        element["a"] = edge.first;
        element["b"] = edge.second;
    }
    Json::Value& directions = root["dirs"] = Json::Value(Json::arrayValue);
    for (const WexDirection& direction : mesh.directions) {
        Json::Value& element = directions.append(Json::Value(Json::objectValue));
        element["id"] = direction.number;
        element["vert_id"] = direction.vertex;
        element["azim"] = direction.azimuth;
        element["elev"] = direction.elevation;
    }
    if (mesh.cameraPresent) {
        Json::Value& camera = root["camera"];
        camera["azimuth"] = mesh.cameraAzimuth;
        camera["elevation"] = mesh.cameraElevation;
        camera["scale"] = mesh.cameraScale;
        camera["shift_x"] = mesh.cameraShiftX;
        camera["shift_y"] = mesh.cameraShiftY;
    }
    return root;
}

bool writeMeshFile(const WexMesh& mesh, std::wstring_view path)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    // 17 significant digits bring every finite double back exactly, so repeated loading and saving
    // doesn't shift the mesh.
    builder["precision"] = 17;
    builder["emitUTF8"] = true; // names are bytes: pass them through as they are
    return platform::replaceFile(platform::fsPath(path), Json::writeString(builder, meshJson(mesh)));
}
