// A balancer project file and a report template (in that order as parts of the input), written into
// a report as the balancer page writes it. Each plane's picture is a few fixed bytes.

#include <cstdint>
#include <vector>

#include "core/balancer/ProjectBalancer.h"
#include "fuzz/FuzzTarget.h"
#include "module/balancer/model/BalReport.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 2);
    testing_support::TempDir root;
    testing_support::writeBytes(root / "job", { parts[0].begin(), parts[0].end() });
    k6200::ProjectBalancer project;
    if (project.open(platform::widePath(root.path()), L"job") != 0) {
        return;
    }
    const auto templates = root / "templates";
    std::filesystem::create_directory(templates);
    testing_support::writeBytes(
        templates / k6200::BalReport::templateName(project.planeCount()), { parts[1].begin(), parts[1].end() });
    const k6200::BalReport report(
        project, [](uint32_t plane) { return std::vector<uint8_t> { 0x89, 'P', 'N', 'G', static_cast<uint8_t>(plane) }; });
    report.write(platform::widePath(root / "protocol"), { platform::widePath(templates) });
}

const fuzz::Registration registration("BalReport", run);

} // namespace
