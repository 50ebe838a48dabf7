/*
 * Fills an RTF template with the data of a balancing project and writes the result under the
 * project's name. write() picks the template, scans it for placeholders such as $&DATE&& and hands
 * each name to expand(), which inserts a vector picture or converts the text found by resolve() to
 * RTF. resolve() compares the name with a chain of prefixes and leaves the longer values to text
 * helpers that ask the project. The last complete run and the presence of rotor data are read once
 * in the constructor and decide which values and labels appear.
 */
#include "module/balancer/model/BalReport.h"

#include <cwchar>
#include <filesystem>

#include "core/balancer/BalancerValues.h"
#include "core/balancer/PlaneRunVectors.h"
#include "core/balancer/ProjectBalancer.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/paths/PathTable.h"
#include "core/util/FileModifiedTime.h"
#include "core/util/FileTime.h"
#include "core/util/Printf.h"
#include "module/balancer/model/BalancerMessages.h"
#include "module/balancer/model/ReportPlaceholder.h"
#include "module/balancer/model/RtfText.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"
#include "platform/RegularFile.h"
#include "text/format/DateText.h"
#include "text/format/FixedNumberText.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/BalancerBasicDlgTexts.h"
#include "text/sections/BalancerProtocolTexts.h"
#include "text/sections/MenuBalancerTexts.h"

