#pragma once

// Small project trees for the project tests.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/ProjectAnalyser.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace k6200::project_test {

inline std::unique_ptr<TreeNode> makeNode(uint32_t id, uint32_t parentId, NodeKind kind, std::string_view name)
{
    auto node = std::make_unique<TreeNode>();
    node->id = id;
    node->parentId = parentId;
    node->content.setKind(kind);
    node->setName(name, 0);
    return node;
}

inline std::unique_ptr<TreeNode> makeMeasurement(
    uint32_t id, uint32_t parentId, std::string_view name, uint8_t measuredState, uint8_t inRoute = 1)
{
    auto node = makeNode(id, parentId, NodeMeasurement, name);
    node->content.measurement()->measuredState = measuredState;
    node->content.measurement()->inRoute = inRoute;
    return node;
}

// Plant(0): M1(1) [P1(2) [A(3) B(4)], P2(5) [C(6)]], M2(7) [P3(8) [D(9)]]
inline void buildPlant(NodeList& nodes)
{
    nodes.clear();
    nodes.push_back(makeNode(0, 0, NodeRoot, "Plant"));
    nodes.push_back(makeNode(1, 0, NodeMachine, "M1"));
    nodes.push_back(makeNode(2, 1, NodeMeasPlace, "P1"));
    nodes.push_back(makeMeasurement(3, 2, "A", 1));
    nodes.push_back(makeMeasurement(4, 2, "B", 3));
    nodes.push_back(makeNode(5, 1, NodeMeasPlace, "P2"));
    nodes.push_back(makeMeasurement(6, 5, "C", 0));
    nodes.push_back(makeNode(7, 0, NodeMachine, "M2"));
    nodes.push_back(makeNode(8, 7, NodeMeasPlace, "P3"));
    nodes.push_back(makeMeasurement(9, 8, "D", 1));
}

inline std::vector<uint32_t> idsOf(const NodeList& nodes)
{
    std::vector<uint32_t> ids;
    for (const auto& node : nodes) {
        ids.push_back(node->id);
    }
    return ids;
}

inline std::vector<std::string> namesOf(const NodeList& nodes)
{
    std::vector<std::string> names;
    for (const auto& node : nodes) {
        names.emplace_back(node->nameText());
    }
    return names;
}

inline NarrowText narrow(std::string text)
{
    return NarrowText { std::move(text), 0 };
}

// Makes a folder below base whose path is exactly length characters long. Paths near the
// system's limit let a test make one file of a project impossible to create while its
// shorter-named neighbours still work.
inline std::filesystem::path makeFolderOfLength(const std::filesystem::path& base, size_t length)
{
    std::filesystem::path deep = base;
    while (deep.string().size() + 250 < length) {
        deep /= std::string(199, 'd');
    }
    deep /= std::string(length - deep.string().size() - 1, 'e');
    std::filesystem::create_directories(deep);
    return deep;
}

// A module folder in a fresh temporary folder.
struct ModuleFolder {
    testing_support::TempDir dir;
    std::wstring root = platform::widePath(dir.path());

    std::filesystem::path operator/(const std::string& relative) const { return dir.path() / relative; }
};

} // namespace k6200::project_test
