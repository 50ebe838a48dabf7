// A language file applied to the application's text sections. Afterwards the texts, the code page
// and the locale are as a fresh process has them, so the next input starts from the same state.

#include <clocale>

#include "fuzz/FuzzTarget.h"
#include "testing/TempDir.h"
#include "text/lang/Localization.h"
#include "text/sections/LocalizationTexts.h"

namespace {

void run(fuzz::Input input)
{
    // Registering again changes nothing.
    Localization::instance().registerSections();
    testing_support::TempDir folder;
    const auto file = folder / "English.lng";
    testing_support::writeBytes(file, { input.begin(), input.end() });
    Localization::instance().load(file);

    Localization::instance().resetToDefaults();
    LocalizationTexts.codePage = LocalizationSection::DefaultCodePage;
    std::setlocale(LC_ALL, "C");
}

const fuzz::Registration registration("LanguageFile", run);

} // namespace
