#pragma once

#include "core/util/CodePageText.h"
#include "platform/WideText.h"
#include "testing/TempDir.h"
#include "text/lang/Localization.h"
#include "text/sections/LocalizationTexts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <string_view>

namespace text_testing {

// Writes content as a UTF-16LE file, the way translators' editors save language files.
inline std::filesystem::path writeLanguageFile(const std::filesystem::path& file, std::wstring_view content)
{
    std::string bytes = platform::toUtf16le(content);
    testing_support::writeBytes(file, {bytes.begin(), bytes.end()});
    return file;
}

// Tests that load into the application's own sections; afterwards the texts, the code page and the
// locale are as a fresh process has them.
class ApplicationTextsTest : public ::testing::Test {
protected:
    void SetUp() override { Localization::instance().registerSections(); }

    void TearDown() override
    {
        Localization::instance().resetToDefaults();
        setLanguageCodePage(DefaultLanguageCodePage);
        std::setlocale(LC_ALL, "C");
    }

    void load(std::wstring_view content)
    {
        Localization::instance().load(writeLanguageFile(dir / ("lang" + std::to_string(++files) + ".txt"), content));
    }

    testing_support::TempDir dir;
    int files = 0;
};

} // namespace text_testing
