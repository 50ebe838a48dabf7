// The user's ready-made notices ("user_notices.txt" in the data folder): read as lines and as the
// text the notices editor shows, that text kept again and read once more. A stray carriage return
// at a line's end and characters that are no Unicode (unpaired surrogates) are not kept as they
// were, so the lines are not compared.

#include "core/paths/PathTable.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"
#include "ui/model/UserNotices.h"

namespace {

void run(fuzz::Input input)
{
    testing_support::TempDir root;
    k6200::PathTable::build(platform::widePath(root / "data"), platform::widePath(root / "Bin/Orv"));
    const k6200::PathTable& paths = k6200::PathTable::current();
    std::filesystem::create_directories(platform::fsPath(paths.userNoticesFile).parent_path());
    testing_support::writeBytes(platform::fsPath(paths.userNoticesFile), { input.begin(), input.end() });

    usernotices::read(paths);
    if (usernotices::writeText(paths, usernotices::readText(paths))) {
        usernotices::read(paths);
    }
}

const fuzz::Registration registration("UserNotices", run);

} // namespace
