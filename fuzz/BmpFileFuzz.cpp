// A bitmap file of the skin or a screenshot. A file that is accepted must hold all its pixels and
// read back the same after it is written again.

#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "testing/TempDir.h"
#include "ui/model/BmpFile.h"

namespace {

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    testing_support::writeBytes(folder / "in.bmp", { input.begin(), input.end() });
    BmpPixels pixels;
    if (!readBmp(folder / "in.bmp", pixels)) {
        return;
    }
    if (pixels.width <= 0 || pixels.height <= 0
        || pixels.bgr.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 3) {
        std::abort();
    }
    BmpPixels again;
    if (!writeBmp(folder / "out.bmp", pixels) || !readBmp(folder / "out.bmp", again) || again.width != pixels.width
        || again.height != pixels.height || again.bgr != pixels.bgr) {
        std::abort();
    }
}

const fuzz::Registration registration("BmpFile", run);

} // namespace
