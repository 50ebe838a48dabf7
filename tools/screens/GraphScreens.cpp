/*
 * Fills spectrum buffers and a time buffer with computed signals, shows them in graph containers
 * on a module page and calls save or saveDialog for each state reached. The buffers live in the
 * node structs and the containers only refer to them, so the nodes are made first and outlive the
 * containers. Each block builds a container of its own and drops it at the end, while changes to a
 * node's view settings last from block to block. The sample record comes last, since it replaces
 * the instrument's units until they are switched back.
 */
#include "tools/screens/GraphScreens.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <thread>
#include <memory>
#include <mutex>
#include <vector>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferTime.h"
#include "core/instrument/InstrumentState.h"
#include "core/project/GraphViewSettings.h"
#include "core/records/RecordPlayer.h"
#include "core/project/TreeNode.h"
#include "core/result/ResultStatus.h"
#include "core/util/FileTime.h"
#include "graph/CGraphSpectrum.h"
#include "graph/CGraphWnd.h"
#include "graph/GraphFactory.h"
#include "graph/GraphPropertiesDlg.h"
#include "platform/FsPath.h"
#include "ui/dialogs/DlgImage.h"
#include "ui/dialogs/DlgSelectSpeed.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/PageMetrics.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/ScreenModul.h"
#include "ui/pages/SourceLists.h"
#include "ui/windows/CMyStatusBar.h"

namespace {

constexpr uint32_t lineCount = 3200;

// A spectrum measurement with a result of a machine at 24.7 Hz: harmonics, a bearing tone and a
// noise floor, and the time signal it came from.
struct SpectrumNode {
    // Declared before the buffer, which is bound to this node's address, and therefore destroyed
    // after it. For the same reason the struct must stay where it was built; the caller keeps it
    // behind a unique_ptr.
    k6200::TreeNode node;
    k6200::DataBufferSpec buffer;

    SpectrumNode(uint32_t id, uint8_t channel)
    {
        node.initDefaultMeasurement();
        node.id = id;
        k6200::MeasParams& params = node.content.measurement()->params;
        params = k6200::MeasParams(k6200::DataTypeSpec);
        uint32_t lines = lineCount;
        params.setLineCount(&lines);
        params.setChannel1(&channel);
        const uint8_t averages = 4;
        params.setAverageCount(&averages);
        // Bound last, when the parameters that determine the data length are complete.
        buffer.bind(&node);
    }

    void store(uint32_t status, double level)
    {
        // Held from the header to storeResult, so that a reader taking the same lock does not meet
        // a half-written result.
        std::lock_guard lock(buffer);
        ResultHeader header;
        header.nodeId = node.id;
        // A constant time instead of the present one keeps the result's time stamp the same from
        // run to run.
        header.timeStamp = fileTimeFromTicks(134'100'000'000'000'000);
        header.acquisitionTime = header.timeStamp;
        header.dataLength = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
        header.speed = 24.7;
        header.status = status;
        header.linearFlag = 1;
        header.averages = 4;
        buffer.resize(header.dataLength);
        const double df = buffer.currentParams->getResolution();
        // Fetched after the resize, which may move the storage.
        double* phase = buffer.writablePhases();
        for (uint32_t i = 0; i < header.dataLength; ++i) {
            const double f = i * df;
            // The noise floor: a ripple between 0.004 and 0.006 plus a slope that starts at 0.006
            // and falls to about a third of that at 400 Hz. It comes from the line index, not from
            // random numbers, so it repeats exactly. The six harmonics added next fall with the
            // square of their order: a level of 2.0 gives 2.0, 0.5, 0.22. Their bell shape, 1.5
            // lines wide, keeps 89% of the height on a line half a spacing away.
            double a = 0.004 + 0.002 * std::fabs(std::sin(i * 0.37)) + 0.3 * std::exp(-f / 400.0) * 0.02;
            for (int k = 1; k <= 6; ++k)
                a += level / (k * k) * std::exp(-std::pow((f - 24.7 * k) / (1.5 * df), 2));
            // 161.3 Hz lies between the sixth harmonic at 148.2 Hz and the seventh multiple at
            // 172.9 Hz, so the tone stands apart from the harmonics.
            a += 0.4 * level * std::exp(-std::pow((f - 161.3) / (1.5 * df), 2));
            buffer.amplitude[i] = a;
            phase[i] = std::fmod(i * 13.0, 360.0) - 180.0;
        }
        const double rate = 1.0 / buffer.currentParams->getSamplePeriod();
        for (uint32_t i = 0; i < buffer.workLength; ++i) {
            const double t = i / rate;
            buffer.work[i] = level * 1.4 * (std::sin(2 * M_PI * 24.7 * t) + 0.4 * std::sin(2 * M_PI * 161.3 * t + 1.0));
        }
        // The two sines add up to at most 1 + 0.4 = 1.4 times their common factor of level * 1.4,
        // so no sample exceeds this value: 3.92 for a level of 2.0.
        buffer.scale = level * 1.4 * 1.4;
        buffer.storeResult(header, false);
    }
};

// A trigger-controlled time waveform whose trigger did not come: the result is marked low speed.
struct TriggeredTimeNode {
    k6200::TreeNode node;
    k6200::DataBufferTime buffer;

