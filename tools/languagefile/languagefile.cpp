// Writes the English language file: every text of every section with its default, in the order a
// language file is read, so the program folder's language folder names the language the program
// speaks and a translator has every key to start from.
//   languagefile <file>

#include <cstdio>

#include "text/lang/Localization.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: languagefile <file>\n", stderr);
        return 2;
    }
    Localization& localization = Localization::instance();
    localization.registerSections();
    if (!localization.writeEnglishFile(argv[1])) {
        std::fprintf(stderr, "%s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
