#pragma once

#include <filesystem>
#include <memory>
#include <vector>

class QPainter;
class QRect;
class QSvgRenderer;

// A vector picture (an SVG file) played stretched into a rectangle.
class EmfImage {
public:
    EmfImage();
    ~EmfImage();
    EmfImage(const EmfImage&) = delete;
    EmfImage& operator=(const EmfImage&) = delete;

    bool load(const std::filesystem::path& fileName);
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
