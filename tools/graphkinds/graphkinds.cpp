// Renders each graph kind the factory makes to PNG at the size of one graph on the 800 x 600
// page: "<kind>-data.png" with a synthetic result and "<kind>-empty.png" without one.

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferBinary.h"
#include "core/buffer/DataBufferCeps.h"
#include "core/buffer/DataBufferFresp.h"
#include "core/buffer/DataBufferGaps.h"
#include "core/buffer/DataBufferMorav.h"
#include "core/buffer/DataBufferOctave.h"
#include "core/buffer/DataBufferOrbit.h"
#include "core/buffer/DataBufferOrders.h"
#include "core/buffer/DataBufferPhaseShift.h"
#include "core/buffer/DataBufferRecord.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/util/NoValue.h"
#include "core/buffer/DataBufferTime.h"
#include "core/buffer/DataBufferUltrasound.h"
#include "core/buffer/DataBufferZelt.h"
#include "core/measure/TypeParams.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/project/NodeContent.h"
#include "core/project/TreeNode.h"
#include "core/records/RecordBufferSet.h"
#include "graph/CGraph.h"
#include "graph/CGraphDisplay.h"
#include "graph/CGraphOil.h"
#include "graph/CGraphPlain.h"
#include "graph/CGraphRecActual.h"
#include "graph/CGraphStatic.h"
#include "graph/CGraphUltrasound.h"
#include "graph/CGraphValues.h"
#include "graph/GraphFactory.h"
#include "graph/model/TrendWindow.h"
#include "platform/FsPath.h"
#include "signal/morav/MoravRecord.h"
#include "ui/model/ModuleTable.h"
#include "ui/resources/GuiResources.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr int graphWidth = 800;
constexpr int graphHeight = 470;

ResultHeader header(const k6200::DataBuffer& buffer, uint32_t length)
{
    ResultHeader h;
    h.nodeId = buffer.getNode()->id;
    h.timeStamp = fileTimeFromTicks(133500000000000000LL);
    h.acquisitionTime = h.timeStamp;
    h.speed = 24.75;
    h.speedUnit = 13;
    h.dataLength = length;
    h.linearFlag = 1;
    h.averages = 1;
    return h;
}

// 1 at the first sample of each turn of a shaft at the speed.
uint8_t tachoPulse(double speed, double dt, uint32_t i)
{
    return i > 0 && std::floor(speed * i * dt) != std::floor(speed * (i - 1) * dt);
}

void fillTime(k6200::DataBuffer& buffer)
{
    auto& time = dynamic_cast<k6200::DataBufferTime&>(buffer);
    const uint32_t n = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
    ResultHeader h = header(buffer, n);
    const double dt = buffer.currentParams->getResolution();
    h.triggerPosition = static_cast<int32_t>(n / 8);
    time.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const double t = i * dt;
        time.samples[i] = 3.0 * std::sin(2 * pi * h.speed * t) + 1.2 * std::sin(2 * pi * 3 * h.speed * t + 0.5)
            + 0.4 * std::sin(2 * pi * 180 * t);
        time.flags[i] = tachoPulse(h.speed, dt, i);
    }
    time.updateDerived();
    time.storeResult(h, false);
}

void fillValue(k6200::DataBuffer& buffer)
{
    ResultHeader h = header(buffer, 1);
    h.isoZone = 2;
    h.isoZoneLimit = 4.5f;
    h.isoMachineClass = 2;
    dynamic_cast<k6200::DataBufferStatic&>(buffer).value = 3.27;
    buffer.storeResult(h, false);
}

constexpr int64_t historyStart = 133500000000000000LL;

