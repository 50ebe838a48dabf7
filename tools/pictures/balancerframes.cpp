// Renders the balancer's rotor animations from the arrangement drawings (rotor-01.svg ..
// rotor-05.svg): for each arrangement and view side the still "base" picture and, per panel
// plane, the frames without a trial mass and with the trial mass in each plane, still ("anim")
// and while measuring ("movie"). The rotor turns by moving its key stripe; the panel's plane is
// framed, the trial mass rides on the stripe, and a sensor shows while measuring. Run by the build:
//   balancerframes <animation root> <drawing folder>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/pictures/BitmapImage.h"

namespace {

constexpr int width = 160;
constexpr int height = 120;
constexpr int frames = 6;
constexpr double stroke = 28.0; // how far the key stripe swings from the shaft line

struct Arrangement {
    const char* folder;
    int planes;
    bool viewSide;
};

constexpr Arrangement arrangements[] = {
    { "01", 1, true },
    { "02", 1, true },
    { "03", 2, false },
    { "04", 2, false },
    { "05", 2, true },
};

void replace(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
}

void show(std::string& svg, const std::string& id)
{
    replace(svg, "id=\"" + id + "\" visibility=\"hidden\"", "id=\"" + id + "\" visibility=\"visible\"");
}

bool writeFrame(const std::string& svg, bool mirrored, const std::filesystem::path& file)
{
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    if (!renderer.isValid()) {
        return false;
    }
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, width, height));
    }
    BitmapImage bitmap;
    bitmap.assign(mirrored ? image.mirrored(true, false) : image);
    std::filesystem::create_directories(file.parent_path());
    return bitmap.saveBmp(file);
}

// frameCount frames of one folder; turning moves the stripes.
bool writeSequence(const std::string& drawing, const std::filesystem::path& folder, bool mirrored, int planes,
    int panelPlane, int trialPlane, bool movie, int frameCount)
{
    const std::filesystem::path sizeFolder = folder / (std::to_string(width) + "x" + std::to_string(height));
    for (int k = 0; k < frameCount; ++k) {
        std::string svg = drawing;
        if (panelPlane >= 0) {
            show(svg, "focus" + std::to_string(panelPlane + 1));
        }
        if (trialPlane >= 0) {
            show(svg, "trial" + std::to_string(trialPlane + 1));
        }
        if (movie) {
            show(svg, "measure");
        }
        const double angle = 2.0 * M_PI * k / frameCount;
        for (int p = 1; p <= planes; ++p) {
            std::ostringstream offset;
            offset << "translate(0 " << std::lround(-stroke * std::cos(angle)) << ")";
            replace(svg, "id=\"turn" + std::to_string(p) + "\" transform=\"translate(0 0)\"",
                "id=\"turn" + std::to_string(p) + "\" transform=\"" + offset.str() + "\"");
        }
        char name[32];
        std::snprintf(name, sizeof name, "frame%02d.bmp", k + 1);
        if (!writeFrame(svg, mirrored, sizeFolder / name)) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <animation root> <drawing folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::filesystem::path drawings = argv[2];
    for (const Arrangement& a : arrangements) {
        std::ifstream in(drawings / (std::string("rotor-") + a.folder + ".svg"));
        const std::string drawing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* side : { "left", "right" }) {
            const bool mirrored = std::string(side) == "right";
            if (mirrored && !a.viewSide) {
                continue;
            }
            const std::filesystem::path arrangement = root / a.folder / side;
            bool written = writeSequence(drawing, arrangement / "base", mirrored, a.planes, -1, -1, false, 1);
            for (int plane = 0; plane < a.planes; ++plane) {
                const std::filesystem::path panel = arrangement / ("plane" + std::to_string(plane + 1));
                for (int trial = -1; trial < a.planes; ++trial) {
                    const std::filesystem::path kind
                        = trial < 0 ? panel / "notrial" : panel / "trial" / ("plane" + std::to_string(trial + 1));
                    for (const bool movie : { false, true }) {
                        written = written
                            && writeSequence(drawing, kind / (movie ? "movie" : "anim"), mirrored, a.planes, plane, trial,
                                movie, frames);
                    }
                }
            }
            if (!written) {
                std::fprintf(stderr, "cannot render %s\n", arrangement.c_str());
                return 1;
            }
        }
    }
    std::filesystem::create_directories(root / "none");
    return 0;
}
