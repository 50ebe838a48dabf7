#pragma once

#include <QPointer>

#include <cstdint>
#include <string>

class CSelectDialog;
class Screen;

// The signal-source and profiles lists that the global menu opens over every page. They show in
// the page's second-level list; the page's key routing hands a list these opened back to them.
class SourceLists {
public:
    void openSignalSource(Screen& page);
    void openProfiles(Screen& page);

    // Whether the list is one these opened and still show.
    bool owns(const CSelectDialog* list) const;
    // Enter, Right or Esc on the open list.
    void onSelect(Screen& page, int action, int32_t id, const std::wstring& text);
    // Right on the signal-source list: the properties of the selected record.
    void onRight();
    // F3 on the profiles list: deletes the selected stored profile.
    void onF3(Screen& page);
    // F3 applies to a stored profile only.
    bool f3Enabled() const;

private:
    void fillProfiles();
    // Asks a name and saves the settings as that profile; the name, empty when none was made.
    std::wstring askNewProfile();
    // After a question; true when the profile's file is gone.
    bool deleteProfile(Screen& page, const std::wstring& name);

    QPointer<CSelectDialog> list_;
};
