#include <algorithm>
#include <cstring>
#include <string>

#include "core/measure/MeasurementRules.h"
#include "core/project/TreeNode.h"
#include "core/util/Printf.h"

// The description name of a node. The online cells in shared memory are named after it and the
// monitoring server builds the same text to find them, so it must come out byte for byte the same.

namespace k6200 {

namespace {

// The name keeps to 7-bit letters where the unit texts carry the micro and degree signs.
void replaceSigns(std::string& text)
{
    std::replace(text.begin(), text.end(), '\xB5', 'u');
    std::replace(text.begin(), text.end(), '\xB0', 'o');
}

std::string describeMeasurement(uint32_t id, const MeasParams& params)
{
    auto name = measurementRules(params.dataType()).nodeName;
    return name != nullptr ? name(id, params) : printfText("%03u", id);
}

} // namespace

uint32_t TreeNode::describe(char* buffer, uint32_t size) const
{
    std::string text;
    switch (kind()) {
    case NodeRoot:
        text = printfText("%03u_root", id);
        break;
    case NodeMachine:
        text = printfText("%03u_machine", id);
        break;
    case NodeMeasPlace:
        text = printfText("%03u_measplace", id);
        break;
    case NodeMeasurement:
        text = describeMeasurement(id, content.measurement()->params);
        break;
    }
    if (size == 0) {
        return 0;
    }
    // Two bytes to spare, as every reader of these names expects; a longer text is cut.
    text.resize(std::min<size_t>(text.size(), size < 2 ? 0 : size - 2));
    replaceSigns(text);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<uint32_t>(text.size());
}

} // namespace k6200
