#pragma once

#include "core/settings/GlobalSettings.h"
#include "text/lang/tests/LanguageTestSupport.h"

namespace text_testing {

// Value texts read the live settings and the language: each test starts from the factory settings
// and English, and leaves them so.
class ValueTextTest : public ApplicationTextsTest {
protected:
    void SetUp() override
    {
        ApplicationTextsTest::SetUp();
        GlobalSettings::live() = GlobalSettings::factory();
    }

    void TearDown() override
    {
        GlobalSettings::live() = saved_;
        ApplicationTextsTest::TearDown();
    }

    GlobalSettings& settings() { return GlobalSettings::live(); }

private:
    GlobalSettings saved_ = GlobalSettings::live();
};

} // namespace text_testing
