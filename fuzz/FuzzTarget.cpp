#include "fuzz/FuzzTarget.h"

#include <algorithm>

namespace fuzz {

namespace {

std::map<std::string, Target>& registry()
{
    // Local to the function so that it is built on first use, whatever order the registrations of
    // other files run in.
    static std::map<std::string, Target> all;
    return all;
}

} // namespace

Registration::Registration(const char* name, Target target)
{
    registry().emplace(name, target);
}

const std::map<std::string, Target>& targets()
{
    return registry();
}

std::vector<Input> splitParts(Input input, size_t count)
{
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    std::vector<Input> parts;
    size_t start = 0;
    // Stops one short of count: with count 2, a second separator stays inside the last part. With
    // count 4 and one separator, the resize adds two empty parts.
    while (parts.size() + 1 < count) {
        const size_t end = text.find(partSeparator, start);
        if (end == std::string_view::npos) {
            break;
        }
        parts.push_back(input.subspan(start, end - start));
        start = end + partSeparator.size();
    }
    parts.push_back(input.subspan(std::min(start, input.size())));
    parts.resize(count);
    return parts;
}

} // namespace fuzz
