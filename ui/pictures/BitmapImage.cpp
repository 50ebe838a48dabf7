/*
 * Keeps one 32-bit picture behind a lock and converts it to and from bitmap files and the
 * program's own colour values. Pictures come in by creating, loading or assigning, and each way
 * stores the RGB32 format, which lets the pixel loops read a row as QRgb values. Colours at the
 * interface have red in the lowest byte, while QRgb has blue there, so they are converted on the
 * way in and out. The free functions save other images and windows through the same pixel
 * conversion.
 */
#include "ui/pictures/BitmapImage.h"

#include <QPainter>
#include <QWidget>

#include "ui/model/BmpFile.h"
#include "ui/model/ColourScheme.h"
#include "ui/resources/QtDrawing.h"

namespace {

// Swaps red and blue and drops the top byte: the QRgb value 0xFFFF8000 becomes 0x000080FF.
uint32_t colourOf(QRgb pixel)
{
    return rgbColour(static_cast<uint8_t>(qRed(pixel)), static_cast<uint8_t>(qGreen(pixel)),
        static_cast<uint8_t>(qBlue(pixel)));
}

QImage fromBmpPixels(const BmpPixels& pixels)
{
    QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
    // The source bytes are packed without row padding, so one pointer runs through all rows, while
    // the image's rows are fetched one by one.
    const uint8_t* p = pixels.bgr.data();
    for (int y = 0; y < pixels.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.width; ++x, p += 3) {
            line[x] = qRgb(p[2], p[1], p[0]);
        }
    }
    return image;
}

// Copies the top left area. The caller must keep width and height within the source, as rows and
// pixels are read without a check.
BmpPixels toBmpPixels(const QImage& source, int width, int height)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    BmpPixels pixels;
    pixels.width = width;
    pixels.height = height;
    // Widened before multiplying: 20000 x 40000 pixels need 2,400,000,000 bytes, more than a
    // 32-bit int holds.
    pixels.bgr.reserve(static_cast<size_t>(width) * 3 * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            pixels.bgr.push_back(static_cast<uint8_t>(qBlue(line[x])));
            pixels.bgr.push_back(static_cast<uint8_t>(qGreen(line[x])));
            pixels.bgr.push_back(static_cast<uint8_t>(qRed(line[x])));
        }
    }
    return pixels;
}

} // namespace

void BitmapImage::release()
{
    std::lock_guard guard(lock_);
    image_ = QImage();
}

bool BitmapImage::create(int width, int height)
{
    // The old picture goes first, so a refused size leaves the image empty. The lock is free for a
    // moment before the new picture is stored, and another thread may then find the image empty.
    release();
    if (width <= 0 || height <= 0) {
        return false;
    }
    std::lock_guard guard(lock_);
    image_ = QImage(width, height, QImage::Format_RGB32);
    return !image_.isNull();
}

bool BitmapImage::loadBmp(const std::filesystem::path& path, std::string* why)
{
    release();
    BmpPixels pixels;
    // The file is read before the lock is taken, so a slow disc does not hold up a thread that
    // wants to draw.
    if (!readBmp(path, pixels, why)) {
        return false;
    }
    std::lock_guard guard(lock_);
    image_ = fromBmpPixels(pixels);
    if (image_.isNull() && why != nullptr) {
        *why = "too large to hold in memory";
    }
    return !image_.isNull();
}

bool BitmapImage::saveBmp(const std::filesystem::path& path) const
{
    return !image_.isNull() && writeBmp(path, toBmpPixels(image_, image_.width(), image_.height()));
}

void BitmapImage::assign(const QImage& image)
{
    std::lock_guard guard(lock_);
    // Brings any format to RGB32, which the row access in recolour relies on.
    image_ = image.convertToFormat(QImage::Format_RGB32);
}

QSize BitmapImage::size() const
{
    std::lock_guard guard(lock_);
    return image_.size();
}

bool BitmapImage::isEmpty() const
{
    std::lock_guard guard(lock_);
    return image_.isNull();
}

uint32_t BitmapImage::getPixel(int x, int y) const
{
    std::lock_guard guard(lock_);
    // valid() is false for negative positions and for an empty image, so both give 0.
    return image_.valid(x, y) ? colourOf(image_.pixel(x, y)) : 0;
}

void BitmapImage::setPixel(int x, int y, uint32_t colour)
{
    std::lock_guard guard(lock_);
    if (image_.valid(x, y)) {
        image_.setPixel(x, y, toQColor(colour).rgb());
    }
}

void BitmapImage::recolour(uint32_t kept, uint32_t newColour)
{
    std::lock_guard guard(lock_);
    const QRgb replacement = toQColor(newColour).rgb();
    for (int y = 0; y < image_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < image_.width(); ++x) {
            // Compared as a converted colour, so the unused top byte of an RGB32 pixel cannot
            // spoil the match.
            const uint32_t c = colourOf(line[x]);
            if (c != kept && c != newColour) {
                line[x] = replacement;
            }
        }
    }
}

void BitmapImage::drawTo(QPainter& painter, int x, int y) const
{
    std::lock_guard guard(lock_);
    if (!image_.isNull()) {
        painter.drawImage(x, y, image_);
    }
}

void BitmapImage::drawTransparent(QPainter& painter, const QRect& rect, uint32_t transparent) const
{
    std::lock_guard guard(lock_);
    if (image_.isNull()) {
        return;
    }
    // Works on a copy with an alpha channel, which RGB32 lacks; the stored picture keeps its
    // transparent colour.
    QImage keyed = image_.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = toQColor(transparent).rgb();
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            // The key has full alpha, so the pixel's alpha bits are set before comparing. A match
            // becomes 0, which is fully transparent.
            if ((line[x] | 0xFF000000u) == key) {
                line[x] = 0;
            }
        }
    }
    // Stretching comes after the keying, because blended edge pixels would no longer equal the key
    // colour.
    painter.drawImage(rect, keyed);
}

bool saveImageAreaBmp(const QImage& source, int width, int height, const std::filesystem::path& path)
{
    // An area larger than the source is refused rather than cut, which keeps the row reads of
    // toBmpPixels in bounds. An empty source fails here too.
    if (width <= 0 || height <= 0 || width > source.width() || height > source.height()) {
        return false;
    }
    return writeBmp(path, toBmpPixels(source, width, height));
}

bool saveWindowBmp(QWidget* window, const std::filesystem::path& path)
{
    // The size is taken from the grabbed image and not from the window, because on a scaled
    // display the image has more pixels: at a ratio of 2, a window 800 wide gives 1600.
    const QImage image = window->grab().toImage();
    return saveImageAreaBmp(image, image.width(), image.height(), path);
}
