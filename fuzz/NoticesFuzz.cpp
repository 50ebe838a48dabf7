// A notices file, in either form. Notices that read must survive being written and read again.

#include <cstdio>
#include <cstdlib>

#include "core/notices/NoticesReader.h"
#include "core/notices/NoticesWriter.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    testing_support::writeBytes(folder / "notices.txt", { input.begin(), input.end() });
    NoticeList list;
    NoticesReader reader;
    // Text the reader refuses is an accepted outcome; the error text is still built, so that its
    // code runs on such input too.
    if (!reader.read(platform::widePath(folder / "notices.txt"), list)) {
        reader.errorText();
        return;
    }
    const std::wstring copy = platform::widePath(folder / "copy.txt");
    NoticesWriter writer;
    NoticeList again;
    // The order matters: the copy must be written before a new reader opens it, and the lists are
    // compared only once that read succeeded. A failure at any of the three aborts.
    if (!writer.write(copy, list) || !NoticesReader().read(copy, again) || !again.equals(list)) {
        std::fprintf(stderr, "notices do not read back as they were written\n");
        std::abort();
    }
}

const fuzz::Registration registration("Notices", run);

} // namespace
