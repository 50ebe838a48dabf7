#include "ui/pictures/EmfImage.h"

#include <string>

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/RegularFile.h"

QByteArray readPictureFile(const std::filesystem::path& fileName)
{
    std::string bytes;
    if (platform::readRegularFile(fileName, maxPictureFileBytes, bytes) != 0) {
        return {};
    }
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

EmfImage::EmfImage() = default;
EmfImage::~EmfImage() = default;

bool EmfImage::load(const std::filesystem::path& fileName)
{
    release();
    auto renderer = std::make_unique<QSvgRenderer>(readPictureFile(fileName));
    if (!renderer->isValid()) {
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
    images_[index < images_.size() ? index : 0]->play(painter, rect);
}

void EmfImageList::clear()
{
    images_.clear();
}
