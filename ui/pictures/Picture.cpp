#include "ui/pictures/Picture.h"

#include <QRect>

#include "core/log/Log.h"
#include "platform/FsPath.h"

bool Picture::load(const k6200::PictureFile& file)
{
    clear();
    if (file.path.empty()) {
        return false;
    }
    const std::filesystem::path path = platform::fsPath(file.path);
    const bool loaded = file.kind == k6200::PictureFile::Bitmap ? bitmap_.loadBmp(path)
        : file.kind == k6200::PictureFile::Metafile                 ? drawing_.load(path)
                                                                    : false;
    if (!loaded) {
        Log::instance().print(0, L"Error loading picture %s", file.path);
    }
    return loaded;
}

void Picture::clear()
{
    bitmap_.release();
    drawing_.release();
}

bool Picture::isEmpty() const
{
    return bitmap_.isEmpty() && !drawing_.isLoaded();
}

void Picture::draw(QPainter& painter, const QRect& rect, uint32_t transparent) const
{
    if (!bitmap_.isEmpty()) {
        bitmap_.drawTransparent(painter, rect, transparent);
    } else {
        drawing_.play(painter, rect);
    }
}
