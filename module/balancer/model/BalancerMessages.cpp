/*
 * Turns the state of a balancing job into display texts, choosing them by page, plane count and
 * run number. Run numbers start at 0 with the initial run, followed by one trial run per plane and
 * then the runs that show the effect of a correction. For a stored run, the status and warning
 * bits of each plane go through the same line builder into two separate lists.
 */
#include "module/balancer/model/BalancerMessages.h"

#include "core/balancer/ProjectBalancer.h"
#include "core/units/Unit.h"
#include "core/util/NoValue.h"
#include "core/util/Printf.h"
#include "text/sections/BalancerErrorTexts.h"
#include "text/format/BalancerEnumTexts.h"
#include "text/format/UnitText.h"
#include "text/sections/BalancerTexts.h"

namespace k6200 {

namespace {

// Two planes need two trial runs, so the effect text starts at run 3 instead of run 2. Other plane
// counts give an empty text, which balancerRunTitle takes as a sign to use its fallback.
std::wstring runPageText(uint32_t planes, int32_t run)
{
    if (planes == 1) {
        switch (run) {
        case 0:
            return BalancerTexts.P1Run1.str();
        case 1:
            return BalancerTexts.P1RunTrial.str();
        default:
            return BalancerTexts.P1RunEffect.str();
        }
    }
    if (planes == 2) {
        switch (run) {
        case 0:
            return BalancerTexts.P2Run1.str();
        case 1:
            return BalancerTexts.P2RunTrial1.str();
        case 2:
            return BalancerTexts.P2RunTrial2.str();
        default:
            return BalancerTexts.P2RunEffect.str();
        }
    }
    return {};
}

std::wstring resultPageText(uint32_t planes, int32_t run)
{
    if (planes != 1 && planes != 2) {
        return {};
    }
    // The first result belongs to the last trial run: run 1 for one plane, run 2 for two. Later
    // runs get the text for a further result. The cast keeps the comparison signed.
    return (static_cast<int32_t>(planes) < run ? BalancerTexts.NextResult : BalancerTexts.Result).str();
}

std::wstring planeLine(uint32_t plane, const std::wstring& text)
{
    return printfText(std::wstring_view(L"%s %d:%s"), BalancerTexts.Plane.str(), static_cast<int32_t>(plane + 1), text);
}

std::wstring effectText(double percent)
{
    if (isNoValue(percent)) {
        return L"-";
    }
    // Below one percent two decimals are kept, so that 0.25 does not turn into 0; 12.4 is shown as
    // 12.
    return printfText(std::wstring_view(percent < 1.0 ? L"%.2f" : L"%.0f"), percent);
}

// The lines of one set of bits of a plane's record.
void addLines(std::vector<std::wstring>& lines, const ProjectBalancer& project, int32_t run, uint32_t plane,
    uint8_t bits, bool asError)
{
    if ((bits & BalancerRun::MissingData) != 0) {
        lines.push_back(planeLine(plane, BalancerErrorTexts.UndefVals.str()));
    }
    if ((bits & BalancerRun::SpeedOutOfTolerance) != 0) {
        lines.push_back(planeLine(plane, BalancerErrorTexts.Speed.str()));
    }
    if ((bits & BalancerRun::NoTrialMass) != 0) {
        lines.push_back(planeLine(plane, BalancerErrorTexts.TrialNotDefined.str()));
    }
    if ((bits & BalancerRun::NoSolution) != 0) {
        lines.push_back(planeLine(plane, BalancerErrorTexts.DynamicFactorError.str()));
    }
    // This single bit adds two lines, one for the phase and one for the amplitude, so there can be
    // more lines than bits set.
    if ((bits & BalancerRun::BadMeasurement) != 0) {
        lines.push_back(planeLine(plane, BalancerErrorTexts.UnstablePhase.str()));
        lines.push_back(planeLine(plane, BalancerErrorTexts.AmplitudeError.str()));
    }
    if ((bits & BalancerRun::SmallTrialEffect) != 0) {
        // If the percentage is still kNoValue after the call, effectText shows it as "-".
        double percent = kNoValue;
        project.trialEffectPercent(run, plane, percent);
        std::wstring line = printfText(std::wstring_view(L"%s\n(%s = %s%%)"),
            planeLine(plane, BalancerErrorTexts.TrialLowEffect.str()), BalancerErrorTexts.AmplChangeVector.str(),
            effectText(percent));
        // The same bit can arrive as a status or as a warning; only as a status does its entry end
        // with the text that the job cannot continue. The entry is one string with line breaks
        // inside.
        if (asError) {
            line += L"\n" + BalancerErrorTexts.CannotContinue.str();
        }
        lines.push_back(std::move(line));
    }
}

} // namespace

// The influence page has no case here and gets an empty text, like an unknown page number.
std::wstring balancerPageText(int32_t page, uint32_t planes, int32_t run)
{
    switch (page) {
    case TrialMassPage:
        return BalancerTexts.EnterTrialMass.str();
    case ValuesPage:
        return BalancerTexts.EnterValues.str();
    case RunPage:
        return runPageText(planes, run);
    case ResultPage:
        return resultPageText(planes, run);
    default:
        return {};
    }
}

std::wstring balancerRunTitle(uint32_t planes, int32_t run)
{
    uint32_t kind = 0;
    uint32_t trim = 0;
    ProjectBalancer::runKind(run, planes, kind, trim);
    // The page text cannot tell the later runs apart, since with two planes runs 3 and 4 both get
    // the effect text. A trim run therefore skips it and takes the text from balancerRunText, as
    // does a plane count without page texts.
    const std::wstring title = trim != 0 ? std::wstring() : runPageText(planes, run);
    return title.empty() ? balancerRunText(static_cast<int32_t>(kind), trim != 0) : title;
}

BalancerRunCheck checkBalancerRun(const ProjectBalancer& project, int32_t run)
{
    BalancerRunCheck check;
    for (uint32_t plane = 0; plane < project.planeCount(); ++plane) {
        uint8_t status = 0;
        uint8_t warnings = 0;
        // A plane is passed over unless both its flags and its warnings can be read, so empty
        // lists do not prove that the run was stored.
        if (!project.getRecordFlags(run, plane, status) || !project.getRecordWarnings(run, plane, warnings)) {
            continue;
        }
        addLines(check.errors, project, run, plane, status, true);
        addLines(check.warnings, project, run, plane, warnings, false);
    }
    return check;
}

std::wstring influenceUnitText()
{
    // The units are fixed here and do not follow the vibration and mass units chosen in the
    // project settings.
    const Unit velocity(UnitMetrePerSecond, PrefixMilli);
    const Unit mass(UnitGram, PrefixKilo);
    return unitText(&velocity) + L"/" + unitText(&mass);
}

std::wstring trialMassReminder(uint8_t trialMassKept)
{
    // Only the value 1 counts as kept; any other value asks for removal.
    return (trialMassKept == 1 ? BalancerTexts.DoNotRemoveTrial : BalancerTexts.RemoveTrial).str();
}

} // namespace k6200
