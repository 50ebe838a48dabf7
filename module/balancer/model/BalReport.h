#pragma once

// The balancing report of a balancer project: an RTF template copied byte by byte, with its
// placeholders ("$&NAME&&", "$&RUN 2 0&&") replaced by texts and vector diagrams of the project.
// The template is "bal1_templ.rtf" for one plane and "bal2_templ.rtf" for two; the report is
// <target folder>/<project name>.rtf and replaces an earlier one of that name.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace k6200 {

class ProjectBalancer;

class BalReport {
public:
    // The vector diagram of a plane as PNG bytes; drawing needs the page, so it comes from there.
    // Empty bytes leave the diagram out.
    using VectorPicture = std::function<std::vector<uint8_t>(uint32_t plane)>;

    // Diagrams are 4 inches square.
    static constexpr int32_t pictureTwips = 5760;
    // A template is a page of RTF, with a logo as a picture at most; a larger file is not read.
    static constexpr size_t maxTemplateBytes = 16 * 1024 * 1024;

    BalReport(const ProjectBalancer& project, VectorPicture picture = {});
    virtual ~BalReport() = default;

    // The template is looked for in each folder in turn. False when the target folder cannot be
    // made, no folder holds the template, or a file cannot be opened or written (only a regular file
    // of at most maxTemplateBytes is a template).
    bool write(std::wstring_view targetFolder, const std::vector<std::wstring>& templateFolders) const;
    // The template folder of the data folder, then that of the program folder.
    static std::vector<std::wstring> templateFolders();
    static std::wstring_view templateName(uint32_t planeCount);

    // The RTF that replaces the text between "$&" and "&&"; none when a placeholder lacks its
    // numbers, so that it stays in the report as it is.
    std::optional<std::string> expand(std::string_view placeholder) const;

private:
    std::optional<std::wstring> resolve(std::string_view placeholder) const;
    std::wstring runText(int32_t run, uint32_t plane) const;
    std::wstring effectText(int32_t run, uint32_t plane) const;
    std::wstring correctionText(int32_t run, uint32_t plane, bool trialKept) const;
    std::wstring coefficientValueText(int32_t trialPlane, uint32_t plane) const;
    // "DF", or with indexed "DF" and the trial run and plane numbers ("DF12").
    std::wstring coefficientLabel(int32_t trialPlane, uint32_t plane, bool indexed) const;
    std::string vectorPicture(int32_t planeNumber) const;
    std::wstring projectDateText() const;

    const ProjectBalancer* project_;
    VectorPicture picture_;
    int32_t lastCompleteRun_;
    bool qualityAvailable_;
};

} // namespace k6200
