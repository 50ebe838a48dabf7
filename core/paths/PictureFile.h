#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace k6200 {

// Where a picture that is looked up by its base name lies: a bitmap is preferred to a vector
// drawing, which is an SVG file here.
struct PictureFile {
    enum Kind : int32_t { Bitmap = 0, Metafile = 1 };

    Kind kind = Bitmap;
    // Empty when no picture was found.
    std::wstring path;

    // Tries folder/base + ".bmp", then folder/base + ".svg"; false when neither exists. Whatever
    // stands at the name counts, and its load says why it is no picture, except a link that leads
    // nowhere or round in a loop: the log says so here, and the lookup goes on as if it were absent.
    bool find(std::wstring_view folder, std::wstring_view baseName);
};

} // namespace k6200
