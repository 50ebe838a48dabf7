/*
 * Reads and writes the mesh file, a JSON text with vertices, edges, directions and an optional
 * camera. Lengths come out in metres and angles in radians, whether given as plain numbers or with
 * a unit. The reader replaces the whole mesh it is given: a faulty, missing or too deeply nested
 * file leaves it empty rather than half filled. What the writer puts down must read back with the
 * same numbers and names.
 */
#include "module/wex/model/WexMesh.h"

#include <fstream>
#include <string>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

using testing_support::TempDir;

// Passes the text through a real file, as the reader takes a path. The temporary ofstream closes
// at the end of its statement, so the text is complete before it is read.
WexMesh readText(const std::string& text)
{
    TempDir dir;
    const auto file = dir / "mesh";
    std::ofstream(file, std::ios::binary) << text;
    WexMesh mesh;
    mesh.cameraPresent = true; // the reader must empty what was there
    readMeshFile(mesh, platform::widePath(file));
    return mesh;
}

bool isEmpty(const WexMesh& mesh)
{
    return mesh.vertices.empty() && mesh.edges.empty() && mesh.directions.empty() && !mesh.cameraPresent;
}

TEST(WexMesh, ReadsUnitsNamesAndNumbers)
{
    const WexMesh mesh = readText(R"({
        "vertices": [{"id": "A", "x": {"u": "mm", "v": 1500}, "y": 0, "z": {"u": "in", "v": 10}},
                     {"id": 7, "x": {"u": "furlong", "v": 2}, "y": -1.5, "z": {"u": "mils", "v": 1}}],
        "edges": [{"a": "A", "b": "7"}, {"a": "A", "b": "nowhere"}],
        "dirs": [{"id": "12", "vert_id": "A", "azim": {"u": "deg", "v": 90}, "elev": {"u": "DEG", "v": 90}},
                 {"id": 12, "vert_id": "7", "azim": {"u": "grad", "v": 100}, "elev": 0.5},
                 {"id": "x3", "vert_id": "A"},
                 {"id": "-4mm", "vert_id": "A"},
                 {"id": "99999999999", "vert_id": "A"}]
    })");
    ASSERT_EQ(mesh.vertices.size(), 2u);
    EXPECT_EQ(mesh.vertices[0].name, "A");
    // 1500 mm are 1.5 m; below, 10 in are 0.254 m and one mil, a thousandth of an inch, is
    // 0.0000254 m.
    EXPECT_DOUBLE_EQ(mesh.vertices[0].x, 1.5);
    EXPECT_DOUBLE_EQ(mesh.vertices[0].z, 0.254);
    // An id may be a number or a string; the number 7 becomes the name "7", which the edge and the
    // direction refer to.
    EXPECT_EQ(mesh.vertices[1].name, "7");
    EXPECT_DOUBLE_EQ(mesh.vertices[1].x, 2); // unknown unit: the number as it stands
    EXPECT_DOUBLE_EQ(mesh.vertices[1].y, -1.5);
    EXPECT_DOUBLE_EQ(mesh.vertices[1].z, 0.0000254);
    ASSERT_EQ(mesh.edges.size(), 2u);
    // Reading does not check references, so an edge may name a vertex that does not exist, and
    // code using the edges has to expect that.
    EXPECT_EQ(mesh.edges[1].second, "nowhere");
    ASSERT_EQ(mesh.directions.size(), 5u);
    EXPECT_EQ(mesh.directions[0].number, 12);
    EXPECT_DOUBLE_EQ(mesh.directions[0].azimuth, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(mesh.directions[0].elevation, 90); // units are case-sensitive
    // Two directions may have the same number; both are kept, in file order.
    EXPECT_EQ(mesh.directions[1].number, 12);
    EXPECT_EQ(mesh.directions[1].vertex, "7");
    // 100 grad are a quarter turn, the same as 90 deg.
    EXPECT_DOUBLE_EQ(mesh.directions[1].azimuth, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(mesh.directions[1].elevation, 0.5);
    // An id given as text is read up to the first character that does not belong to a number: "x3"
    // gives 0 and "-4mm" gives -4. One too large for an int, such as 99999999999, stops at
    // INT_MAX.
    EXPECT_EQ(mesh.directions[2].number, 0);
    EXPECT_DOUBLE_EQ(mesh.directions[2].azimuth, 0); // a missing value reads as 0
    EXPECT_EQ(mesh.directions[3].number, -4);
    EXPECT_EQ(mesh.directions[4].number, INT_MAX);
    EXPECT_FALSE(mesh.cameraPresent);
}

TEST(WexMesh, CameraOnlyWhenPresentAndNotNull)
{
    EXPECT_FALSE(readText(R"({"camera": null})").cameraPresent);
    const WexMesh mesh =
        readText(R"({"camera": {"azimuth": 0.5, "elevation": -0.25, "scale": 2, "shift_x": 10, "shift_y": -3}})");
    EXPECT_TRUE(mesh.cameraPresent);
    EXPECT_DOUBLE_EQ(mesh.cameraAzimuth, 0.5);
    EXPECT_DOUBLE_EQ(mesh.cameraElevation, -0.25);
    EXPECT_DOUBLE_EQ(mesh.cameraScale, 2);
    EXPECT_DOUBLE_EQ(mesh.cameraShiftX, 10);
    EXPECT_DOUBLE_EQ(mesh.cameraShiftY, -3);
}

// Any fault leaves the whole mesh empty, not only the element concerned.
TEST(WexMesh, FaultyFilesGiveAnEmptyMesh)
{
    // Most cases begin with a valid vertex, so that a reader which kept the elements before the
    // fault would be caught. A direction id of 1e20 given as a number is a fault, whereas an
    // oversized id given as text is limited.
    const char* const cases[] = {
        "",
        "{\"vertices\": [",
        R"({"vertices": [{"id": "A", "x": 1}, {"id": "B", "x": "1"}]})",
        R"({"vertices": [{"id": ["A"]}]})",
        R"({"vertices": [{"id": "A", "x": {"u": ["mm"], "v": 1}}]})",
        R"({"vertices": [{"id": "A"}], "dirs": [{"id": 1e20}]})",
        R"({"vertices": [{"id": "A"}], "dirs": [{"id": {"n": 1}}]})",
        R"({"vertices": [{"id": "A"}], "edges": [3]})",
        R"({"vertices": [{"id": "A"}], "camera": 5})",
        R"({"vertices": [{"id": "A"}], "camera": {"scale": "big"}})",
        R"([1, 2])",
    };
    for (const char* text : cases) {
        EXPECT_TRUE(isEmpty(readText(text))) << text;
    }
    WexMesh mesh;
    // The mesh has content before the call, so the check shows that a file that cannot be opened
    // also empties it.
    mesh.vertices.push_back({"A", 1, 2, 3});
    readMeshFile(mesh, L"/nonexistent/wex/mesh");
    EXPECT_TRUE(isEmpty(mesh));
}

// The parser recurses for each level and throws past its limit: a file nested a thousand deep is
// refused as a faulty one instead of ending the program, while nesting a mesh may have is read.
TEST(WexMesh, AFileNestedAThousandDeepGivesAnEmptyMesh)
{
    // Wraps the value 1 in depth levels: nested(2, "[", "]") gives [[1]].
    const auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += open;
        }
        text += "1";
        for (int i = 0; i < depth; ++i) {
            text += close;
        }
        return text;
    };
    const std::string deepArrays = nested(1000, "[", "]");
    const std::string deepObjects = nested(1000, R"({"a":)", "}");
    // The third text has a valid vertex ahead of the deep part, and the mesh is empty all the
    // same.
    for (const std::string& text : { deepArrays, deepObjects,
             R"({"vertices": [{"id": "A", "x": 1, "y": 2, "z": 3}], "notes": )" + deepArrays + "}" }) {
        EXPECT_TRUE(isEmpty(readText(text))) << text.substr(0, 40);
    }
    // Ten levels under the same key are accepted, and the key itself does not disturb the vertex.
    const WexMesh shallow = readText(R"({"vertices": [{"id": "A", "x": 1, "y": 2, "z": 3}], "notes": )"
        + nested(10, "[", "]") + "}");
    ASSERT_EQ(shallow.vertices.size(), 1u);
    EXPECT_EQ(shallow.vertices[0].name, "A");
}

