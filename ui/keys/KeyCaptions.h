#pragma once

#include <QFont>
#include <QSize>

#include <string>
#include <vector>

// The captions the language file gives the soft keys, and the one size they share on a screen, so
// a key keeps its caption's size from page to page and beside any other caption.
namespace keycaptions {

// Every caption of the loaded language that a key shows: the Buttons section and the key texts of
// other sections.
std::vector<std::wstring> fromLanguage();

// The largest pixel size, from the font's own down to smallest, at which every caption fits every
// band; smallest when none does.
int commonPixelSize(const QFont& font, const std::vector<std::wstring>& captions, const std::vector<QSize>& bands, int smallest);

} // namespace keycaptions
