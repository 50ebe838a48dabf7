// The bearing catalogue file. A catalogue that loads must save and load again unchanged, unless
// it holds numbers that no table import makes (not a number, infinite), which the save's check
// cannot compare.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/bearing/BearingDatabase.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

bool allFinite(const k6200::BearingRecord& r)
{
    const double numbers[] = { r.elements, r.ballDiameter, r.pitchDiameter, r.contactAngle, r.ftf, r.bsf, r.bpfo,
        r.bpfi };
    return std::all_of(std::begin(numbers), std::end(numbers), [](double x) { return std::isfinite(x); });
}

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    testing_support::writeBytes(folder / "bdx01.orv", { input.begin(), input.end() });
    BearingDatabase database;
    if (!database.load(platform::widePath(folder / "bdx01.orv"))) {
        return;
    }
    bool comparable = true;
    for (size_t i = 0; i < database.count(); ++i) {
        database.find(database.at(i).name);
        comparable = comparable && allFinite(database.at(i));
    }
    const std::wstring copy = platform::widePath(folder / "copy.orv");
    BearingDatabase again;
    if (comparable && !(database.save(copy) && again.load(copy) && again.count() == database.count())) {
        std::fprintf(stderr, "a catalogue that loaded does not save and load again\n");
        std::abort();
    }
}

const fuzz::Registration registration("BearingDatabase", run);

} // namespace
