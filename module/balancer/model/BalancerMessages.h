#pragma once

// The texts the balancer page shows about its job: the status-bar text of each window page, the
// lines that report a run's errors and warnings after it was stored, and the reminder about the
// trial mass of plane 1 before plane 2's trial run.

#include <cstdint>
#include <string>
#include <vector>

namespace k6200 {

class ProjectBalancer;

// The pages of the balancer's measurement window.
enum BalancerPage : int32_t {
    TrialMassPage = 0,
    ValuesPage = 1,
    InfluencePage = 2,
    RunPage = 3,
    ResultPage = 4,
};

// What the current run measures (run page) or which correction it shows (result page); the
// entry pages' prompts; empty where the page or the plane count has no text.
std::wstring balancerPageText(int32_t page, uint32_t planes, int32_t run);

// The run's title, which tells each run of the job from the others: the run page's text of the
// initial, trial and first effect runs, "Trim %d" of the later ones.
std::wstring balancerRunTitle(uint32_t planes, int32_t run);

struct BalancerRunCheck {
    std::vector<std::wstring> errors;
    std::vector<std::wstring> warnings;
};

// One line per status or warning bit of each plane's record of the run, headed by the plane.
BalancerRunCheck checkBalancerRun(const ProjectBalancer& project, int32_t run);

// The unit of an influence coefficient as the project keeps and shows it: mm/s per kg.
std::wstring influenceUnitText();

// "Remove trial mass" or "Do not remove trial mass" as the job keeps plane 1's trial mass.
std::wstring trialMassReminder(uint8_t trialMassKept);

} // namespace k6200
