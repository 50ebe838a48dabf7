/*
 * Builds the basic transforms and chains them. As vectors are rows, the shift sits in the last
 * row, and a product is each row of the left matrix mapped through the right one.
 */
#include "module/wex/model/Matrix4.h"

#include <cmath>

Matrix4 Matrix4::fromRows(const Row& r0, const Row& r1, const Row& r2, const Row& r3)
{
    return Matrix4{{r0, r1, r2, r3}};
}

Matrix4 Matrix4::identity()
{
    return scaling(1);
}

Matrix4 Matrix4::rotationX(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return fromRows({1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1});
}

Matrix4 Matrix4::rotationZ(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The angle is in radians and turns x toward -y: a quarter turn takes (1, 0, 0) to (0, -1, 0),
    // whereas rotationX takes y toward +z.
    return fromRows({c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
}

Matrix4 Matrix4::scaling(double factor)
{
    return fromRows({factor, 0, 0, 0}, {0, factor, 0, 0}, {0, 0, factor, 0}, {0, 0, 0, 1});
}

Matrix4 Matrix4::translation(double x, double y, double z)
{
    return fromRows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1});
}

Matrix4 Matrix4::operator*(const Matrix4& other) const
{
    Matrix4 product;
    for (size_t i = 0; i < 4; ++i) {
        product.rows[i] = other.map(rows[i]);
    }
    return product;
}

Matrix4::Row Matrix4::map(const Row& vector) const
{
    Row result{};
    for (size_t column = 0; column < 4; ++column) {
        for (size_t k = 0; k < 4; ++k) {
            // With translation(10, 0, 0), x = 1 and w = 1 give 1 * 1 + 1 * 10 = 11; w = 0 would
            // leave x unshifted.
            result[column] += vector[k] * rows[k][column];
        }
    }
    return result;
}
