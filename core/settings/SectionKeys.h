#pragma once

// Key tables of settings sections: each key names the member of the record it holds and how it is
// stored, so that one list both reads and writes a section. A read takes each key's fallback from
// the record passed as fallbacks: the live record itself where a missing key keeps the value, the
// defaults where it resets it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/settings/IniStream.h"
#include "core/settings/IniValue.h"

// Ini: the typed values of IniValue.h. Stream: the stream family of IniStream.h, whose unreadable
// values give the fallback.
enum class KeyFormat { Ini, Stream };

template <class S>
struct SectionKey {
    // limit > 0 makes an index: a value outside 0 .. limit-1 reads as 0.
    template <class T>
    struct Field {
        T S::*member;
        int32_t limit = 0;
    };
    using Member = std::variant<Field<int32_t>, Field<uint32_t>, Field<uint8_t>, Field<bool>, Field<float>,
        Field<double>>;

    const wchar_t* key;
    Member member;
    KeyFormat format = KeyFormat::Ini;
};

template <class S, class T>
SectionKey<S> iniKey(const wchar_t* key, T S::*member, int32_t limit = 0)
{
    return { key, typename SectionKey<S>::template Field<T> { member, limit }, KeyFormat::Ini };
}

template <class S, class T>
SectionKey<S> streamKey(const wchar_t* key, T S::*member)
{
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, uint8_t> || std::is_same_v<T, double>
            || std::is_same_v<T, bool>,
        "the stream family stores ints, bytes, doubles and flags");
    return { key, typename SectionKey<S>::template Field<T> { member, 0 }, KeyFormat::Stream };
}

namespace section_keys {

template <class T>
T readValue(const IniLocation& at, std::wstring_view key, KeyFormat format, T fallback, int32_t limit)
{
    if (format == KeyFormat::Stream) {
        if constexpr (std::is_same_v<T, int32_t>) {
            return iniGetInt(at, key, fallback);
        } else if constexpr (std::is_same_v<T, uint8_t>) {
            return iniGetByte(at, key, fallback);
        } else if constexpr (std::is_same_v<T, double>) {
            return iniGetDouble(at, key, fallback);
        } else if constexpr (std::is_same_v<T, bool>) {
            return iniGetFlag(at, key, fallback);
        }
    }
    if constexpr (std::is_same_v<T, bool>) {
        return readIniBool(at.section, key, fallback, at.file);
    } else if constexpr (std::is_same_v<T, float>) {
        return readIniFloat(at.section, key, fallback, at.file);
    } else if constexpr (std::is_same_v<T, double>) {
        return readIniDouble(at.section, key, fallback, at.file);
    } else {
        const auto stored = static_cast<int32_t>(fallback);
        return static_cast<T>(limit > 0 ? readIniIndex(at.section, key, stored, at.file, limit)
                                        : readIniInt(at.section, key, stored, at.file));
    }
}

template <class T>
void writeValue(const IniLocation& at, std::wstring_view key, KeyFormat format, T value)
{
    if (format == KeyFormat::Stream) {
        if constexpr (std::is_same_v<T, int32_t>) {
            iniSetInt(at, key, value);
            return;
        } else if constexpr (std::is_same_v<T, uint8_t>) {
            iniSetByte(at, key, value);
            return;
        } else if constexpr (std::is_same_v<T, double>) {
            iniSetDouble(at, key, value);
            return;
        } else if constexpr (std::is_same_v<T, bool>) {
            iniSetFlag(at, key, value);
            return;
        }
    }
    if constexpr (std::is_same_v<T, bool>) {
        writeIniBool(at.section, key, value, at.file);
    } else if constexpr (std::is_same_v<T, float>) {
        writeIniFloat(at.section, key, value, at.file);
    } else if constexpr (std::is_same_v<T, double>) {
        writeIniDouble(at.section, key, value, at.file);
    } else {
        writeIniInt(at.section, key, static_cast<int32_t>(value), at.file);
    }
}

} // namespace section_keys

template <class S>
void readSectionKeys(std::wstring_view section, std::span<const SectionKey<S>> keys, S& values, const S& fallbacks,
    const std::filesystem::path& file)
{
    const IniLocation at { file, std::wstring(section) };
    for (const SectionKey<S>& entry : keys) {
        std::visit(
            [&](const auto& field) {
                values.*field.member
                    = section_keys::readValue(at, entry.key, entry.format, fallbacks.*field.member, field.limit);
            },
            entry.member);
    }
}

// Writes nothing for an unbound store (an empty file name).
template <class S>
void writeSectionKeys(
    std::wstring_view section, std::span<const SectionKey<S>> keys, const S& values, const std::filesystem::path& file)
{
    if (file.empty()) {
        return;
    }
    const IniLocation at { file, std::wstring(section) };
    for (const SectionKey<S>& entry : keys) {
        std::visit([&](const auto& field) { section_keys::writeValue(at, entry.key, entry.format, values.*field.member); },
            entry.member);
    }
}
