/*
 * Runs one measurement on four channels and draws the values, as a base for the measuring pages.
 * The nodes describe the measurement; start() makes the buffers from them and hands these to a new
 * engine, and readings() takes the values out for painting and evaluation. The buffers stay when
 * tick() drops the finished engine, so the last values remain on show. A page must call
 * makeNodes() before it uses params().
 */
#include "module/selftest/page/TestScreenMeas.h"

#include <QPainter>

#include <mutex>

#include "core/buffer/DataBufferStatic.h"
#include "core/instrument/InstrumentState.h"
#include "core/settings/Config.h"
#include "core/settings/IniValue.h"
#include "core/util/AbsentValueText.h"
#include "core/util/NoValue.h"
#include "core/util/Printf.h"
#include "device/engine/MeasEngine.h"
#include "module/selftest/page/ScreenModulTests.h"
#include "text/format/NumberText.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MeasStatusPanel.h"

int testsInt(const wchar_t* key, int fallback)
{
    // The current file is asked for at each call, so a switch to another one counts from the next
    // call.
    return readIniInt(L"TESTS", key, fallback, Config::instance().currentFile());
}

double testsDouble(const wchar_t* key, double fallback)
{
    return readIniDouble(L"TESTS", key, fallback, Config::instance().currentFile());
}

TestScreenMeas::TestScreenMeas(ScreenModulTests& module, const std::wstring& label, std::wstring unitText)
    : TestScreen(module)
    , label_(label)
    , unitText_(std::move(unitText))
{
}

TestScreenMeas::~TestScreenMeas() = default;

k6200::MeasParams& TestScreenMeas::params(int channel)
{
    // Nothing is checked here: the channel must be 0 to 3 and its node must already hold a
    // measurement.
    return nodes_[static_cast<size_t>(channel)].content.measurement()->params;
}

void TestScreenMeas::makeNodes(k6200::DataType type, const k6200::Unit& unit)
{
    for (int channel = 0; channel < 4; ++channel) {
        k6200::TreeNode& node = nodes_[static_cast<size_t>(channel)];
        node.initDefaultMeasurement();
        // Ids start at 1 while channels start at 0, so channel 3 has id 4.
        node.id = static_cast<uint32_t>(channel + 1);
        // This replaces the whole parameter set, so the input and unit are set after it, and a
        // page sets its band, samples and averages after makeNodes().
        params(channel) = k6200::MeasParams(type);
        const auto input = static_cast<uint8_t>(channel);
        params(channel).setChannel1(&input);
        params(channel).setUnit(&unit);
    }
}

void TestScreenMeas::setAverages(int averages)
{
    // Clamped before the cast to eight bits: 300 becomes 255, where the cast alone would give 44,
    // and 0 becomes 1.
    const auto count = static_cast<uint8_t>(std::clamp(averages, 1, 255));
    for (int channel = 0; channel < 4; ++channel) {
        params(channel).setAverageCount(&count);
    }
}

void TestScreenMeas::resetResults()
{
    for (auto& buffer : buffers_) {
        // There are no buffers until the first start().
        if (buffer) {
            std::lock_guard lock(*buffer);
            buffer->reset();
        }
    }
    update();
}

calibConstants::Readings TestScreenMeas::readings()
{
    calibConstants::Readings out {};
    for (int channel = 0; channel < 4; ++channel) {
        out[static_cast<size_t>(channel)].value = kNoValue;
        // The cast gives null both for a missing buffer and for one of another kind; the channel
        // then keeps kNoValue.
        auto* value = dynamic_cast<k6200::DataBufferStatic*>(buffers_[static_cast<size_t>(channel)].get());
        if (value == nullptr) {
            continue;
        }
        // The engine is given pointers to these same buffers, so the result flag, average count
        // and value are read under one lock to belong together.
        std::lock_guard lock(*value);
        const uint8_t* required = params(channel).getAverageCount();
        // With 8 averages set, a run stopped after 5 still hands out its value but is not
        // complete. Without a set count, any result is complete.
        out[static_cast<size_t>(channel)].complete
            = value->hasResult && (required == nullptr || value->header.averages >= *required);
        out[static_cast<size_t>(channel)].value = value->hasResult ? value->value : kNoValue;
    }
    return out;
}

