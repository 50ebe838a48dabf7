#pragma once

// Picks the lanes of GCC vectors by the lanes of an index vector (of integers as wide as the
// lanes), as __builtin_shuffle does: from one vector, or from two where indices n..2n-1 pick from
// the second. Clang, which builds the fuzz targets, has no such builtin for indices that are not
// constants, so there the lanes are picked one by one.
template <typename Vector, typename Indices>
[[gnu::always_inline]] inline Vector permute(const Vector& values, const Indices& indices)
{
#if defined(__clang__)
    constexpr int lanes = sizeof(Vector) / sizeof(values[0]);
    Vector picked;
    for (int l = 0; l < lanes; ++l) {
        picked[l] = values[indices[l] & (lanes - 1)];
    }
    return picked;
#else
    return __builtin_shuffle(values, indices);
#endif
}

template <typename Vector, typename Indices>
[[gnu::always_inline]] inline Vector permute(const Vector& low, const Vector& high, const Indices& indices)
{
#if defined(__clang__)
    constexpr int lanes = sizeof(Vector) / sizeof(low[0]);
    Vector picked;
    for (int l = 0; l < lanes; ++l) {
        const auto index = indices[l] & (2 * lanes - 1);
        picked[l] = index < lanes ? low[index] : high[index - lanes];
    }
    return picked;
#else
    return __builtin_shuffle(low, high, indices);
#endif
}
