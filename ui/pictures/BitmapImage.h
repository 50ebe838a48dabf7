#pragma once

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

class QPainter;
class QWidget;

// One picture that can be drawn into and copied to windows: skin pictures, animation frames, the
// balancer's diagrams and screenshots. Worker threads may fill an image while the user-interface
// thread draws it, so every operation but saveBmp holds the image's lock. An empty image does
// nothing.
class BitmapImage {
public:
    BitmapImage() = default;
    BitmapImage(const BitmapImage&) = delete;
    BitmapImage& operator=(const BitmapImage&) = delete;

    void release();
    // A new picture of the size; its content is undefined until drawn.
    bool create(int width, int height);
    // 24-bit uncompressed bitmap files; a failed load leaves the image empty and says why in why
    // when given.
    bool loadBmp(const std::filesystem::path& path, std::string* why = nullptr);
    bool saveBmp(const std::filesystem::path& path) const;
    // Takes a copy of a picture made elsewhere.
    void assign(const QImage& image);

    QSize size() const;
    bool isEmpty() const;
    // 0x00BBGGRR; 0 outside the picture.
    uint32_t getPixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t colour);
    // Every pixel that is neither the kept nor the new colour gets the new colour.
    void recolour(uint32_t kept, uint32_t newColour);

    void drawTo(QPainter& painter, int x, int y) const;
    // Stretched, leaving out the pixels of the transparent colour.
    void drawTransparent(QPainter& painter, const QRect& rect, uint32_t transparent) const;

    // For drawing into the picture: hold the lock while the painter works on image().
    std::recursive_mutex& lock() const { return lock_; }
    QImage& image() { return image_; }

private:
    mutable std::recursive_mutex lock_;
    QImage image_;
};

// The first width x height pixels of a picture, saved as a bitmap file.
bool saveImageAreaBmp(const QImage& source, int width, int height, const std::filesystem::path& path);
// The client area of a window as it is drawn now.
bool saveWindowBmp(QWidget* window, const std::filesystem::path& path);
