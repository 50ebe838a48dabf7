#pragma once

#include <string>

// A value as a display shows it: the value, the factor it is shown with, its unit text, and the
// flags that mark it while its sensor reports an error or its input is overloaded.
struct DisplayValue {
    double value = 0.0;
    double factor = 1.0;
    std::wstring unit = L"-";
    bool sensorError = false;
    bool overload = false;

    void reset() { *this = DisplayValue {}; }
};
