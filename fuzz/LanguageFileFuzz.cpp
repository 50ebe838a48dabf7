// A language file read into a draft of the application's texts, as a language change reads it
// before publishing. The draft is not published: every published set stays to the end of the
// process, so a run of a million loads would only measure memory (and make the leak check scan a
// growing heap after every input).

#include "fuzz/FuzzTarget.h"
#include "testing/TempDir.h"
#include "text/lang/Localization.h"
#include "text/lang/TextSet.h"

namespace {

void run(fuzz::Input input)
{
    // Registering again changes nothing.
    Localization::instance().registerSections();
    testing_support::TempDir folder;
    const auto file = folder / "English.lng";
    testing_support::writeBytes(file, { input.begin(), input.end() });
    Localization::instance().read(file, *TextSet::draftFromCurrent());
}

const fuzz::Registration registration("LanguageFile", run);

} // namespace
