/*
 * Turns bearing database error codes, and the outcome of a database conversion, into text for the
 * user. The conversion's stage picks the wording, and a failure in reading, writing or loading
 * carries the same error line, whose message is looked up by code in the language section.
 */
#include "text/format/BearingDatabaseErrorText.h"

#include "core/bearing/BearingConversion.h"
#include "core/bearing/BearingDatabaseError.h"
#include "core/util/Printf.h"
#include "text/sections/BearingDatabaseErrorTexts.h"

namespace {

std::wstring errorLine(int32_t code)
{
    return printfText(std::wstring_view(L"Bearing database error (%d): %s\n"), code, bearingDatabaseErrorText(code));
}

} // namespace

std::wstring bearingDatabaseErrorText(int32_t code)
{
    // The code is used directly as an index, so one outside the table has to be replaced before
    // the lookup; Unknown must itself have an entry.
    if (code < 0 || static_cast<size_t>(code) >= BearingDatabaseErrorTexts.texts.size()) {
        code = BearingDatabaseError::Unknown;
    }
    return BearingDatabaseErrorTexts.texts[static_cast<size_t>(code)];
}

std::wstring bearingConversionText(const BearingConversion& conversion)
{
    using Stage = BearingConversion::Stage;
    switch (conversion.stage) {
    case Stage::Converted:
        break;
    case Stage::Reading: {
        std::wstring report = L"Could not read database\n" + errorLine(conversion.error);
        if (conversion.error == BearingDatabaseError::DamagedFile) {
            report += printfText(std::wstring_view(L"Broken line %d: %s\n"), conversion.count + 1, conversion.line);
        }
        return report;
    }
    case Stage::Writing:
        return L"Could not write database\n" + errorLine(conversion.error);
    case Stage::Loading:
        return errorLine(conversion.error);
    }
    return printfText(std::wstring_view(L"Conversion succesful (%d items)\n"), conversion.count);
}
