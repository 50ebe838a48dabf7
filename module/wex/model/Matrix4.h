#pragma once

#include <array>

// A 4x4 matrix for row vectors: a point (x, y, z, 1) is multiplied from the left, so a product
// A * B applies A first.
struct Matrix4 {
    using Row = std::array<double, 4>;
    std::array<Row, 4> rows{};

    static Matrix4 fromRows(const Row& r0, const Row& r1, const Row& r2, const Row& r3);
    static Matrix4 identity();
    static Matrix4 rotationX(double angle);
    static Matrix4 rotationZ(double angle);
    static Matrix4 scaling(double factor);
    static Matrix4 translation(double x, double y, double z);

    Matrix4 operator*(const Matrix4& other) const;
    // (x, y, z, w) times the matrix.
    Row map(const Row& vector) const;
};