    explicit TriggeredTimeNode(uint32_t id)
    {
        node.initDefaultMeasurement();
        node.id = id;
        k6200::MeasParams& params = node.content.measurement()->params;
        params = k6200::MeasParams(k6200::DataTypeTime);
        const uint32_t samples = 8192;
        params.setSampleCount(&samples);
        const uint8_t triggered = 1;
        params.setTriggerControlFlag(&triggered);
        buffer.bind(&node);
        std::lock_guard lock(buffer);
        ResultHeader header;
        header.nodeId = id;
        header.timeStamp = fileTimeFromTicks(134'100'000'000'000'000);
        header.acquisitionTime = header.timeStamp;
        header.dataLength = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
        header.status = ResultStatus::LowSpeed;
        header.linearFlag = 1;
        header.averages = 1;
        buffer.resize(header.dataLength);
        const double dt = buffer.currentParams->getResolution();
        for (uint32_t i = 0; i < header.dataLength; ++i)
            buffer.samples[i] = 0.3 * std::sin(2 * M_PI * 180 * i * dt);
        // Must follow the last sample, as it works from the finished signal, and precede
        // storeResult.
        buffer.updateDerived();
        buffer.storeResult(header, false);
    }
};

void pressOn(QWidget* target, uint32_t key)
{
    KeyMessage message { key, 0, true, target };
    // Hands the key straight to the widget's filter, past Qt's event queue. A null target, or a
    // widget that is no KeyFilter, makes the cast null and the key is dropped.
    if (auto* filter = dynamic_cast<KeyFilter*>(target))
        filter->preTranslateKey(message);
}

} // namespace

void saveGraphScreens(ScreenModul& page, SourceLists& lists, const std::function<void(const char*)>& save,
    const std::function<void(MyDialog&, const char*, std::function<void()>)>& saveDialog,
    const std::filesystem::path& recordRoot)
{
    registerGraphKinds(GraphFactory::instance());
    std::vector<std::unique_ptr<SpectrumNode>> nodes;
    for (uint32_t i = 0; i < 4; ++i)
        nodes.push_back(std::make_unique<SpectrumNode>(201 + i, static_cast<uint8_t>(i)));
    // Only three of the four nodes get a result; nodes[3] stays empty for the picture of a graph
    // without data.
    nodes[0]->store(0, 2.0);
    nodes[1]->store(ResultStatus::Overload1, 3.1);
    nodes[2]->store(ResultStatus::LowSpeed, 0.8);
    nodes[0]->buffer.nodeRecord().view.peaksList = 1;
    nodes[1]->buffer.nodeRecord().view.spectrumCursor = 2;

    const PixelRect& work = PageMetrics::current().workArea;
    auto makeContainer = [&] {
        // Owned by the calling block, so that one container is gone before the next takes the same
        // work area.
        auto wnd = std::make_unique<CGraphWnd>(&page, page.statusBar());
        wnd->setClassHeights(PageMetrics::current().graphHeights);
        wnd->setGeometry(work.left, work.top, work.width(), work.height());
        wnd->show();
        return wnd;
    };

    {
        auto wnd = makeContainer();
        wnd->addBufferGraph(&nodes[0]->buffer);
        for (int i = 0; i < 60; ++i)
            wnd->onKey(vk::Right, 12);
        save("graphs-1-spectrum-peaks");
        // The signal source list over the graph owns the part of the page it covers.
        lists.openSignalSource(page);
        save("graphs-signal-source-list");
        page.handleKey(vk::Escape, 0);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        nodes[0]->buffer.nodeRecord().view.trendSpectrumView = 1;
        wnd->reloadAll();
        wnd->onKey(vk::Tab, 1);
        wnd->onKey(vk::Up, 1);
        save("graphs-1-spectrum-time-view");
        nodes[0]->buffer.nodeRecord().view.trendSpectrumView = 2;
        wnd->reloadAll();
        save("graphs-1-spectrum-phase-view");
        // Set back because the blocks below show the same node again.
        nodes[0]->buffer.nodeRecord().view.trendSpectrumView = 0;
    }
    {
        auto wnd = makeContainer();
        wnd->addBufferGraph(&nodes[0]->buffer);
        wnd->addBufferGraph(&nodes[3]->buffer);
        wnd->select(0);
        save("graphs-2-spectra-one-without-data");
    }
    {
        // Declared before the container and so destroyed after it; the graph refers to this buffer
        // until the container goes.
        TriggeredTimeNode waveform(205);
        auto wnd = makeContainer();
        wnd->addBufferGraph(&waveform.buffer);
        wnd->addBufferGraph(&nodes[1]->buffer);
        wnd->select(0);
        save("graphs-2-no-trigger-overload");
    }
    {
        auto wnd = makeContainer();
        for (auto& n : nodes)
            wnd->addBufferGraph(&n->buffer);
        wnd->select(1);
        for (int i = 0; i < 40; ++i)
            wnd->onKey(vk::Right, 12);
        save("graphs-4-spectra-overload-low-speed");
        wnd->onKey(vk::Tab, 1);
        wnd->onKey(vk::Up, 1);
        wnd->onKey(vk::Up, 1);
        save("graphs-4-spectra-zoom-mode");
        wnd->onKey(vk::F2, 1);
        save("graphs-4-maximised");
        // F2 works as a toggle: this press brings all four graphs back before the container is
        // made inactive.
        wnd->onKey(vk::F2, 1);
        wnd->setActive(false);
        save("graphs-4-inactive");
        wnd->setActive(true);
        // Queued before F3 is pressed, since onKey does not return while the properties dialog
        // runs; the callback then fires inside the dialog's own event loop. Ending the dialog
        // there is what lets onKey return.
        QTimer::singleShot(0, [&save] {
            QWidget* dialog = keyrouting::modalDialog();
            for (uint32_t key : { vk::Down, vk::Down, vk::Down, vk::Down, vk::Right })
                pressOn(dialog, key);
            save("graph-properties");
            if (auto* d = dynamic_cast<MyDialog*>(dialog))
                d->endIfRunning(2);
        });
        wnd->onKey(vk::F3, 1);
    }
    {
        // The running speed of the stored spectra, its double and its half.
        const std::vector<double> speeds { 24.7, 49.4, 12.35 };
        DlgSelectSpeed selection(speeds.begin(), speeds.end(), SpeedToStr {}, L"Speed Entry Required", &nodes[0]->buffer);
        saveDialog(selection, "speed-selection-spectrum", {});
    }
    {
        DlgImage picture;
        // The work area is relative to the page, so the page's own position is added; the picture
        // is set in by 40 at the sides and 10 at top and bottom.
        picture.setRect(page.x() + work.left + 40, page.y() + work.top + 10, page.x() + work.right - 40, page.y() + work.bottom - 10);
        picture.setTitle(L"Balancing Vectors");
        if (QPainter* p = picture.beginPicture()) {
            const int cx = picture.pictureRect().width() / 2;
            const int cy = picture.pictureRect().height() / 2;
            // Based on the shorter half, so the circle fits either way round: halves of 200 and
            // 120 give a radius of 110.
            const int r = std::min(cx, cy) - 10;
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(QPen(Qt::gray, 1));
            p->drawEllipse(QPoint(cx, cy), r, r);
            p->drawLine(cx - r, cy, cx + r, cy);
            p->drawLine(cx, cy - r, cx, cy + r);
            p->setPen(QPen(Qt::red, 3));
            // Pixel rows count downwards, so subtracting from cy points up. With a radius of 110
            // this line ends 73 to the right and 36 above the centre.
            p->drawLine(cx, cy, cx + r * 2 / 3, cy - r / 3);
            p->setPen(QPen(Qt::blue, 3));
            p->drawLine(cx, cy, cx - r / 4, cy + r / 2);
        }
        saveDialog(picture, "picture-dialog", {});
    }
    const std::filesystem::path record = recordRoot / "Sample";
    // Without the sample record the function ends here; the pictures above do not depend on it.
    if (recordRoot.empty() || !std::filesystem::exists(record / "data"))
        return;
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    if (!state.openRecordUnit(platform::widePath(recordRoot), L"Sample", true))
        return;
    {
        auto wnd = makeContainer();
        wnd->addBufferGraph(&nodes[0]->buffer);
        wnd->addBufferGraph(&nodes[1]->buffer);
        for (int i = 0; i < 200 && state.recordPlayer()->streams().isBusy(); ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Comes after the wait, so the graphs are reloaded once the record's streams have had time
        // to finish.
        wnd->reloadAll();
        save("graphs-record-preview");
        // Tab steps through the container's modes until the record preview has the arrow keys.
        while (wnd->editState().mode != ModeRecordPreview)
            wnd->onKey(vk::Tab, 1);
        for (int i = 0; i < 10; ++i)
            wnd->onKey(vk::Right, 30);
        save("graphs-record-preview-mode");
    }
    state.useHardwareUnits();
}
