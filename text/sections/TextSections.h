#pragma once

#include <array>
#include <cstddef>

class LanguageSection;

inline constexpr std::size_t ApplicationTextSectionCount = 63;

// The application's text sections in registration order, the order of a language file.
const std::array<LanguageSection*, ApplicationTextSectionCount>& applicationTextSections();
