// A record of the older single-file layout, converted into a record folder.

#include "core/convert/RecConverter.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

void run(fuzz::Input input)
{
    testing_support::TempDir root;
    testing_support::writeBytes(root / "rec", { input.begin(), input.end() });
    k6200::RecConverter(platform::widePath(root.path()), L"rec", nullptr).run();
}

const fuzz::Registration registration("OldRecord", run);

} // namespace
