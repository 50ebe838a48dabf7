#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

class LanguageSection;
class LanguageFile;
class TextSet;

// Keeps the text sections in registration order and replaces their texts from a language file.
// The process has one manager (instance()); its operations are serialised. A load builds the whole
// new language beside the one in force and publishes it at once, so threads may read texts while
// the user-interface thread changes the language.
class Localization {
public:
    static Localization& instance();

    // Ignores a section without a name or with the name of one already registered.
    void addSection(LanguageSection& section);
    // Registers the application's sections in the order in which language files list them.
    void registerSections();
    const std::vector<LanguageSection*>& sections() const { return sections_; }

    void resetToDefaults();
    // Resets every text to English, applies the file at path, then sets the language code page and
    // the process locale from the "Localization" texts. A file that cannot be read changes nothing
    // but the texts. Nothing is reported; a translation that does not fit its text's use is logged.
    void load(const std::filesystem::path& path);
    // The reading half of load: resets every text of the draft to English and applies the file at
    // path to it. False when the file cannot be read.
    bool read(const std::filesystem::path& path, TextSet& draft);

    // Writes every registered text in English, section by section in registration order, as a
    // language file that translators start from. False when the file cannot be written.
    bool writeEnglishFile(const std::filesystem::path& path) const;

private:
    size_t findSection(std::wstring_view name) const;
    void readFile(LanguageFile& file, TextSet& draft);
    void applyLocale();

    mutable std::recursive_mutex lock_;
    std::vector<LanguageSection*> sections_;
};
