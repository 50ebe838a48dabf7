#pragma once

// What the fuzz targets share. A target is one file that registers one function under its name;
// the same function runs under libFuzzer (FuzzEntry.cpp) and in the regression tests, which feed
// it the saved inputs of fuzz/regressions and fuzz/seeds.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Input = std::span<const uint8_t>;
using Target = void (*)(Input input);

// One static object per target file: `const fuzz::Registration registration("Name", run);`
struct Registration {
    Registration(const char* name, Target target);
};

// The registered targets by name.
const std::map<std::string, Target>& targets();

// Inputs that stand for several files are the files' bytes joined by this line; a missing part
// is empty.
inline constexpr std::string_view partSeparator = "\n--orv-fuzz-part--\n";
std::vector<Input> splitParts(Input input, size_t count);

// A number picked by an input byte from a table.
template <typename T, size_t N> T pick(const T (&table)[N], uint8_t byte)
{
    return table[byte % N];
}

} // namespace fuzz
