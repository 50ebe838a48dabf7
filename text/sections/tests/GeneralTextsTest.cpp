#include "text/lang/tests/LanguageTestSupport.h"
#include "text/sections/AlphabetTexts.h"
#include "text/sections/BearingDatabaseErrorTexts.h"
#include "text/sections/BufferErrorTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/DateFormatTexts.h"
#include "text/sections/DeviceMsgTexts.h"
#include "text/sections/DlgFindTexts.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/InterfaceErrorTexts.h"
#include "text/sections/LauncherTexts.h"
#include "text/sections/LocalizationTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/SignalSourceTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using GeneralTextsTest = text_testing::ApplicationTextsTest;

namespace {

struct SectionInfo {
    LanguageSection* section;
    const wchar_t* name;
    size_t textCount;
};

const std::vector<SectionInfo>& generalSections()
{
    static const std::vector<SectionInfo> sections{
        {&LocalizationTexts, L"Localization", 2},
        {&AlphabetTexts, L"Alphabet", 10},
        {&CommonTexts, L"Common", 24},
        {&SignalSourceTexts, L"SignalSource", 5},
        {&ModulsTexts, L"Moduls", 14},
        {&ButtonsTexts, L"Buttons", 47},
        {&DlgFindTexts, L"DlgFind", 1},
        {&LauncherTexts, L"Launcher", 2},
        {&MessagesTexts, L"Messages", 114},
        {&ErrorTexts, L"Error", 19},
        {&DeviceMsgTexts, L"DeviceMsg", 6},
        {&DateFormatTexts, L"DateFormat", 3},
        {&InterfaceErrorTexts, L"InterfaceError", 31},
        {&BufferErrorTexts, L"BufferError", 11},
        {&BearingDatabaseErrorTexts, L"BearingDatabaseError", 9},
    };
    return sections;
}

} // namespace

TEST_F(GeneralTextsTest, SectionsHaveTheirNamesAndEveryText)
{
    for (const SectionInfo& info : generalSections()) {
        EXPECT_EQ(info.section->name(), info.name);
        EXPECT_EQ(info.section->entries().size(), info.textCount) << platform::toUtf8(info.name);
    }
}

TEST_F(GeneralTextsTest, EverySectionIsReadFromTheLanguageFile)
{
    // The last key of every section, so that a section registered under a wrong name or not at all,
    // or a block cut short, shows.
    std::wstring file;
    for (const SectionInfo& info : generalSections()) {
        file += L"[" + std::wstring(info.name) + L"]\n" + std::wstring(info.section->entries().back().key) + L"=from " + info.name + L"\n\n";
    }
    load(file);

    for (const SectionInfo& info : generalSections()) {
        EXPECT_EQ(*info.section->entries().back().member, L"from " + std::wstring(info.name)) << platform::toUtf8(info.name);
    }
}

TEST_F(GeneralTextsTest, ArraySectionsHoldTheirTextsInKeyOrder)
{
    load(L"[Alphabet]\n2=2@äbc2@äbc\n\n"
         L"[InterfaceError]\nWrite=Chyba zápisu\n\n"
         L"[BufferError]\nE11=Neznámá chyba\n\n"
         L"[BearingDatabaseError]\nE1=Neznámá chyba databáze\n");

    EXPECT_EQ(AlphabetTexts.texts[2], L"2@äbc2@äbc");
    EXPECT_EQ(AlphabetTexts.texts[3], L"3@def3@def");
    EXPECT_EQ(InterfaceErrorTexts.texts[24], L"Chyba zápisu");
    EXPECT_EQ(InterfaceErrorTexts.texts[25], L"Reading error");
    EXPECT_EQ(BufferErrorTexts.texts[10], L"Neznámá chyba");
    EXPECT_EQ(BufferErrorTexts.texts[0], L"No Error");
    EXPECT_EQ(BearingDatabaseErrorTexts.texts[0], L"Neznámá chyba databáze");
    EXPECT_EQ(BearingDatabaseErrorTexts.texts[8], L"Verification error (reading)");
}

TEST_F(GeneralTextsTest, CaptionsSplitIntoLines)
{
    EXPECT_EQ(ButtonsTexts.PageUp, L"Page\nUp");
    EXPECT_EQ(ButtonsTexts.AlwaysRunMeas, L"Always\nRun\nMeas");

    load(L"[Buttons]\nDeleteAll=Smazat\\nvše\n");
    EXPECT_EQ(ButtonsTexts.DeleteAll, L"Smazat\nvše");
}

TEST_F(GeneralTextsTest, MessagesReturnToEnglishWhenALanguageLacksThem)
{
    load(L"[Messages]\nError=Chyba\nSaving=Ukládání...\n");
    ASSERT_EQ(MessagesTexts.Error, L"Chyba");

    load(L"[Common]\nYes=ano\n");
    for (const LanguageSection::Entry& entry : MessagesTexts.entries()) {
        EXPECT_EQ(*entry.member, entry.defaultText);
    }
    EXPECT_EQ(MessagesTexts.Saving, L"Saving...");
    EXPECT_EQ(CommonTexts.Yes, L"ano");
}
