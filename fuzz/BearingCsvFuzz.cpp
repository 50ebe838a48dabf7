// A bearing text table converted into a catalogue file (which the conversion loads again).

#include "core/bearing/BearingDatabase.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    testing_support::writeBytes(folder / "BearTable.csv", { input.begin(), input.end() });
    BearingDatabase database;
    BearingConversion report;
    database.ConvertCsv(platform::widePath(folder / "BearTable.csv"), platform::widePath(folder / "bdx01.orv"), report);
}

const fuzz::Registration registration("BearingCsv", run);

} // namespace
