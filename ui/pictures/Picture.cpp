/*
 * Loads a skin picture as a bitmap or a vector drawing, by the kind given with its path, and draws
 * the one it holds. Both are cleared before a load, so at most one is filled.
 */
#include "ui/pictures/Picture.h"

#include <QRect>

#include <string>

#include "core/log/Log.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"

bool Picture::load(const k6200::PictureFile& file)
{
    clear();
    if (file.path.empty()) {
        return false;
    }
    const std::filesystem::path path = platform::fsPath(file.path);
    // Stays the logged reason when the kind is neither of the two below, as no loader then
    // replaces it.
    std::string why = "no picture kind of this program";
    bool loaded = false;
    if (file.kind == k6200::PictureFile::Bitmap) {
        loaded = bitmap_.loadBmp(path, &why);
    } else if (file.kind == k6200::PictureFile::Metafile) {
        loaded = drawing_.load(path, &why);
    }
    if (!loaded) {
        Log::instance().print(0, L"Error loading picture %s: %s", file.path, platform::fromUtf8(why));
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
        // Also reached when the picture is empty; play then finds no renderer and draws nothing.
        drawing_.play(painter, rect);
    }
}
