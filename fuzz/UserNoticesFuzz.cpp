// The user's ready-made notices ("user_notices.txt" in the data folder): read as lines and as the
// text the notices editor shows, and that text kept again. What was kept reads back as the same lines.

#include <cstdio>
#include <cstdlib>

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

    const auto notices = usernotices::read(paths);
    const std::wstring text = usernotices::readText(paths);
    if (!usernotices::writeText(paths, text)) {
        return;
    }
    if (usernotices::read(paths) != notices) {
        std::fprintf(stderr, "user notices kept by the editor do not read back as they were\n");
        std::abort();
    }
}

const fuzz::Registration registration("UserNotices", run);

} // namespace
