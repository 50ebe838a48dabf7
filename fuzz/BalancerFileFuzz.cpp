// A balancer project file: loaded with its runs renumbered and recomputed, every value the
// balancer pages show asked for, and saved.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/balancer/PlaneRunVectors.h"
#include "core/balancer/ProjectBalancer.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

void askEveryValue(const k6200::ProjectBalancer& project)
{
    for (int32_t k = 0; k <= project.getLastRunIndex(); ++k) {
        for (uint32_t plane = 0; plane < project.planeCount(); ++plane) {
            double a = 0.0;
            double b = 0.0;
            double c = 0.0;
            int32_t bladeA = 0;
            int32_t bladeB = 0;
            project.getCorrectionMass(k, plane, a, b);
            project.getCorrectionOnBlades(k, plane, a, b, bladeA, bladeB);
            project.getBalancingResult(k, plane, a, b, c);
            project.trialEffectPercent(k, plane, a);
            project.getCoefficientDisplay(k, plane, 1.0, a, b);
            project.getRecordMarks(k, plane);
        }
    }
    for (uint32_t plane = 0; plane < project.planeCount(); ++plane) {
        double mass = 0.0;
        double angle = 0.0;
        project.sumCorrections(plane, mass, angle);
    }
    k6200::PlaneRunVectors plot;
    project.fillVectorPlot(plot);
    double mass = 0.0;
    project.estimateTrialMass(mass);
}

// The file's bytes, less the time of saving that closes the settings block.
std::vector<unsigned char> savedContent(const std::filesystem::path& file)
{
    auto bytes = testing_support::readBytes(file);
    const size_t timeEnd = 4 + k6200::BalancerSettings::blockBytes;
    if (bytes.size() >= timeEnd) {
        std::fill(bytes.begin() + timeEnd - sizeof(FILETIME), bytes.begin() + timeEnd, 0);
    }
    return bytes;
}

void run(fuzz::Input input)
{
    testing_support::TempDir root;
    testing_support::writeBytes(root / "job", { input.begin(), input.end() });
    k6200::ProjectBalancer project;
    if (project.open(platform::widePath(root.path()), L"job") != 0) {
        return;
    }
    askEveryValue(project);

    // Saving what was loaded is settled: loading and saving it again gives the same bytes.
    if (project.save() != 0) {
        std::abort();
    }
    const auto saved = savedContent(root / "job");
    k6200::ProjectBalancer again;
    if (again.open(platform::widePath(root.path()), L"job") != 0 || again.save() != 0
        || savedContent(root / "job") != saved) {
        std::abort();
    }
}

const fuzz::Registration registration("BalancerFile", run);

} // namespace
