#pragma once

#include <string>
#include <vector>

namespace k6200 {
class DataBufferSpec;
class MeasParams;
class TreeNode;
} // namespace k6200

// What a module page's speed detection decides without its windows: the spectrum it measures to
// find the machine speed, and what the spectrum's result says.
namespace speedDetection {

// The spectrum from the channels of the nodes whose sensor gives it by integrating or as it is:
// the first velocity channel, else the last displacement channel. False, with the reason added,
// when no channel gives either.
bool prepare(const std::vector<const k6200::TreeNode*>& nodes, k6200::MeasParams& params,
    std::vector<std::wstring>& reasons);

struct Reading {
    enum Kind {
        NoResult,
        Tacho, // speed holds the tacho speed of the run
        Faulty, // reason says why the result has no speed
        Peaks, // the user picks the speed from the spectrum's peaks, the candidates
    };
    Kind kind = NoResult;
    double speed = 0.0;
    std::wstring reason;
    std::vector<double> candidates;
};
// Reads the detection's spectrum under its lock.
Reading read(k6200::DataBufferSpec& spectrum);

} // namespace speedDetection
