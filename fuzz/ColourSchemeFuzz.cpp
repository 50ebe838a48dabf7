// A user's colour scheme "<name>.col", chosen as the settings choose it: read over the colours
// in use. The scheme read, written to a file of its own and read over the other built-in scheme,
// must come back whole.

#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "testing/TempDir.h"
#include "ui/model/ColourScheme.h"

namespace {

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    testing_support::writeBytes(folder / "mine.col", { input.begin(), input.end() });

    const SchemeChoice choice = chooseColourScheme(2, L"mine", folder.path(), ColourScheme::dark());
    if (choice.schemeFallback) {
        std::fprintf(stderr, "a colour file that is there was not read\n");
        std::abort();
    }
    const auto copy = folder / "copy.col";
    if (!choice.scheme.writeColorFile(copy)) {
        return;
    }
    ColourScheme again = ColourScheme::light();
    again.readColorFile(copy);
    if (again.graph != choice.scheme.graph || again.wex != choice.scheme.wex) {
        std::fprintf(stderr, "a colour scheme does not read back\n");
        std::abort();
    }
}

const fuzz::Registration registration("ColourScheme", run);

} // namespace
