/*
 * Builds each line in a fixed buffer and hands it to the file in one write. The public add methods
 * pass their formatted field to add, which moves used_ on; endLine writes the line and resets for
 * the next.
 */
#include "core/export/UffWriter.h"

#include "core/util/Printf.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int realWidth = 13;
}

bool UffWriter::create(const std::filesystem::path& path)
{
    used_ = 0;
    lineStarted_ = false;
    return file_.openCreate(path);
}

void UffWriter::close()
{
    file_.close();
}

void UffWriter::add(std::string_view field, int width)
{
    if (!lineStarted_) {
        std::memset(line_, ' ', lineWidth);
        lineStarted_ = true;
    }
    const int room = lineWidth - used_;
    const int columns = std::min(width, room);
    if (columns <= 0) {
        return;
    }
    const int copied = std::min(columns, static_cast<int>(field.size()));
    if (copied > 0) {
        std::memcpy(line_ + used_, field.data(), static_cast<size_t>(copied));
    }
    // Moves on by the columns, not the characters copied, so short text keeps blanks behind it:
    // "NONE" in 10 columns leaves six.
    used_ += columns;
}

void UffWriter::addInt(int32_t value, int width)
{
    add(printfText("%*d", width, value), width);
}

void UffWriter::addReal(double value)
{
    add(printfText("%*.*E", realWidth, 5, value), realWidth);
}

void UffWriter::addText(std::string_view text, int width)
{
    add(text, width);
}

void UffWriter::addBlank()
{
    add({}, 1);
}

void UffWriter::endLine()
{
    if (file_.error() == InterfaceError::NoError) {
        // used_ never passes lineWidth, so the two extra bytes of line_ hold the line end even
        // after a full line.
        line_[used_] = '\r';
        line_[used_ + 1] = '\n';
        file_.write(line_, static_cast<uint32_t>(used_ + 2));
    }
    used_ = 0;
    lineStarted_ = false;
}
