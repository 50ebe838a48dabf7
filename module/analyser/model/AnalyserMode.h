#pragma once

#include <string>

class LocalizedText;

namespace k6200 {

// What sets the four modules of the analyser page apart: analyser, route, run-up (with continuous
// saving) and octave analysis.
struct AnalyserMode {
    int moduleId = 1;
    bool analyser = false;
    bool route = false;
    bool runup = false;
    bool octave = false;
    // The module's folder, the same name in the data folder and on the data disc.
    const wchar_t* folderName = nullptr;
    const LocalizedText* listTitle = nullptr;
    const LocalizedText* itemWord = nullptr;
    // The module's name, also the base of the numbered names of new projects.
    const LocalizedText* moduleTitle = nullptr;

    // Module ids 1, 2, 3 and 9; any other id gives the analyser.
    static AnalyserMode forModule(int moduleId);

    bool continuousSaving() const { return runup; }
    // The trend graphs count time from the start: the run-up while its trend axis setting is 0.
    bool relativeTrendTime(int trendAxis) const { return runup && trendAxis == 0; }
    // Route, analyser and octave ask to save unsaved results before they drop them.
    bool asksToSave() const { return !runup; }
    // The word of a tree level (node kind 0 to 3) in lists and menus; null for any other level.
    const LocalizedText* levelWord(int level) const;
    // The prompt of the name dialog of a new item of that level; null for any other level.
    const LocalizedText* levelPrompt(int level) const;
    // The local module folder: the data folder joined with the module's folder name.
    std::wstring localFolder(const std::wstring& dataFolder) const;
};

} // namespace k6200
