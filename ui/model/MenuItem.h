#pragma once

#include <cstdint>
#include <string>

// One row of a popup menu: what it says, what choosing it does (its id), and whether it can be chosen.
struct MenuItem {
    std::wstring label;
    int32_t id = 0;
    bool selectable = true;
};
