/*
 * Looks up the text for an error code, treating one outside the text list, negative included, as
 * Unknown.
 */
#include "core/bearing/BearingDatabaseError.h"

#include "text/sections/BearingDatabaseErrorTexts.h"

std::wstring bearingDatabaseErrorText(int32_t code)
{
    if (code < 0 || static_cast<size_t>(code) >= BearingDatabaseErrorTexts.texts.size()) {
        code = BearingDatabaseError::Unknown;
    }
    return BearingDatabaseErrorTexts.texts[static_cast<size_t>(code)];
}