// The values of the i-th of a series of results, by buffer kind.
void setValues(k6200::DataBuffer& buffer, int i)
{
    const double wave = std::sin(i * 0.3);
    if (auto* value = dynamic_cast<k6200::DataBufferStatic*>(&buffer)) {
        value->value = 2.0 + 0.6 * wave + i * 0.03;
    } else if (auto* ultrasound = dynamic_cast<k6200::DataBufferUltrasound*>(&buffer)) {
        ultrasound->level = 38.0 + 4.0 * wave + i * 0.1;
        ultrasound->crest = 3.0 + std::cos(i * 0.2);
    } else if (auto* aps = dynamic_cast<k6200::DataBufferAps*>(&buffer)) {
        aps->amplitude = 4.0 + 2.0 * wave;
        aps->phase = -30.0 + 40.0 * std::cos(i * 0.15);
    } else if (auto* orders = dynamic_cast<k6200::DataBufferOrders*>(&buffer)) {
        for (size_t k = 0; k < k6200::DataBufferOrders::orderCount; ++k) {
            orders->amplitudes[0][k] = (k == 1 ? 6.0 + 3.0 * wave : 2.0 / (1.0 + k)) * (1.0 + i * 0.01);
            orders->phases[0][k] = -60.0 + 2.5 * i + 20.0 * k;
        }
        orders->updateDerived();
    } else if (auto* spectrum = dynamic_cast<k6200::DataBufferSpec*>(&buffer)) {
        // A run-up: the first order walks up with the speed, a resonance stays.
        const uint32_t n = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
        spectrum->resize(n);
        const double line = 10.0 + i * 0.5;
        for (uint32_t k = 0; k < n; ++k) {
            double level = 0.01 * (1.0 + 0.5 * std::fabs(std::sin(k * 0.7 + i)));
            for (int order = 1; order <= 3; ++order)
                level += 0.6 / order * std::exp(-std::pow((k - order * line * 4.0) / 3.0, 2));
            level += 0.25 * std::exp(-std::pow((k - 300.0) / 6.0, 2)) * (1.0 + std::sin(i * 0.2));
            spectrum->amplitude[k] = level;
        }
    } else if (auto* morav = dynamic_cast<k6200::DataBufferMorav*>(&buffer)) {
        MoravRecord values;
        values.value1 = 4.2;
        values.value2 = 1.35;
        values.barValue1 = 9;
        values.barValue2 = 14;
        values.barUnbalance = 12;
        values.barLooseness = 4;
        values.barMisalignment = 7;
        values.barOther = 60;
        values.unbalance = 55.0;
        values.misalignment = 20.0;
        values.looseness = 10.0;
        values.other = 15.0;
        values.write(morav->block);
    } else if (auto* record = dynamic_cast<k6200::DataBufferRecord*>(&buffer)) {
        record->recordedAmount = (60LL + i) * kFileTimeTicksPerSecond;
        record->state = 1;
    } else if (auto* binary = dynamic_cast<k6200::DataBufferBinary*>(&buffer)) {
        binary->value = 1;
    } else if (auto* gaps = dynamic_cast<k6200::DataBufferGaps*>(&buffer)) {
        gaps->sensors.dc[0].angle = 45.0f;
        gaps->sensors.dc[1].angle = -45.0f;
        gaps->a = -9.5 + 0.8 * wave - i * 0.02;
        gaps->b = -10.0 + 0.6 * std::cos(i * 0.2) - i * 0.03;
        gaps->updateDerived();
    } else if (auto* shift = dynamic_cast<k6200::DataBufferPhaseShift*>(&buffer)) {
        shift->ratio = 0.8 + 0.2 * wave;
        shift->phase = -40.0 + 25.0 * std::cos(i * 0.15);
        shift->coherence = 0.92 + 0.05 * std::sin(i * 0.5);
    }
}

void fillValues(k6200::DataBuffer& buffer)
{
    setValues(buffer, 7);
    ResultHeader h = header(buffer, static_cast<uint32_t>(buffer.nodeParams().getDataLength()));
    buffer.storeResult(h, false);
}

// Results stored an hour apart over two days, shown in the trend view at the 30th.
void storeValueHistory(k6200::DataBuffer& buffer)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orv-graphkinds";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::wstring wide = platform::widePath(folder);
    buffer.openAppend(wide);
    for (int i = 0; i < 48; ++i) {
        ResultHeader h = header(buffer, static_cast<uint32_t>(buffer.nodeParams().getDataLength()));
        h.speed = 10.0 + i * 0.5; // a run-up
        h.timeStamp = fileTimeFromTicks(historyStart + i * 3600LL * kFileTimeTicksPerSecond);
        h.acquisitionTime = h.timeStamp;
        setValues(buffer, i);
        buffer.storeResult(h, true);
    }
    buffer.closeFile();
    buffer.openDataFile(wide);
    TrendState& state = trendState();
    state.mode = 1;
    state.start = state.axisStart = historyStart;
    state.end = state.axisEnd = historyStart + 47 * 3600LL * kFileTimeTicksPerSecond;
    state.position = historyStart + 30 * 3600LL * kFileTimeTicksPerSecond;
    buffer.selectResultAtTime(fileTimeFromTicks(state.position));
}

