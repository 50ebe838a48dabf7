// A plan that a placement left beside its targets, as the next listing of the folder finds it: the
// input's first part is the plan's bytes, its second the hidden entries beside it, one a line;
// "@" in either stands for the mark of the stopped job whose plan it is. Whatever the plan says, a
// folder it does not name as a target stays as it was, and nothing outside the folder is touched.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/FreshEntry.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "platform/SideName.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t maxEntries = 16;

std::string withMark(std::string_view text, const std::string& job)
{
    std::string result;
    for (char c : text) {
        if (c == '@') {
            result += job;
        } else {
            result += c;
        }
    }
    return result;
}

std::string_view textOf(fuzz::Input part)
{
    return { reinterpret_cast<const char*>(part.data()), part.size() };
}

// The plan names the entry as a target: the first of each three names.
bool namesAsTarget(const std::string& plan, std::string_view name)
{
    size_t index = 0;
    for (size_t start = 0; start < plan.size(); ++index) {
        const size_t end = std::min(plan.find('\0', start), plan.size());
        if (index % 3 == 0 && std::string_view(plan).substr(start, end - start) == name) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string readText(const fs::path& file)
{
    std::string text;
    if (std::FILE* stream = std::fopen(file.c_str(), "rb")) {
        char buffer[64];
        const size_t read = std::fread(buffer, 1, sizeof buffer, stream);
        text.assign(buffer, read);
        std::fclose(stream);
    }
    return text;
}

void run(fuzz::Input input)
{
    const std::vector<fuzz::Input> parts = fuzz::splitParts(input, 2);
    testing_support::TempDir root;
    const fs::path folder = root / "disc";
    const fs::path outside = root / "outside";
    for (const fs::path& user : { folder / "Pump", folder / "Keep", outside }) {
        fs::create_directories(user);
        testing_support::writeBytes(user / "script", { 'u' });
    }

    std::string plan;
    {
        const platform::JobMark stopped;
        plan = stopped.sideName(folder / "Pump", platform::SideKind::Plan).filename().string();
    }
    const std::string tag = ".~placing-";
    const std::string job = plan.substr(plan.find(tag) + tag.size());
    const std::string planText = withMark(textOf(parts[0]), job);
    testing_support::writeBytes(folder / plan, { planText.begin(), planText.end() });

    const std::string hidden = withMark(textOf(parts[1]), job);
    size_t entries = 0;
    for (size_t start = 0; start < hidden.size() && entries < maxEntries; ++entries) {
        const size_t end = std::min(hidden.find('\n', start), hidden.size());
        const std::string name = hidden.substr(start, end - start);
        start = end + 1;
        if (!name.empty() && name.front() == '.' && name.find('/') == std::string::npos && name != "." && name != "..") {
            std::error_code error;
            fs::create_directories(folder / name, error);
        }
    }

    k6200::clearLeftoversIn(platform::widePath(folder));
    if (readText(outside / "script") != "u") {
        std::fprintf(stderr, "the recovery of a plan touched what lies outside its folder\n");
        std::abort();
    }
    for (const char* name : { "Pump", "Keep" }) {
        if (!namesAsTarget(planText, name) && readText(folder / name / "script") != "u") {
            std::fprintf(stderr, "the recovery of a plan touched the folder %s that it does not name as a target\n", name);
            std::abort();
        }
    }
}

const fuzz::Registration registration("PlacementPlan", run);

} // namespace
