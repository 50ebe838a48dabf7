#pragma once

#include <filesystem>

// The drawing objects of the graphs' surfaces (level meters, zone discs, a pie chart, a text table,
// an arc arrow) in the colour scheme in use, on a picture of the page's size. Apart from the
// screens because Qt's application header declares the X display type, whose name the status
// icons' base class shares.
void saveDrawingSheet(const std::filesystem::path& file);