void fillOctave(k6200::DataBuffer& buffer)
{
    auto& octave = dynamic_cast<k6200::DataBufferOctave&>(buffer);
    const uint32_t n = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
    octave.resize(n);
    double sum = 0.0;
    double largest = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        const double level
            = 0.05 + 0.9 * std::exp(-std::pow((i - n * 0.55) / (n * 0.18), 2)) + 0.15 * std::fabs(std::sin(i * 1.3));
        octave.bands[i] = level;
        sum += level * level;
        largest = std::max(largest, level);
    }
    octave.overall[0] = std::sqrt(sum);
    octave.overall[1] = 0.8 * octave.overall[0];
    octave.overall[2] = std::max(largest, octave.overall[0]);
    buffer.storeResult(header(buffer, n), false);
}

// A shaft turning at 24.75 Hz with its second harmonic, probes at 45 and -45 degrees.
void fillOrbit(k6200::DataBuffer& buffer)
{
    auto& orbit = dynamic_cast<k6200::DataBufferOrbit&>(buffer);
    const uint32_t n = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
    ResultHeader h = header(buffer, n);
    const double dt = buffer.currentParams->getResolution();
    h.dc1 = 250.0f;
    h.dc2 = 240.0f;
    orbit.resize(n);
    orbit.sensors.ac[0].angle = 45.0f;
    orbit.sensors.ac[1].angle = -45.0f;
    for (uint32_t i = 0; i < n; ++i) {
        const double phase = 2 * pi * h.speed * i * dt;
        orbit.a[i] = 30.0 * std::sin(phase) + 6.0 * std::sin(2 * phase + 0.7);
        orbit.b[i] = 22.0 * std::sin(phase + 1.9) + 4.0 * std::cos(2 * phase);
        orbit.flags[i] = tachoPulse(h.speed, dt, i);
    }
    orbit.updateDerived();
    orbit.storeResult(h, false);
}

void fillOrders(k6200::DataBuffer& buffer)
{
    auto& orders = dynamic_cast<k6200::DataBufferOrders&>(buffer);
    ResultHeader h = header(buffer, 0);
    h.dc1 = 250.0f;
    h.dc2 = 240.0f;
    orders.sensors.ac[0].angle = 45.0f;
    orders.sensors.ac[1].angle = -45.0f;
    for (size_t p = 0; p < orders.channelCount(); ++p) {
        for (size_t i = 0; i < k6200::DataBufferOrders::orderCount; ++i) {
            orders.amplitudes[p][i] = (i == 1 ? 25.0 : 8.0 / (1.0 + i * i)) * (p == 0 ? 1.0 : 0.8);
            orders.phases[p][i] = std::fmod(40.0 * i + (p == 0 ? 0.0 : -90.0) + 540.0, 360.0) - 180.0;
        }
    }
    orders.updateDerived();
    orders.storeResult(h, false);
}

// A single resonance at a fifth of the band between a force input and an acceleration output.
void fillFresp(k6200::DataBuffer& buffer)
{
    auto& f = dynamic_cast<k6200::DataBufferFresp&>(buffer);
    const uint32_t n = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
    ResultHeader h = header(buffer, n);
    h.speed = 0.0;
    f.resize(n);
    const double resonance = n / 5.0;
    for (uint32_t i = 0; i < n; ++i) {
        const double r = i / resonance;
        const double re = 1.0 - r * r;
        const double im = 0.1 * r;
        const double d = re * re + im * im;
        f.real[i] = 2.0 * re / d;
        f.imaginary[i] = -2.0 * im / d;
        f.coherence[i] = 0.97 - 0.4 * std::exp(-std::pow((i - 2.0 * resonance) / 6.0, 2)) - (i < 3 ? 0.5 : 0.0);
        f.processorLines[0][i] = 0.2 + 0.02 * std::sin(i * 0.3);
        f.processorLines[1][i] = f.processorLines[0][i] * std::sqrt(4.0 / d);
    }
    f.updateDerived();
    const double dt = buffer.currentParams->getSamplePeriod();
    double peakIn = 0.0;
    double peakOut = 0.0;
    for (uint32_t i = 0; i < f.bandRate; ++i) {
        const double t = i * dt;
        const double hit = t < 0.002 ? std::sin(pi * t / 0.002) : 0.0;
        f.processorSamples[0][i] = 50.0 * hit;
        f.processorSamples[1][i] = 8.0 * std::exp(-t * 40.0) * std::sin(2 * pi * 180.0 * t);
        peakIn = std::max(peakIn, std::fabs(f.processorSamples[0][i]));
        peakOut = std::max(peakOut, std::fabs(f.processorSamples[1][i]));
    }
    double spectrumA = 0.0;
    double spectrumB = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        spectrumA = std::max(spectrumA, f.processorLines[0][i]);
        spectrumB = std::max(spectrumB, f.processorLines[1][i]);
    }
    f.scales = { peakIn, peakOut, spectrumA, spectrumB };
    f.sensors.ac[0].unit = k6200::Unit(k6200::UnitNewton);
    f.sensors.ac[1].unit = k6200::Unit(k6200::UnitG);
    f.storeResult(h, false);
}