TEST(WexMesh, WrittenMeshReadsBackAsItWas)
{
    WexMesh mesh;
    // Values such as 0.1, 1e-7 and a third have no short exact form, and the checks below compare
    // without tolerance, so the writer must put out enough digits to restore each double. The
    // second name covers text outside ASCII.
    mesh.vertices = {{"A", 0.1, -2.5, 1e-7}, {"ß", 3, 4, 5}};
    mesh.edges = {{"A", "ß"}};
    mesh.directions = {{-3, "A", 0.1, -1.2}, {40, "ß", std::numbers::pi, 0}};
    mesh.cameraPresent = true;
    mesh.cameraAzimuth = 0.3;
    mesh.cameraScale = 1.0 / 3;
    mesh.cameraShiftY = -8;
    TempDir dir;
    const std::wstring path = platform::widePath(dir / "mesh");
    ASSERT_TRUE(writeMeshFile(mesh, path));
    WexMesh read;
    readMeshFile(read, path);
    ASSERT_EQ(read.vertices.size(), 2u);
    EXPECT_EQ(read.vertices[1].name, "ß");
    EXPECT_EQ(read.vertices[0].z, 1e-7);
    ASSERT_EQ(read.edges.size(), 1u);
    EXPECT_EQ(read.edges[0].second, "ß");
    ASSERT_EQ(read.directions.size(), 2u);
    EXPECT_EQ(read.directions[0].number, -3);
    EXPECT_EQ(read.directions[0].elevation, -1.2);
    EXPECT_EQ(read.directions[1].azimuth, std::numbers::pi);
    EXPECT_TRUE(read.cameraPresent);
    EXPECT_EQ(read.cameraScale, 1.0 / 3);
    EXPECT_EQ(read.cameraShiftY, -8);

    mesh.cameraPresent = false;
    ASSERT_TRUE(writeMeshFile(mesh, path));
    // read still has the camera from the first round, so this shows that a file without one clears
    // it.
    readMeshFile(read, path);
    EXPECT_FALSE(read.cameraPresent);
    EXPECT_FALSE(writeMeshFile(mesh, L"/nonexistent/wex/mesh"));
}

} // namespace
