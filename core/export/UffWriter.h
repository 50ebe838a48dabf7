#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/stream/StreamFile.h"

// Writes the fixed-column text lines of a Universal File Format file. Each line is built field by
// field into 80 blank columns; what would pass column 80 is cut there. A line is written as far as
// its fields reach, with "\r\n". After the first failure of the file nothing more is written.
class UffWriter {
public:
    static constexpr int lineWidth = 80;

    // Creates (or truncates) the file; false, with the stream's code in error(), when it cannot.
    bool create(const std::filesystem::path& path);
    void close();
    int32_t error() const { return file_.error(); }

    // "%*d", cut to width characters when the number is longer.
    void addInt(int32_t value, int width);
    // "%13.5E".
    void addReal(double value);
    // The text's first width characters, left-aligned in width columns.
    void addText(std::string_view text, int width);
    void addBlank();
    void endLine();

private:
    void add(std::string_view field, int width);

    k6200::StreamFile file_;
    char line_[lineWidth + 2];
    int used_ = 0;
    bool lineStarted_ = false;
};
