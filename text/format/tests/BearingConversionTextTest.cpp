/*
 * Checks the message a user gets after a bearing database conversion. Each case builds a report by
 * hand and compares the complete text, so line breaks, error numbers and the order of the lines
 * count as part of the result.
 */
#include "text/format/BearingDatabaseErrorText.h"

#include <gtest/gtest.h>

#include "core/bearing/BearingConversion.h"
#include "core/bearing/BearingDatabaseError.h"

TEST(BearingConversionText, TellsHowEachStageWent)
{
    using Stage = BearingConversion::Stage;
    struct Case {
        BearingConversion report;
        std::wstring_view text;
    };
    for (const Case& c : std::initializer_list<Case>{
             { { Stage::Converted, 0, 2, {} }, L"Conversion succesful (2 items)\n" },
             { { Stage::Converted, 0, 0, {} }, L"Conversion succesful (0 items)\n" },
             // The broken line as the file holds it, numbered after the lines read.
             { { Stage::Reading, BearingDatabaseError::DamagedFile, 1, L"2;\"6205\";9;7,94;39.04;0;0;0;0;0" },
                 L"Could not read database\n"
                 L"Bearing database error (6): Damaged bearing database file\n"
                 L"Broken line 2: 2;\"6205\";9;7,94;39.04;0;0;0;0;0\n" },
             { { Stage::Reading, BearingDatabaseError::NotFound, 0, {} },
                 L"Could not read database\n"
                 L"Bearing database error (1): Bearing database could not be found\n" },
             { { Stage::Writing, BearingDatabaseError::NotFound, 1, {} },
                 L"Could not write database\n"
                 L"Bearing database error (1): Bearing database could not be found\n" },
         }) {
        EXPECT_EQ(bearingConversionText(c.report), c.text);
    }
}
