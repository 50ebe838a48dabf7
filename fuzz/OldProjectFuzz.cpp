// Projects of older versions, converted as the module pages convert them: an analyser folder
// ("script", then the result files of nodes 4 and 5, as parts of the input) and a balancer file
// (the last part).

#include "core/convert/BalancerConverter.h"
#include "core/convert/ScriptConverter.h"
#include "core/project/ProjectAnalyser.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

void write(const std::filesystem::path& file, fuzz::Input part)
{
    testing_support::writeBytes(file, { part.begin(), part.end() });
}

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 4);
    testing_support::TempDir root;
    const std::wstring folder = platform::widePath(root.path());
    std::filesystem::create_directories(root / "route" / "data");
    write(root / "route" / "script", parts[0]);
    write(root / "route" / "data" / "Data_00004.bin", parts[1]);
    write(root / "route" / "data" / "Data_00005.bin", parts[2]);
    write(root / "job", parts[3]);

    if (k6200::ScriptConverter(folder, L"route", nullptr).run() == 0) {
        k6200::ProjectAnalyser project;
        project.open(folder, L"route");
    }
    k6200::BalancerConverter(folder, L"job", nullptr).run();
}

const fuzz::Registration registration("OldProject", run);

} // namespace