// Rahmonics of a 7 ms period.
void fillCepstrum(k6200::DataBuffer& buffer)
{
    auto& ceps = dynamic_cast<k6200::DataBufferCeps&>(buffer);
    const uint32_t n = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
    ceps.resize(n);
    const double dt = buffer.currentParams->getResolution();
    const double period = 0.007 / dt;
    for (uint32_t i = 0; i < n; ++i) {
        const double r = std::fmod(i, period);
        const double near = std::min(r, period - r);
        ceps.values[i] = 0.02 + 0.01 * std::fabs(std::sin(i * 1.7))
            + (i > 2 ? 0.5 * std::exp(-near * near / 2.0) / (1.0 + i / period * 0.3) : 0.0);
    }
    ceps.updateDerived();
    ceps.storeResult(header(buffer, n), false);
}

// The envelope of a slow shaft with impacts once a turn.
void fillZelt(k6200::DataBuffer& buffer)
{
    auto& zelt = dynamic_cast<k6200::DataBufferZelt&>(buffer);
    const uint32_t n = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
    ResultHeader h = header(buffer, n);
    h.speed = 2.5;
    zelt.resize(n);
    const double dt = buffer.currentParams->getResolution();
    for (uint32_t i = 0; i < n; ++i) {
        const double turn = std::fmod(h.speed * i * dt, 1.0);
        const double impact = 3.0 * std::exp(-turn * 40.0);
        const double noise = 0.4 + 0.2 * std::fabs(std::sin(i * 0.37));
        zelt.minimumCurve[i] = -noise - impact;
        zelt.maximumCurve[i] = noise + impact * 0.8;
        zelt.flags[i] = tachoPulse(h.speed, dt, i);
    }
    zelt.updateDerived();
    zelt.storeResult(h, false);
}

struct Kind {
    const char* name;
    k6200::DataType type;
    std::function<void(k6200::DataBuffer&)> fill;
    std::function<void(k6200::MeasurementRecord&)> view;
    bool history = false;
    bool runUp = false;
    bool alarmLimits = false;
};

void render(const Kind& kind, const std::filesystem::path& folder, bool withData)
{
    k6200::TreeNode node;
    node.initDefaultMeasurement();
    node.id = 7;
    node.content.measurement()->params = k6200::MeasParams(kind.type);
    if (kind.view)
        kind.view(*node.content.measurement());
    if (kind.alarmLimits) {
        // The series runs from about 1.85 to 4: under limit 1 at its first dip, over 2 and 4 at the end.
        node.hasRelayAlarms = 1;
        node.relayAlarms.limits.limits = { 1.9, 3.0, kNoValue, 3.6 };
    }
    std::unique_ptr<k6200::DataBuffer> buffer = k6200::CreateDataBuffer(&node);
    trendState() = TrendState {};
    k6200::InstrumentState::instance().currentModule = kind.runUp ? ModuleRunup : ModuleAnalyser;
    if (kind.history) {
        trendState().mode = 1;
        if (withData) {
            std::lock_guard lock(*buffer);
            storeValueHistory(*buffer);
        }
    } else if (withData) {
        std::lock_guard lock(*buffer);
        kind.fill(*buffer);
    }
    QWidget page;
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(graphWidth, graphHeight);
    page.show();
    std::unique_ptr<CGraph> graph = GraphFactory::instance().create(kind.type, kind.history);
    if (!graph) {
        std::fprintf(stderr, "no graph for %s\n", kind.name);
        return;
    }
    graph->Attach(&page, buffer.get());
    graph->showAt(QRect(0, 0, graphWidth, graphHeight), 0);
    graph->SetActive(true, true);
    graph->refresh();
    const std::filesystem::path file = folder / (std::string(kind.name) + (withData ? "-data.png" : "-empty.png"));
    if (!graph->grab().save(QString::fromStdString(file.string())))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
}

