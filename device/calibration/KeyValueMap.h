#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The text form of the values of the key/value store. Readers leave the variable as it was when
// the text does not hold a value of the type; nothing is reported.
namespace keyValueText {

std::wstring fromInt(int32_t value);
std::wstring fromUnsigned(uint32_t value);
void byteToText(uint8_t value, std::wstring& text);
std::wstring fromBool(bool value);
// Six significant digits, fixed or exponent form as printf's %g chooses.
std::wstring fromDouble(double value);

// Up to the first NUL, after leading white space: an optional sign and decimal digits, up to the
// first character that is not one; the rest is ignored.
bool toInt(std::wstring_view text, int32_t& value);
// As toInt; a minus sign negates modulo 2^32; more than 4294967295 fails.
bool toUnsigned(std::wstring_view text, uint32_t& value);
// The unsigned reading's low 8 bits.
void textToByte(std::wstring_view text, uint8_t& value);
// "1" or "0" only.
bool toBool(std::wstring_view text, bool& value);
// Decimal or exponent notation after leading white space.
bool toDouble(std::wstring_view text, double& value);
void copyStoredText(std::wstring_view text, std::wstring& value);

} // namespace keyValueText

// Key to value texts, both wide and compared exactly.
class KeyValueMap {
public:
    // Each line gives a key and its value, split at the separator with empty pieces skipped; the
    // value is all that follows its key's separators, so a value holding the separator stays
    // whole. A later line with the same key wins.
    static KeyValueMap fromLines(const std::vector<std::wstring>& lines, std::wstring_view separator);

    void set(std::wstring key, std::wstring value) { values_[std::move(key)] = std::move(value); }
    const std::wstring* find(const std::wstring& key) const;
    size_t size() const { return values_.size(); }

    // Present keys whose value parses as the type change the field; others leave it.
    void readText(const std::wstring& key, std::wstring& field) const;
    void readNarrowText(const std::wstring& key, std::string& field) const;
    void readInt(const std::wstring& key, int32_t& field) const;
    void readUnsigned(const std::wstring& key, uint32_t& field) const;
    void readByte(const std::wstring& key, uint8_t& field) const;
    void readBool(const std::wstring& key, bool& field) const;
    void readDouble(const std::wstring& key, double& field) const;

private:
    std::map<std::wstring, std::wstring> values_;
};

// One line of key, separator and value text.
void writeSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, std::wstring_view value);
void writeSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, int32_t value);
void writeSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, uint32_t value);
void writeSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, uint8_t value);
void writeSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, bool value);
void writeSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, double value);
// An 8-bit text in the system code page.
void writeNarrowSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, const std::string& value);
