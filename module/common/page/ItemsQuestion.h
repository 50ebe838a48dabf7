#pragma once

#include <cstddef>
#include <string>

class LocalizedText;

// Asks before an operation on list items: "<verb> <name>?" for one item, the count question with
// its number for several. True for Yes.
bool askAboutItems(const LocalizedText& verb, const LocalizedText& countQuestion, size_t count, const std::wstring& name);
