#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

class LanguageSection;

// Keeps the text sections in registration order and replaces their texts from a language file.
// The process has one manager (instance()); its operations are serialised, so a load never
// interleaves with another load or a reset. Texts are read without a lock, so loads belong to the
// user-interface thread (start-up and a change of the language setting).
class Localization {
public:
    static Localization& instance();

    // Ignores a section without a name or with the name of one already registered.
    void addSection(LanguageSection& section);
    // Registers the application's sections in the order in which language files list them.
    void registerSections();
    void resetToDefaults();
    // Resets every text to English, applies the file at path, then sets the language code page and
    // the process locale from the "Localization" texts. A file that cannot be read changes nothing
    // but the texts. Nothing is reported.
    void load(const std::filesystem::path& path);

private:
    size_t findSection(std::wstring_view name) const;
    void applyLocale();

    std::recursive_mutex lock_;
    std::vector<LanguageSection*> sections_;
};
