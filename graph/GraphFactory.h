#pragma once

// The registry of graph kinds: which graph shows a measurement type, in the live view and in the
// trend view. Kinds are registered by one explicit call at start-up (registerGraphKinds).

#include <functional>
#include <map>
#include <memory>
#include <utility>

class CGraph;

class GraphFactory {
public:
    using Maker = std::function<std::unique_ptr<CGraph>()>;

    static GraphFactory& instance();

    void add(int measurementType, bool views, Maker maker);
    // A new graph of the kind registered for the type; null for a type without one.
    std::unique_ptr<CGraph> create(int measurementType, bool views) const;

private:
    std::map<std::pair<int, bool>, Maker> makers_;
};

// Registers every graph kind of the program, and the spectrum beside the speed selection.
void registerGraphKinds(GraphFactory& factory);