// The text boxes and the plain surface the module pages build their read-outs from.
void renderWidgets(const std::filesystem::path& folder)
{
    QWidget page;
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(graphWidth, 240);
    page.setAutoFillBackground(true);
    page.setPalette(QPalette(Qt::black));
    page.show();
    auto* box = new CGraphDisplay(&page);
    box->setGeometry(10, 10, 380, box->heightForLines(2));
    box->setText(L"Oil level low: refill within 12 h");
    box->show();
    auto* shrinking = new CGraphDisplay(&page);
    shrinking->shrinkToFit = true;
    shrinking->setGeometry(400, 10, 120, 50);
    shrinking->setText(L"1234.5678");
    shrinking->show();
    CGraphDisplayRow rows[2];
    rows[0].create(&page, L"Temperature", L"\u00b0C");
    rows[1].create(&page, L"Battery", L"V");
    for (int r = 0; r < 2; ++r) {
        rows[r].place(10, 200, 330, 400, 100 + r * 40, 136 + r * 40);
        for (CGraphDisplay* b : { rows[r].label, rows[r].value, rows[r].unit })
            b->show();
    }
    rows[0].setValue(L"23.4");
    rows[1].setValue(L"7.92");
    auto* plain = new CGraphPlain(&page);
    plain->setGeometry(560, 10, 230, 220);
    plain->show();
    QPainter& painter = plain->beginDraw();
    painter.setPen(Qt::white);
    painter.drawText(plain->innerRect(), Qt::AlignCenter, QStringLiteral("owner's drawing"));
    plain->endDraw();
    page.grab().save(QString::fromStdString((folder / "text-boxes.png").string()));

    CGraphUltrasound ultrasound;
    ultrasound.setAttribute(Qt::WA_DontShowOnScreen);
    ultrasound.resize(graphWidth, ultrasound.preferredHeight());
    ultrasound.show();
    ultrasound.setLevelScale(0.0, 120.0);
    UltrasoundReadout readout;
    readout.level = 0.001 * std::pow(10.0, 62.0 / 20.0);
    readout.crestFactor = 4.7;
    ultrasound.setReadout(readout);
    ultrasound.redraw();
    ultrasound.grab().save(QString::fromStdString((folder / "ultrasound-widget.png").string()));
    readout.overload = true;
    ultrasound.setReadout(readout);
    ultrasound.redraw();
    ultrasound.grab().save(QString::fromStdString((folder / "ultrasound-widget-overload.png").string()));

    CGraphValues dials;
    dials.setAttribute(Qt::WA_DontShowOnScreen);
    dials.setCount(4);
    dials.title = true;
    dials.resize(graphWidth, graphHeight);
    dials.show();
    CGraphValues::Value values[4];
    const double amplitudes[4] = { 0.002, 0.05, 0.0, 1.0 };
    // Peaks in g of 100 mV/g accelerometers.
    for (int i = 0; i < 4; ++i)
        values[i] = { amplitudes[i] * 10.0, 0.1, L"g" };
    values[2].icpError = true;
    dials.setValues(values, 4);
    for (int step = 0; step < 12; ++step)
        dials.redraw();
    dials.grab().save(QString::fromStdString((folder / "value-dials.png").string()));

    QWidget oilPage;
    oilPage.setAttribute(Qt::WA_DontShowOnScreen);
    oilPage.resize(graphWidth, 3 * 130);
    oilPage.show();
    const OilPictureSet sets[3] = { OilPictureSet::Green, OilPictureSet::Yellow, OilPictureSet::Red };
    const double levels[3] = { 22.0, 58.0, 91.0 };
    for (int i = 0; i < 3; ++i) {
        auto* oil = new CGraphOil(&oilPage);
        oil->setGeometry(0, i * 130, graphWidth, 126);
        oil->show();
        oil->loadPictures();
        oil->choosePictures(sets[i]);
        oil->setValue(levels[i]);
        oil->setLow(i == 2);
        oil->redraw();
        oil->drawPicture(2);
    }
    oilPage.grab().save(QString::fromStdString((folder / "lubrication.png").string()));

    k6200::RecordBufferSet set;
    CGraphRecActual live(&set, 4, 4);
    live.setAttribute(Qt::WA_DontShowOnScreen);
    live.resize(graphWidth, graphHeight);
    live.show();
    live.redraw();
    live.grab().save(QString::fromStdString((folder / "recorder-live-empty.png").string()));
    set.valid = true;
    set.tacho.enabled = true;
    set.tacho.value = 24.75;
    for (size_t c = 0; c < 3; ++c) {
        k6200::RecordBufferSet::AcEntry& ac = set.ac[c];
        ac.enabled = true;
        ac.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
        ac.minimum = 0.0;
        ac.maximum = 0.0;
        for (int i = 0; i < 2048; ++i) {
            const double v = (1.0 + c) * std::sin(i * 0.05 * (c + 1)) + 0.2 * std::sin(i * 0.9);
            ac.values.push_back(v);
            ac.minimum = std::min(ac.minimum, v);
            ac.maximum = std::max(ac.maximum, v);
        }
        ac.count = 2048;
    }
    set.ac[1].flagA = 1;
    for (size_t c = 0; c < 3; ++c) {
        k6200::RecordBufferSet::ValueEntry& dc = set.dc[c];
        dc.enabled = true;
        dc.value = 4.0 + c;
        dc.factor = 0.8;
        dc.unit = k6200::Unit(k6200::UnitMetre, k6200::PrefixMilli);
    }
    set.dc[2].flagA = 1;
    live.redraw();
    live.grab().save(QString::fromStdString((folder / "recorder-live-data.png").string()));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::filesystem::path folder = argc > 1 ? argv[1] : "graphkinds";
    std::filesystem::create_directories(folder);
    GuiResources::instance().createFonts();
    // The program folder of the build tree, where the pictures lie.
    const std::filesystem::path program = std::filesystem::absolute(argv[0]).parent_path() / "../../Bin/Orv";
    k6200::PathTable::build(platform::widePath(std::filesystem::temp_directory_path() / "orv-graphkinds-data"),
        platform::widePath(program));
    registerGraphKinds(GraphFactory::instance());
    const std::vector<Kind> kinds = {
        { "time", k6200::DataTypeTime, fillTime, nullptr },
        { "time-revolution", k6200::DataTypeTime, fillTime, [](k6200::MeasurementRecord& m) { m.view.timeView = 1; } },
        { "time-delta-cursor", k6200::DataTypeDemodTime, fillTime,
            [](k6200::MeasurementRecord& m) { m.view.cursorType = 2; } },
        { "wideband", k6200::DataTypeWideband, fillValue, nullptr },
        { "wideband-trend", k6200::DataTypeWideband, fillValue,
            [](k6200::MeasurementRecord& m) { m.view.statisticsTable = 1; }, true },
        { "wideband-trend-limits", k6200::DataTypeWideband, fillValue, nullptr, true, false, true },
        { "ultrasound", k6200::DataTypeUltrasound, fillValues, nullptr },
        { "ultrasound-trend", k6200::DataTypeUltrasound, fillValues, nullptr, true },
        { "phase-shift", k6200::DataTypePhaseShift, fillValues, nullptr },
        { "phase-shift-trend", k6200::DataTypePhaseShift, fillValues, nullptr, true },
        { "phase-shift-polar", k6200::DataTypePhaseShift, fillValues,
            [](k6200::MeasurementRecord& m) { m.view.phaseShiftView = 1; }, true },
        { "octave", k6200::DataTypeOctaveSpectrum, fillOctave,
            [](k6200::MeasurementRecord& m) {
                const uint32_t third = 1;
                const uint32_t weightingA = 1;
                m.params.setOctaveResolution(&third);
                m.params.setFrequencyWeighting(&weightingA);
            } },
        { "orbit", k6200::DataTypeOrbit, fillOrbit, nullptr },
        { "orbit-signals-ab", k6200::DataTypeOrbit, fillOrbit,
            [](k6200::MeasurementRecord& m) { m.view.orbitView = 1; } },
        { "orbit-signals-xy", k6200::DataTypeOrbit, fillOrbit,
            [](k6200::MeasurementRecord& m) {
                m.view.orbitView = 2;
                m.view.cursorType = 1;
            } },
        { "filtered-orbit", k6200::DataTypeFilteredOrbit, fillOrders,
            [](k6200::MeasurementRecord& m) {
                const OrdersParam orders { 1, 6 };
                m.params.setOrders(&orders);
            } },
        { "filtered-orbit-orders", k6200::DataTypeFilteredOrbit, fillOrders,
            [](k6200::MeasurementRecord& m) {
                const OrdersParam orders { 1, 6 };
                m.params.setOrders(&orders);
                m.view.filteredOrbitView = 1;
            } },
        { "fresp-magnitude-phase", k6200::DataTypeFresp, fillFresp,
            [](k6200::MeasurementRecord& m) { m.view.frespView = 0; } },
        { "fresp-real-imaginary", k6200::DataTypeFresp, fillFresp,
            [](k6200::MeasurementRecord& m) { m.view.frespView = 1; } },
        { "fresp-nyquist", k6200::DataTypeFresp, fillFresp, [](k6200::MeasurementRecord& m) { m.view.frespView = 2; } },
        { "fresp-magnitude", k6200::DataTypeFresp, fillFresp,
            [](k6200::MeasurementRecord& m) { m.view.frespView = 3; } },
        { "fresp-phase", k6200::DataTypeFresp, fillFresp, [](k6200::MeasurementRecord& m) { m.view.frespView = 4; } },
        { "fresp-coherence", k6200::DataTypeFresp, fillFresp,
            [](k6200::MeasurementRecord& m) { m.view.frespView = 5; } },
        { "fresp-time", k6200::DataTypeFresp, fillFresp, [](k6200::MeasurementRecord& m) { m.view.frespView = 6; } },
        { "fresp-spectra", k6200::DataTypeFresp, fillFresp, [](k6200::MeasurementRecord& m) { m.view.frespView = 7; } },
        { "cepstrum", k6200::DataTypeCepstrum, fillCepstrum, nullptr },
        { "cepstrum-periodic", k6200::DataTypeCepstrum, fillCepstrum,
            [](k6200::MeasurementRecord& m) { m.view.cursorType = 1; } },
        { "zelt", k6200::DataTypeZelt, fillZelt, nullptr },
        { "orders", k6200::DataTypeOrda, fillValues, [](k6200::MeasurementRecord& m) { m.view.ordersTable = 1; } },
        { "aps", k6200::DataTypeAps, fillValues, nullptr },
        { "orders-trend-time", k6200::DataTypeOrda, fillValues, [](k6200::MeasurementRecord& m) { m.view.apsView = 1; },
            true, true },
        { "orders-trend-speed", k6200::DataTypeOrda, fillValues,
            [](k6200::MeasurementRecord& m) { m.view.apsView = 2; }, true, true },
        { "orders-trend-deviation", k6200::DataTypeOrda, fillValues,
            [](k6200::MeasurementRecord& m) { m.view.apsView = 3; }, true, true },
        { "orders-trend-polar", k6200::DataTypeOrda, fillValues,
            [](k6200::MeasurementRecord& m) { m.view.apsView = 4; }, true, true },
        { "orders-trend-3d", k6200::DataTypeOrda, fillValues, [](k6200::MeasurementRecord& m) { m.view.apsView = 5; },
            true, true },
        { "centre-line", k6200::DataTypeCenterLine, fillValues, nullptr },
        { "centre-line-path", k6200::DataTypeCenterLine, fillValues, nullptr, true },
        { "centre-line-ab", k6200::DataTypeCenterLine, fillValues,
            [](k6200::MeasurementRecord& m) { m.view.orbitView = 1; }, true },
        { "on-off", k6200::DataTypeBinaryInput, fillValues, nullptr },
        { "spectrum-cascade", k6200::DataTypeSpec, fillValues,
            [](k6200::MeasurementRecord& m) {
                m.view.spectrumView = 1;
                m.view.axisZ = 1;
            },
            true },
        { "spectrum-spectrograph", k6200::DataTypeSpec, fillValues,
            [](k6200::MeasurementRecord& m) {
                m.view.spectrumView = 2;
                m.view.axisZ = 1;
            },
            true },
        { "record", k6200::DataTypeRecord, fillValues,
            [](k6200::MeasurementRecord& m) {
                m.params.params<k6200::RecordParams>()->triggerSettings.lengthLimit = 5.0f;
            } },
        { "fault-source", k6200::DataTypeMorav, fillValues, nullptr },
    };
    for (const Kind& kind : kinds) {
        render(kind, folder, true);
        render(kind, folder, false);
    }
    renderWidgets(folder);
    return 0;
}
