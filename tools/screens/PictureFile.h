#pragma once

#include <QImage>
#include <QString>

#include <cstdio>
#include <filesystem>

// Writes a screen's picture as PNG at zlib's fastest level: a run writes a few hundred pictures,
// and the smallest files are not worth the time it takes to make them.
inline void writePicture(const QImage& picture, const std::filesystem::path& file)
{
    constexpr int fastestCompression = 80;
    if (!picture.save(QString::fromStdString(file.string()), "PNG", fastestCompression)) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    }
}
