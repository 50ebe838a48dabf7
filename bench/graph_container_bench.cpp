// Repainting a graph container of four spectrum graphs (3200 lines each) after new data, into an
// offscreen image, against the same page drawn by bare QPainter calls: the background, frames,
// header texts, axes with their labels, a min/max polyline per pixel column and the read-out.
// Also counts the allocations of one repaint once the graphs exist, beside those of the bare
// drawing (Qt's text drawing allocates on its own; graph/tests pins the graphs' own drawing at none).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "bench/Comparison.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/project/TreeNode.h"
#include "core/util/FileTime.h"
#include "graph/CGraphWnd.h"
#include "graph/GraphFactory.h"
#include "testing/AllocationCounter.h"
#include "ui/resources/GuiResources.h"

namespace {

constexpr int graphCount = 4;
constexpr uint32_t lineCount = 3200;
constexpr int pageWidth = 620;
constexpr int pageHeight = 500;

struct SpectrumNode {
    k6200::TreeNode node;
    k6200::DataBufferSpec buffer;

    explicit SpectrumNode(uint32_t id)
    {
        node.initDefaultMeasurement();
        node.id = id;
        k6200::MeasParams& params = node.content.measurement()->params;
        params = k6200::MeasParams(k6200::DataTypeSpec);
        uint32_t lines = lineCount;
        params.setLineCount(&lines);
        buffer.bind(&node);
        std::lock_guard lock(buffer);
        ResultHeader header;
        header.nodeId = id;
        header.timeStamp = fileTimeFromTicks(134'100'000'000'000'000);
        header.dataLength = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
        header.speed = 24.7;
        buffer.resize(header.dataLength);
        for (uint32_t i = 0; i < header.dataLength; ++i)
            buffer.amplitude[i] = 0.01 + std::fabs(std::sin(i * 0.013 * id)) * (i % 97 == 0 ? 2.0 : 0.1);
        buffer.storeResult(header, false);
    }
};

struct Page {
    std::vector<std::unique_ptr<SpectrumNode>> nodes;
    std::unique_ptr<CGraphWnd> wnd;
    QImage image { pageWidth, pageHeight, QImage::Format_RGB32 };

    Page()
    {
        registerGraphKinds(GraphFactory::instance());
        wnd = std::make_unique<CGraphWnd>(nullptr);
        wnd->setAttribute(Qt::WA_DontShowOnScreen);
        wnd->setClassHeights({ 60, 110, 120, 130, 140 });
        wnd->resize(pageWidth, pageHeight);
        wnd->show();
        for (uint32_t i = 0; i < graphCount; ++i) {
            nodes.push_back(std::make_unique<SpectrumNode>(300 + i));
            wnd->addBufferGraph(&nodes.back()->buffer);
        }
        wnd->select(0);
    }

    // New data in every buffer, the container's timer refresh, the page into the image.
    void repaint()
    {
        for (auto& n : nodes) {
            std::lock_guard lock(n->buffer);
            n->buffer.changed = true;
        }
        wnd->refresh();
        wnd->render(&image);
    }
};

// Made on first use and gone before the application: widgets outliving it end the program badly.
std::unique_ptr<Page>& pageHolder()
{
    static std::unique_ptr<Page> p;
    return p;
}

Page& page()
{
    std::unique_ptr<Page>& p = pageHolder();
    if (!p)
        p = std::make_unique<Page>();
    return *p;
}

void containerRepaint(benchmark::State& state)
{
    Page& p = page();
    p.repaint();
    int allocations = 0;
    for (auto _ : state) {
        testing_support::AllocationCounter counter;
        p.repaint();
        allocations = counter.count();
        benchmark::DoNotOptimize(p.image.constBits());
    }
    state.counters["allocations per repaint"] = allocations;
}

// The same picture by hand: what a graph draws at least.
void bareQPainter(benchmark::State& state)
{
    Page& p = page();
    QImage image(pageWidth, pageHeight, QImage::Format_RGB32);
    const GuiResources& gui = GuiResources::instance();
    const QFont header = gui.font(GuiFont::SmallBold);
    const QFont axis = gui.font(GuiFont::Graph);
    const int height = pageHeight / graphCount;
    std::vector<QPointF> line;
    line.reserve(4 * pageWidth);
    int allocations = 0;
    for (auto _ : state) {
        testing_support::AllocationCounter counter;
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::black);
        for (int g = 0; g < graphCount; ++g) {
            const std::vector<double>& values = p.nodes[static_cast<size_t>(g)]->buffer.amplitude;
            const QRect frame(0, g * height, pageWidth, height);
            painter.setPen(QPen(Qt::gray, 3));
            painter.drawRect(frame.adjusted(1, 1, -2, -2));
            painter.setFont(header);
            painter.setPen(Qt::white);
            painter.drawText(frame.adjusted(3, 3, -3, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("1 spectrum ch:1 R:10-1600Hz L:3200 T:2s"));
            const QRect plot = frame.adjusted(50, 25, -10, -25);
            painter.setFont(axis);
            painter.drawLine(plot.bottomLeft(), plot.bottomRight());
            painter.drawLine(plot.bottomLeft(), plot.topLeft());
            for (int t = 0; t <= 6; ++t) {
                const int x = plot.left() + t * plot.width() / 6;
                painter.drawLine(x, plot.bottom(), x, plot.bottom() + 5);
                painter.drawText(x - 20, plot.bottom() + 6, 40, 14, Qt::AlignHCenter, QString::number(t * 250));
            }
            for (int t = 0; t <= 3; ++t) {
                const int y = plot.bottom() - t * plot.height() / 3;
                painter.drawText(plot.left() - 45, y - 7, 40, 14, Qt::AlignRight, QString::number(t * 0.5));
            }
            const double top = *std::max_element(values.begin(), values.end());
            line.clear();
            const int columns = plot.width();
            const size_t per = values.size() / static_cast<size_t>(columns) + 1;
            for (int c = 0; c < columns; ++c) {
                const size_t from = static_cast<size_t>(c) * per;
                if (from >= values.size())
                    break;
                const auto [lo, hi] = std::minmax_element(values.begin() + static_cast<long>(from),
                    values.begin() + static_cast<long>(std::min(values.size(), from + per)));
                line.emplace_back(plot.left() + c, plot.bottom() - *lo / top * plot.height());
                line.emplace_back(plot.left() + c, plot.bottom() - *hi / top * plot.height());
            }
            painter.setPen(QPen(QColor(0, 160, 255), 1));
            painter.drawPolyline(line.data(), static_cast<int>(line.size()));
            painter.setPen(Qt::white);
            painter.drawText(plot, Qt::AlignRight | Qt::AlignTop, QStringLiteral("f=30;ord=1.215;Y=0.010;tot=2.54"));
        }
        painter.end();
        allocations = counter.count();
        benchmark::DoNotOptimize(image.constBits());
    }
    // Qt's own text drawing allocates: the floor under the container's count.
    state.counters["allocations per repaint"] = allocations;
}

} // namespace

BENCHMARK(containerRepaint)->Apply([](auto* b) { bench::repeated(b); });
BENCHMARK(bareQPainter)->Apply([](auto* b) { bench::repeated(b); });

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    GuiResources::instance().createFonts();
    const int result = bench::runComparisons(argc, argv,
        "a graph container of four 3200-line spectra repainted after new data into an offscreen image vs the "
        "same page drawn by bare QPainter calls, in bench/graph_container_bench.cpp",
        "both baseline x86-64, drawing with the same Qt library",
        { { "container of four spectra / bare QPainter", "containerRepaint", "bareQPainter", 2.0 } });
    pageHolder().reset();
    return result;
}
