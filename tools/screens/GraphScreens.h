#pragma once

#include <filesystem>
#include <functional>

class MyDialog;
class ScreenModul;
class SourceLists;

// Renders the graph container on a module page: one, two and four spectra in their states, the
// spectrum's other views, the properties dialog and, when recordRoot holds the sample record
// "Sample", the record preview strip over the graphs; the signal-source list over the graphs.
void saveGraphScreens(ScreenModul& page, SourceLists& lists, const std::function<void(const char*)>& save,
    const std::function<void(MyDialog&, const char*, std::function<void()>)>& saveDialog,
    const std::filesystem::path& recordRoot);
