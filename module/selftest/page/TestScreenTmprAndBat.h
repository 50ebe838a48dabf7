#pragma once

// The board temperatures and the battery voltage as the unit reports them, until the user stops.

#include "module/selftest/page/TestScreenStat.h"

class TestScreenTmprAndBat : public TestScreenStat {
public:
    using TestScreenStat::TestScreenStat;

    std::wstring title() const override;
    void updateSoftKeys() override;

protected:
    void drawValues() override;
};
