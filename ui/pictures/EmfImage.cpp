#include "ui/pictures/EmfImage.h"

#include <QPainter>
#include <QSvgRenderer>

#include "platform/FsPath.h"
#include "ui/resources/QtDrawing.h"

EmfImage::EmfImage() = default;
EmfImage::~EmfImage() = default;

bool EmfImage::load(const std::filesystem::path& fileName)
{
    release();
    auto renderer = std::make_unique<QSvgRenderer>(qText(platform::widePath(fileName)));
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
