#pragma once

// The keys of the "globals" section with the member each one holds, in the order they are written.

#include <cstdint>
#include <span>
#include <variant>

#include "core/settings/GlobalSettings.h"

struct GlobalKey {
    struct Index {
        int32_t GlobalSettings::*member;
        int32_t limit;
    };
    struct Colour {
        uint32_t GlobalSettings::*member;
    };
    using Member = std::variant<int32_t GlobalSettings::*, Index, Colour, double GlobalSettings::*,
        bool GlobalSettings::*, std::wstring GlobalSettings::*>;

    const wchar_t* key;
    Member member;
    bool written = true;
};

// From "modul offset" to "pascal ref", and from "minimal coherence" to "rec play start".
std::span<const GlobalKey> globalKeys();
std::span<const GlobalKey> globalKeys2();
