/*
 * Checks the matrix builders and the pivot, view and direction functions against values worked out
 * by hand. Places and vectors are rows of four, with 1 as the last element for a place and 0 for a
 * vector; the tests map such rows and compare the results element by element.
 */
#include "module/wex/model/WexViewGeometry.h"

#include <numbers>

#include <gtest/gtest.h>

namespace {

void expectNear(const Matrix4::Row& actual, const Matrix4::Row& expected)
{
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "element " << i;
    }
}

TEST(Matrix4, BuildersActOnRowVectors)
{
    const double quarter = std::numbers::pi / 2;
    expectNear(Matrix4::rotationZ(quarter).map({1, 0, 0, 1}), {0, -1, 0, 1});
    expectNear(Matrix4::rotationX(quarter).map({0, 1, 0, 1}), {0, 0, 1, 1});
    expectNear(Matrix4::translation(1, 2, 3).map({1, 1, 1, 1}), {2, 3, 4, 1});
    expectNear(Matrix4::translation(1, 2, 3).map({1, 1, 1, 0}), {1, 1, 1, 0}); // a vector does not move
    expectNear(Matrix4::scaling(2).map({1, -2, 3, 1}), {2, -4, 6, 1});
    // The left factor acts first: scale, then move.
    expectNear((Matrix4::scaling(2) * Matrix4::translation(1, 0, 0)).map({1, 1, 1, 1}), {3, 2, 2, 1});
    const Matrix4 rows = Matrix4::fromRows({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16});
    // Mapping the second unit row picks out the second row of the matrix, which pins the order of
    // the sixteen values.
    expectNear(rows.map({0, 1, 0, 0}), {5, 6, 7, 8});
}

TEST(WexViewGeometry, PivotBoxIncludesTheOrigin)
{
    WexMesh mesh;
    expectNear(meshPivot(mesh), {0, 0, 0, 1});
    mesh.vertices = {{"A", 2, 4, 6}, {"B", 4, 8, -2}};
    // x spans 0 to 4, y 0 to 8 and z -2 to 6, so the middle is 2, 4, 2; without the origin x would
    // give 3.
    expectNear(meshPivot(mesh), {2, 4, 2, 1});
}

TEST(WexViewGeometry, PivotLandsInTheMiddleOfTheWindowPlusShift)
{
    WexMesh mesh;
    mesh.vertices = {{"A", 2, 2, 2}};
    const WexCamera camera{0.7, -0.4, 3, 5, -7};
    const Matrix4 view = meshViewMatrix(mesh, camera, 200, 100);
    // The pivot of a box from 0 to 2 is 1, 1, 1, and neither turning nor scaling moves it: 200/2 +
    // 5 = 105 and 100/2 - 7 = 43.
    expectNear(view.map({1, 1, 1, 1}), {105, 43, 0, 1});
    // Turning a quarter about z with scale 2: x along the mesh goes to -y on the screen.
    const Matrix4 turned = meshViewMatrix(mesh, {std::numbers::pi / 2, 0, 2, 0, 0}, 0, 0);
    expectNear(turned.map({2, 1, 1, 1}), {0, -2, 0, 1});
}

TEST(WexViewGeometry, DirectionVector)
{
    expectNear(directionVector({1, "A", 0, 0}), {1, 0, 0, 0});
    expectNear(directionVector({1, "A", std::numbers::pi / 2, 0}), {0, 1, 0, 0});
    expectNear(directionVector({1, "A", 1.0, std::numbers::pi / 2}), {0, 0, 1, 0});
}

} // namespace
