/*
 * Reads a picture file whole under a size limit, parses it as SVG and plays it stretched into a
 * rectangle. EmfImage holds a renderer only after a successful load, and that pointer is its whole
 * state.
 */
#include "ui/pictures/EmfImage.h"

#include <string>

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/RegularFile.h"

QByteArray readPictureFile(const std::filesystem::path& fileName, std::string* why)
{
    std::string bytes;
    if (const int error = platform::readRegularFile(fileName, maxPictureFileBytes, bytes); error != 0) {
        if (why != nullptr) {
            *why = platform::readFailureText(error, maxPictureFileBytes);
        }
        return {};
    }
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Defined here, where QSvgRenderer is complete, as the header only declares it and unique_ptr must
// be able to delete it.
EmfImage::EmfImage() = default;
EmfImage::~EmfImage() = default;

bool EmfImage::load(const std::filesystem::path& fileName, std::string* why)
{
    release();
    std::string unread;
    const QByteArray bytes = readPictureFile(fileName, &unread);
    auto renderer = std::make_unique<QSvgRenderer>(bytes);
    // A failed read gives empty bytes, which are no valid SVG, so both kinds of failure end here
    // and unread tells them apart.
    if (!renderer->isValid()) {
        if (why != nullptr) {
            *why = unread.empty() ? "not an SVG drawing" : unread;
        }
        return false;
    }
    renderer_ = std::move(renderer);
    return true;
}

bool EmfImage::play(QPainter& painter, const QRect& rect) const
{
    if (!renderer_) {
        return false;
    }
    renderer_->render(&painter, rect);
    return true;
}

void EmfImage::release()
{
    renderer_.reset();
}

bool EmfImage::isLoaded() const
{
    return renderer_ != nullptr;
}

void EmfImageList::add(const std::filesystem::path& fileName)
{
    auto image = std::make_unique<EmfImage>();
    if (image->load(fileName)) {
        images_.push_back(std::move(image));
    }
}

void EmfImageList::play(QPainter& painter, const QRect& rect, size_t index) const
{
    if (images_.empty()) {
        return;
    }
    // A file that add left out shifts the later ones: if the second of three fails, index 1 plays
    // the third file and index 2 falls back to the first.
    images_[index < images_.size() ? index : 0]->play(painter, rect);
}

void EmfImageList::clear()
{
    images_.clear();
}