bool TestScreenMeas::start()
{
    k6200::InstrumentState::instance().resetUnitStatus();
    // The buffers follow the nodes as the page has set them for this run.
    for (int channel = 0; channel < 4; ++channel) {
        // This replaces the buffers of the run before, so no engine may still be using them;
        // tick() drops the engine once its run is over.
        buffers_[static_cast<size_t>(channel)] = k6200::CreateDataBuffer(&nodes_[static_cast<size_t>(channel)]);
    }
    engine_ = module_.newEngine();
    std::vector<std::wstring> errors;
    if (!engine_->open(RunInputs::current(), errors)) {
        engine_.reset();
        showMessageLines(title(), errors);
        return false;
    }
    engine_->setUnitsTriggerMode(0);
    engine_->setUnitsStopMode(isMeasureMode() ? 1 : 0);
    std::vector<std::wstring> warnings;
    for (auto& buffer : buffers_) {
        int32_t status = 0;
        // All four buffers are added before the messages are looked at, so one dialog can cover
        // every channel.
        engine_->addBuffer(buffer.get(), status, errors, warnings);
    }
    // Warnings cancel the start just as errors do, but are shown only when there are no errors.
    const std::vector<std::wstring>& shown = errors.empty() ? warnings : errors;
    if (!shown.empty()) {
        std::vector<std::wstring> lines = shown;
        engine_.reset();
        showMessageLines(title(), lines);
        return false;
    }
    if (!engine_->prepare(errors)) {
        engine_.reset();
        showMessageLines(title(), errors);
        return false;
    }
    createMeasStatusPanel(module_.statusBar(), showsRunPanel());
    if (!engine_->start()) {
        engine_.reset();
        return false;
    }
    return true;
}

void TestScreenMeas::stop()
{
    if (engine_) {
        // The engine is kept here, since it may still be running down; tick() releases it when
        // isRunning() turns false.
        engine_->stopDevices(false);
    }
}

void TestScreenMeas::tick()
{
    // Repaints also on the tick that finds the run over, so the final values get drawn.
    update();
    if (engine_ && !engine_->isRunning()) {
        engine_.reset();
    }
}

QColor TestScreenMeas::rowColour(int, double) const
{
    return toQColor(GuiResources::instance().colour(FixedColour::Black));
}

void TestScreenMeas::paintEvent(QPaintEvent*)
{
    const GuiResources& resources = GuiResources::instance();
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(resources.colour(FixedColour::White)));
    painter.setFont(resources.font(GuiFont::LargeDisplay));
    // Rows are one and a half font heights apart: a height of 40 gives 60, so channel index 2
    // starts at 20 + 2 * 60 = 140.
    const int rowHeight = painter.fontMetrics().height() * 3 / 2;
    const calibConstants::Readings values = readings();
    for (int channel = 0; channel < 4; ++channel) {
        const double value = values[static_cast<size_t>(channel)].value;
        const std::wstring text = printfText(L"%s %d: ", label_, channel + 1)
            + numberText(value, 6, false, false, false) + L" " + unitText_;
        painter.setPen(rowColour(channel, value));
        painter.drawText(QRect(20, 20 + channel * rowHeight, width() - 40, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
            qText(text));
    }
    // The progress of the last channel's averages.
    k6200::DataBuffer* last = buffers_[3].get();
    if (last != nullptr) {
        // readings() has released its locks by now, so this buffer can be locked again.
        std::lock_guard lock(*last);
        const uint8_t* required = params(3).getAverageCount();
        // Nothing is drawn before the first average is in; after that the right end of the fourth
        // row shows, say, "3 / 8".
        if (last->hasResult && last->header.averages >= 1 && required != nullptr) {
            painter.setPen(toQColor(resources.colour(FixedColour::Black)));
            painter.drawText(QRect(20, 20 + 3 * rowHeight, width() - 40, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                qText(printfText(L"%d / %d", last->header.averages, *required)));
        }
    }
}
