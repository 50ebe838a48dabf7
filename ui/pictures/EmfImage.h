#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QByteArray;
class QPainter;
class QRect;
class QSvgRenderer;

// The pictures are drawings of some kB; a larger file is not read.
inline constexpr size_t maxPictureFileBytes = 8 * 1024 * 1024;

// The bytes of a picture file, read only from a regular file of at most maxPictureFileBytes (Qt,
// given the name, would wait on a named pipe and read a device without end); empty otherwise, with
// why in why when given.
QByteArray readPictureFile(const std::filesystem::path& fileName, std::string* why = nullptr);

// A vector picture (an SVG file) played stretched into a rectangle.
class EmfImage {
public:
    EmfImage();
    ~EmfImage();
    EmfImage(const EmfImage&) = delete;
    EmfImage& operator=(const EmfImage&) = delete;

    // Why a file does not load goes to why when given.
    bool load(const std::filesystem::path& fileName, std::string* why = nullptr);
    // False when nothing is loaded.
    bool play(QPainter& painter, const QRect& rect) const;
    void release();
    bool isLoaded() const;

private:
    std::unique_ptr<QSvgRenderer> renderer_;
};

// Vector pictures in the order they were added; a file that does not load is left out.
class EmfImageList {
public:
    void add(const std::filesystem::path& fileName);
    // The picture at the index, or the first one for an index beyond the list.
    void play(QPainter& painter, const QRect& rect, size_t index) const;
    void clear();
    size_t size() const { return images_.size(); }

private:
    std::vector<std::unique_ptr<EmfImage>> images_;
};
