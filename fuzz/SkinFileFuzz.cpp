// A skin's "skin.cfg", read as the main dialog reads it when it starts, from a skin folder without
// pictures. The text alignments the launcher indexes by must stay within their three choices.

#include <cstdio>
#include <cstdlib>

#include "core/skin/SkinResources.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

bool alignment(int32_t value) { return value >= 0 && value < k6200::skinAlignmentCount; }

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    testing_support::writeBytes(folder / "skin.cfg", { input.begin(), input.end() });

    k6200::SkinResources skin;
    skin.load(platform::widePath(folder.path()), {});
    if (!alignment(skin.iconTextVerticalAlignment) || !alignment(skin.iconTextHorizontalAlignment)) {
        std::fprintf(stderr, "a skin's text alignment is out of range\n");
        std::abort();
    }
}

const fuzz::Registration registration("SkinFile", run);

} // namespace