namespace k6200 {

namespace {

// Limits how long an opened placeholder may stay unfinished. Without it, a stray "$&" would hold
// back the text after it until the next "$" or "&&".
constexpr std::size_t maxTagBytes = 256;

std::wstring massUnitText(const ProjectBalancer& project)
{
    return unitText(&project.settings().massUnit);
}

} // namespace

// Keeps a pointer to the project, which must outlive the report. The last complete run is negative
// while no run is complete.
BalReport::BalReport(const ProjectBalancer& project, VectorPicture picture)
    : project_(&project)
    , picture_(std::move(picture))
    , lastCompleteRun_(project.lastCompleteRun())
    , qualityAvailable_(project.hasRotorData())
{
}

// The order matters: write() takes the first folder that has the template, so one in the data
// folder wins over the one shipped with the program.
std::vector<std::wstring> BalReport::templateFolders()
{
    const PathTable& paths = PathTable::current();
    return { paths.dataTemplateFolder, paths.programTemplateFolder };
}

// Any count other than 1 gets the two-plane template.
std::wstring_view BalReport::templateName(uint32_t planeCount)
{
    return planeCount == 1 ? L"bal1_templ.rtf" : L"bal2_templ.rtf";
}

// Returns false when the target folder cannot be made, no folder has the template, the template
// cannot be read or the final replacement fails. Nothing is written to the report before that last
// step.
bool BalReport::write(std::wstring_view targetFolder, const std::vector<std::wstring>& templateFolders) const
{
    const ProjectBalancer& project = *project_;
    if (!ensureDirectory(targetFolder)) {
        return false;
    }
    std::wstring templatePath;
    for (const std::wstring& folder : templateFolders) {
        if (existsIn(folder, templateName(project.planeCount()))) {
            templatePath = pathJoin(folder, templateName(project.planeCount()));
            break;
        }
    }
    if (templatePath.empty()) {
        return false;
    }
    std::string text;
    if (platform::readRegularFile(platform::fsPath(templatePath), maxTemplateBytes, text) != 0) {
        return false;
    }
    // The report is put together whole and replaces an earlier one only then: a write that fails
    // leaves the earlier report as it was.
    std::string out;
    std::string tag;
    bool inTag = false;
    for (const char c : text) {
        // Checked before the next character is added, so a tag never grows past the limit. The
        // collected text goes out unchanged and the current character is then handled as ordinary
        // text.
        if (inTag && tag.size() >= maxTagBytes) {
            out += tag;
            inTag = false;
        }
        // A "$" starts a new tag even inside an open one: in "$$&NAME&&" the first "$" is copied
        // and the second opens the placeholder. A name therefore cannot contain "$".
        if (c == '$') {
            if (inTag) {
                out += tag;
            }
            tag.assign(1, c);
            inTag = true;
            continue;
        }
        if (!inTag) {
            out += c;
            continue;
        }
        tag += c;
        // The second character decides: "$5" is no placeholder and is copied as it stands.
        if (tag.size() == 2 && tag != "$&") {
            out += tag;
            inTag = false;
        } else if (tag.size() > 4 && tag.ends_with("&&")) {
            // Cuts the two marks at each end: "$&DATE&&" has 8 bytes, so 4 bytes from offset 2
            // give DATE. The size check above keeps "$&&&" from closing with an empty name.
            const std::optional<std::string> replacement = expand(std::string_view(tag).substr(2, tag.size() - 4));
            // No value leaves the placeholder visible in the report, while an empty string removes
            // it.
            out += replacement ? *replacement : tag;
            inTag = false;
        }
    }
    // A tag still open at the end of the template is ordinary text and must not be lost.
    if (inTag) {
        out += tag;
    }
    return platform::replaceFile(platform::fsPath(pathJoin(targetFolder, project.name + L".rtf")), out);
}

std::optional<std::string> BalReport::expand(std::string_view placeholder) const
{
    const ReportPlaceholder tag(placeholder);
    // is() matches by prefix, so VECTOR also fits VECTOR_CAPTION, which is a text and belongs to
    // resolve().
    if (tag.is("VECTOR") && !tag.is("VECTOR_CAPTION")) {
        // The picture is finished RTF and bypasses the text conversion below. Without a plane
        // number the placeholder simply vanishes.
        return tag.count >= 1 ? vectorPicture(tag.numbers[0]) : std::string();
    }
    const std::optional<std::wstring> text = resolve(placeholder);
    if (!text) {
        return std::nullopt;
    }
    return rtfUnicodeText(*text);
}

// Since is() matches prefixes, a longer name must be tested before a shorter one that begins it:
// REMOVE_TRIAL_VAL before REMOVE_TRIAL, NAME_VAL before NAME. A new name has to be placed by the
// same rule. Returning nullopt keeps the placeholder in the report; an empty string prints
// nothing.
std::optional<std::wstring> BalReport::resolve(std::string_view placeholder) const
{
    const ProjectBalancer& project = *project_;
    const BalancerSettings& settings = project.settings();
    const ReportPlaceholder tag(placeholder);
    // Both numbers count only once the branch has checked tag.count.
    const int n = tag.numbers[0];
    const int m = tag.numbers[1];
    const bool complete = lastCompleteRun_ >= 0;
    // With no complete run the limit is negative, so even run 0 counts as unused.
    auto used = [&](int run) { return run <= lastCompleteRun_; };
    auto& texts = BalancerProtocolTexts;

    if (tag.is("CAPTION")) {
        return MenuBalancerTexts.BalancingReport.str();
    }
    if (tag.is("REMOVE_TRIAL_VAL")) {
        // The setting says whether the mass is kept, the text whether it is removed, so 0 answers
        // yes and 1 answers no.
        switch (settings.trialMassKept) {
        case 0:
            return BalancerBasicDlgTexts.RemoveTrialYes.str();
        case 1:
            return BalancerBasicDlgTexts.RemoveTrialNo.str();
        default:
            return L"???";
        }
    }
    if (tag.is("REMOVE_TRIAL")) {
        return texts.RemoveTrial.str();
    }
    if (tag.is("BLADES_VAL")) {
        // A blade count of 0 means none: the value here and the label below both stay empty.
        return settings.bladeCount != 0 ? std::to_wstring(settings.bladeCount) : std::wstring();
    }
    if (tag.is("BLADES")) {
        return settings.bladeCount != 0 ? texts.Blades.str() : std::wstring();
    }
    if (tag.is("NOTES")) {
        return texts.Notes.str();
    }
    if (tag.is("NAME_VAL")) {
        return project.name;
    }
    if (tag.is("DATE_VAL")) {
        return projectDateText();
    }
    if (tag.is("PLANES_VAL")) {
        return std::to_wstring(project.planeCount());
    }
    if (tag.is("SPEED_VAL")) {
        if (!complete) {
            return std::wstring();
        }
        // The nominal speed is held in Hz: 25 prints as 1500 RPM and 25 Hz.
        return printfText(L"%s RPM, %s Hz", graphNumberText(settings.nominalSpeed * 60.0),
            graphNumberText(settings.nominalSpeed));
    }
    if (tag.is("TRIAL_MASS_VAL")) {
        if (tag.count < 1) {
            return std::nullopt;
        }
        if (!complete) {
            return std::wstring();
        }
        double mass = kNoValue;
        project.getTrialMass(static_cast<uint32_t>(n), mass);
        return graphNumberText(mass) + massUnitText(project);
    }
    if (tag.is("MASS_TRIAL_KEPT")) {
        // Always run 1 on plane 0, so the placeholder needs no numbers; run 1 must be complete.
        return lastCompleteRun_ > 0 ? correctionText(1, 0, true) : std::wstring();
    }
    if (tag.is("MASS")) {
        if (tag.count < 2) {
            return std::nullopt;
        }
        // An unused run leaves its mass blank, whereas RUN and EFFECT print the "not used" text.
        return used(n) ? correctionText(n, static_cast<uint32_t>(m), false) : std::wstring();
    }
    if (tag.is("RUN")) {
        if (tag.count < 2) {
            return std::nullopt;
        }
        return used(n) ? runText(n, static_cast<uint32_t>(m)) : texts.NotUsed.str();
    }
    if (tag.is("EFFECT")) {
        if (tag.count < 2) {
            return std::nullopt;
        }
        return used(n) ? effectText(n, static_cast<uint32_t>(m)) : texts.NotUsed.str();
    }
    if (tag.is("NAME")) {
        return texts.Name.str();
    }
    if (tag.is("DATE")) {
        return texts.DateTime.str();
    }
    if (tag.is("PLANES")) {
        return texts.Planes.str();
    }
    if (tag.is("SPEED")) {
        return texts.Speed.str();
    }
    if (tag.is("UNBALANCE")) {
        return texts.Unbal1.str();
    }
    if (tag.is("TRIAL_MASS")) {
        return tag.count >= 1 ? printfText(texts.Trial2.str(), n) : texts.Trial.str();
    }
    if (tag.is("TRIAL_RUN")) {
        return tag.count >= 1 ? printfText(texts.TrialRun2.str(), n) : texts.TrialRun.str();
    }
    if (tag.is("CORRECTION_MASS_TRIAL_KEPT")) {
        return texts.MassTrialKept.str();
    }
    if (tag.is("CORRECTION_MASS")) {
        return texts.Mass.str();
    }
    if (tag.is("TEST_RUN")) {
        // The label follows the same flag as effectText(), so the quality is named just where a
        // grade is printed.
        return qualityAvailable_ ? texts.TestRunAndSuccessQuality.str() : texts.TestRunAndSuccess.str();
    }
    if (tag.is("TRIM_MASS")) {
        if (tag.count < 1) {
            return std::nullopt;
        }
        return printfText(texts.TrimMass.str(), n);
    }
    if (tag.is("TRIM_RUN")) {
        if (tag.count < 1) {
            return std::nullopt;
        }
        return printfText(
            qualityAvailable_ ? texts.TrimRunAndSuceessQuality.str() : texts.TrimRunAndSuccess.str(), n);
    }
    if (tag.is("BALANCED_BY")) {
        return texts.BalancingBy.str();
    }
    if (tag.is("REPORT_BY")) {
        return texts.ProtocolBy.str();
    }
    // Must stay below PLANES and PLANES_VAL, which it would also match.
    if (tag.is("PLANE")) {
        if (tag.count < 1) {
            return std::nullopt;
        }
        return printfText(L"%s %d", texts.Plane.str(), n);
    }
    if (tag.is("VECTOR_CAPTION")) {
        return MenuBalancerTexts.BalancingVectors.str();
    }
    if (tag.is("DF1_VAL")) {
        // The one-plane template has a single coefficient: trial plane 0 acting on plane 0.
        return coefficientValueText(0, 0);
    }
    if (tag.is("DF2_VAL")) {
        // Missing numbers blank the placeholder here, unlike MASS or RUN, which leave it visible.
        return tag.count >= 2 ? coefficientValueText(n, static_cast<uint32_t>(m)) : std::wstring();
    }
    if (tag.is("DF1")) {
        return coefficientLabel(0, 0, false);
    }
    if (tag.is("DF2")) {
        return tag.count >= 2 ? coefficientLabel(n, static_cast<uint32_t>(m), true) : std::wstring();
    }
    // An unknown name is removed from the report.
    return std::wstring();
}

std::wstring BalReport::runText(int32_t run, uint32_t plane) const
{
    const BalancerSettings& settings = project_->settings();
    double amplitude = kNoValue;
    double phase = kNoValue;
    double speed = kNoValue;
    // The speed is fetched only because the call returns it; the text leaves it out.
    project_->getDisplayVector(run, plane, amplitude, phase, speed);
    return printfText(L"%s%s %s, %sdeg", graphNumberText(amplitude), unitText(&settings.vibrationUnit),
        detectionText(&settings.detector), phaseText(phase));
}

// Extends the vibration text of runText() with the reduction in percent and, when rotor data
// exist, the quality grade.
std::wstring BalReport::effectText(int32_t run, uint32_t plane) const
{
    double initial = kNoValue;
    double reduction = kNoValue;
    double grade = kNoValue;
    project_->getBalancingResult(run, plane, initial, reduction, grade);
    if (qualityAvailable_) {
        return printfText(
            L"%s, %s%%, %s", runText(run, plane), graphNumberText(reduction), graphNumberText(grade));
    }
    return printfText(L"%s, %s%%", runText(run, plane), graphNumberText(reduction));
}

std::wstring BalReport::correctionText(int32_t run, uint32_t plane, bool trialKept) const
{
    const std::wstring unit = massUnitText(*project_);
    // Up to two blades the correction is one mass at an angle, because one or two evenly spaced
    // positions cannot make up every direction. From three blades on it is given as two masses on
    // two numbered blades.
    if (project_->settings().bladeCount < 3) {
        double mass = kNoValue;
        double angle = kNoValue;
        if (trialKept) {
            project_->getCorrectionMassTrialKept(run, plane, mass, angle);
        } else {
            project_->getCorrectionMass(run, plane, mass, angle);
        }
        return printfText(L"%s%s, %sdeg", graphNumberText(mass), unit, phaseText(angle));
    }
    double massA = kNoValue;
    double massB = kNoValue;
    int32_t bladeA = 1;
    int32_t bladeB = 1;
    // The flag selects the correction worked out for a trial mass that stays on the rotor; the
    // printed form is the same.
    if (trialKept) {
        project_->getCorrectionOnBladesTrialKept(run, plane, massA, massB, bladeA, bladeB);
    } else {
        project_->getCorrectionOnBlades(run, plane, massA, massB, bladeA, bladeB);
    }
    const std::wstring& blade = BalancerProtocolTexts.Blade.str();
    return printfText(L"%s%d: %s%s, %s%d: %s%s", blade, bladeA, graphNumberText(massA), unit, blade, bladeB,
        graphNumberText(massB), unit);
}

std::wstring BalReport::coefficientValueText(int32_t trialPlane, uint32_t plane) const
{
    double amplitude = kNoValue;
    double phase = kNoValue;
    // A coefficient the project does not have prints as a dash.
    if (!project_->getCoefficient(trialPlane, plane, amplitude, phase)) {
        return L"-";
    }
    return printfText(L"%s %s, %sdeg", graphNumberText(amplitude), influenceUnitText(), phaseText(phase));
}

std::wstring BalReport::coefficientLabel(int32_t trialPlane, uint32_t plane, bool indexed) const
{
    auto& texts = BalancerProtocolTexts;
    // Run 0 comes before the trial runs, so trial plane 0 belongs to run 1. For trial plane 1 and
    // plane 0 the indexed label ends in 21.
    const int32_t trialRun = trialPlane + 1;
    const BalancerRun* record = project_->getRecord(trialRun, plane);
    const std::wstring label = indexed ? printfText(L"%s%d%d", texts.DF.str(), trialRun, plane + 1) : texts.DF.str();
    // The null check must come first, as hasCoefficient() takes the record by reference. Without a
    // coefficient the label carries no note on its origin.
    if (record == nullptr || !hasCoefficient(*record)) {
        return label;
    }
    // A coefficient counts as measured only if its trial run is valid and the trial mass is
    // defined; otherwise it is labelled as entered.
    const bool measured = project_->isRunMeasurementValid(trialRun)
        && project_->trialMassDefined(static_cast<uint32_t>(trialPlane));
    return printfText(L"%s (%s)", label, measured ? texts.measured.str() : texts.entered.str());
}

std::string BalReport::vectorPicture(int32_t planeNumber) const
{
    PlaneRunVectors plot;
    // The vectors are filled in only to learn how many planes there are; the drawing comes from
    // the callback.
    project_->fillVectorPlot(plot);
    // Plane numbers start at 1 in the template and at 0 in the callback. The lower bound is tested
    // before 1 is subtracted, so 0 cannot wrap to a huge unsigned index.
    if (planeNumber < 1 || static_cast<std::size_t>(planeNumber) > plot.points.size() || !picture_) {
        return std::string();
    }
    const std::vector<uint8_t> png = picture_(static_cast<uint32_t>(planeNumber - 1));
    // The picture is set square; an empty PNG drops the placeholder.
    return png.empty() ? std::string() : rtfPngPicture(png, pictureTwips, pictureTwips);
}

std::wstring BalReport::projectDateText() const
{
    // The report shows when the project file was last modified, not the time of the report, so the
    // date moves when that file is written again.
    const FILETIME written = fileModifiedTime(platform::fsPath(project_->getPath()));
    return printfText(L"%s %s", fileTimeDateText(written), fileTimeTimeText(written));
}

} // namespace k6200
