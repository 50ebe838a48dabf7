// Renders the status icons (SVG drawings of white shapes on black) into the 24-bit bitmaps the
// fault-source graph loads and recolours. Run by the build:
//   pictures <output folder> <size> <drawing.svg>...
// Each bitmap takes the drawing's name with ".bmp". Edges stay hard so that recolouring keeps
// clean shapes.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <filesystem>

#include "ui/pictures/BitmapImage.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <output folder> <size> <drawing.svg>...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const int size = std::atoi(argv[2]);
    std::filesystem::create_directories(output);
    for (int i = 3; i < argc; ++i) {
        const std::filesystem::path source = argv[i];
        QSvgRenderer renderer(QString::fromStdString(source.string()));
        if (!renderer.isValid() || size <= 0) {
            std::fprintf(stderr, "cannot render %s\n", argv[i]);
            return 1;
        }
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, false);
            renderer.render(&painter, QRectF(0, 0, size, size));
        }
        BitmapImage bitmap;
        bitmap.assign(image);
        const std::filesystem::path target = output / source.stem().concat(".bmp");
        if (!bitmap.saveBmp(target)) {
            std::fprintf(stderr, "cannot write %s\n", target.c_str());
            return 1;
        }
    }
    return 0;
}
