/*
 * Checks the MeasDlg section's contents and English defaults, and that it is read correctly
 * between other sections of a language file.
 */
#include "text/lang/tests/LanguageTestSupport.h"
#include "text/sections/MeasDlgTexts.h"

#include <gtest/gtest.h>

using MeasDlgTextsTest = text_testing::ApplicationTextsTest;

TEST_F(MeasDlgTextsTest, SectionHoldsEveryTextWithItsEnglishDefault)
{
    EXPECT_EQ(MeasDlgTexts.name(), L"MeasDlg");
    // An assertion rather than an expectation, because front() and back() below are undefined on
    // an empty container. Adding or removing a text means updating the 95.
    ASSERT_EQ(MeasDlgTexts.entries().size(), 95u);
    EXPECT_EQ(MeasDlgTexts.entries().front().key, L"EditMeasurement");
    EXPECT_EQ(MeasDlgTexts.entries().back().key, L"USER");

    EXPECT_EQ(MeasDlgTexts.DataTypeAps, L"1x amp+phase");
    EXPECT_EQ(MeasDlgTexts.Detect, L"Detect Type");
    EXPECT_EQ(MeasDlgTexts.Fmax, L"Band fmax[%s]");
    EXPECT_EQ(MeasDlgTexts.DemodFmin, L"DEMOD fmin[%s]");
    EXPECT_EQ(MeasDlgTexts.Triggers, L"Number of Triggers");
    EXPECT_EQ(MeasDlgTexts.EqLevelTime, L"Time[s]");
    EXPECT_EQ(MeasDlgTexts.OctFrequencyWeightingNone, L"none");
}

TEST_F(MeasDlgTextsTest, ReadFromTheLanguageFileAfterTheMessages)
{
    // Samples is left out of the file on purpose, so the last check shows that a missing key falls
    // back to English.
    load(L"[Messages]\nError=Chyba\n\n[MeasDlg]\nLines=Čáry\nUSER=uživatel\n\n[Common]\nYes=ano\n");
    EXPECT_EQ(MeasDlgTexts.Lines, L"Čáry");
    EXPECT_EQ(MeasDlgTexts.USER, L"uživatel");
    EXPECT_EQ(MeasDlgTexts.Samples, L"Samples");
}
