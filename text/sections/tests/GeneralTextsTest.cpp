/*
 * Checks the general sections against small language texts passed to load(). The cases cover array
 * sections, captions with line breaks, the return to English defaults, and the match between
 * buffer errors and their texts. They work on the global section objects, so what one load() sets
 * stays visible until the next.
 */
#include "core/config/BufferErrorNames.h"
#include "text/lang/tests/LanguageTestSupport.h"
#include "text/sections/AlphabetTexts.h"
#include "text/sections/BearingDatabaseErrorTexts.h"
#include "text/sections/BufferErrorTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/InterfaceErrorTexts.h"
#include "text/sections/IsoSettingsDlgTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/PredefNotesTexts.h"

#include <gtest/gtest.h>

#include <string>

using GeneralTextsTest = text_testing::ApplicationTextsTest;

TEST_F(GeneralTextsTest, ArraySectionsHoldTheirTextsInKeyOrder)
{
    // One entry is translated in each of six sections. The checks then read that entry and an
    // untranslated one, which shows that a translation lands at the right index and leaves the
    // others in English.
    load(L"[Alphabet]\n2=2@äbc2@äbc\n\n"
         L"[InterfaceError]\nWrite=Chyba zápisu\n\n"
         L"[BufferError]\nE11=Neznámá chyba\n\n"
         L"[BearingDatabaseError]\nE1=Neznámá chyba databáze\n\n"
         L"[IsoSettingsDlg]\nGroup3=Čerpadla\n\n"
         L"[PredefNotes]\nN25=Olej teče z ložiska\n");

    EXPECT_EQ(AlphabetTexts.texts[2].str(), L"2@äbc2@äbc");
    EXPECT_EQ(AlphabetTexts.texts[3].str(), L"3@def3@def");
    EXPECT_EQ(InterfaceErrorTexts.texts[24].str(), L"Chyba zápisu");
    EXPECT_EQ(InterfaceErrorTexts.texts[25].str(), L"Reading error");
    // Keys here count from 1 and indexes from 0, so E11 is texts[10]. PredefNotes counts both from
    // 0, so N25 is texts[25].
    EXPECT_EQ(BufferErrorTexts.texts[10].str(), L"Neznámá chyba");
    EXPECT_EQ(BufferErrorTexts.texts[0].str(), L"No Error");
    EXPECT_EQ(BearingDatabaseErrorTexts.texts[0].str(), L"Neznámá chyba databáze");
    EXPECT_EQ(BearingDatabaseErrorTexts.texts[8].str(), L"Verification error (reading)");
    EXPECT_EQ(IsoSettingsDlgTexts.machineGroups[2].str(), L"Čerpadla");
    EXPECT_EQ(IsoSettingsDlgTexts.Group.str(), L"Group");
    EXPECT_EQ(PredefNotesTexts.texts[25].str(), L"Olej teče z ložiska");
    EXPECT_EQ(PredefNotesTexts.texts[0].str(), L"Machine is not running");
}

TEST_F(GeneralTextsTest, CaptionsSplitIntoLines)
{
    EXPECT_EQ(ButtonsTexts.PageUp.str(), L"Page\nUp");
    EXPECT_EQ(ButtonsTexts.AlwaysRunMeas.str(), L"Always\nRun\nMeas");

    // The doubled backslash puts the two characters \n into the file text, and loading must turn
    // them into a real line break.
    load(L"[Buttons]\nDeleteAll=Smazat\\nvše\n");
    EXPECT_EQ(ButtonsTexts.DeleteAll.str(), L"Smazat\nvše");
}

TEST_F(GeneralTextsTest, MessagesReturnToEnglishWhenALanguageLacksThem)
{
    load(L"[Messages]\nError=Chyba\nSaving=Ukládání...\n");
    // Proves that the translation took effect first. Without it, the loop below would also pass if
    // load() had changed nothing.
    ASSERT_EQ(MessagesTexts.Error, L"Chyba");

    // This text has no Messages section, so loading has to reset those entries instead of keeping
    // the earlier Czech ones.
    load(L"[Common]\nYes=ano\n");
    for (const LanguageSection::Entry& entry : MessagesTexts.entries()) {
        EXPECT_EQ(entry.member->str(), entry.defaultText);
    }
    EXPECT_EQ(MessagesTexts.Saving.str(), L"Saving...");
    EXPECT_EQ(CommonTexts.Yes.str(), L"ano");
}

TEST(BufferErrorTextsTest, EveryNamedBufferErrorHasItsText)
{
    // Compares counts only: adding an error code without a table row, or the reverse, fails here,
    // but the wording is not checked.
    EXPECT_EQ(static_cast<size_t>(bufferErrorCount), BufferErrorSection::Count);
}
