#pragma once

// A test page that measures the four channels of the first unit with a measuring engine, one
// measurement node per channel, and shows one row per channel.

#include <QColor>

#include <array>
#include <memory>
#include <string>

#include "core/buffer/DataBuffer.h"
#include "core/measure/DataType.h"
#include "core/project/TreeNode.h"
#include "module/selftest/model/CalibConstants.h"
#include "module/selftest/page/TestScreen.h"

class MeasEngine;

class TestScreenMeas : public TestScreen {
public:
    TestScreenMeas(ScreenModulTests& module, const std::wstring& label, std::wstring unitText);
    ~TestScreenMeas() override;

    bool isRunning() const override { return engine_ != nullptr; }
    bool start() override;
    void stop() override;
    void tick() override;

    k6200::DataBuffer& buffer(int channel) { return *buffers_[static_cast<size_t>(channel)]; }
    // Each channel's value and whether it holds every average its node asks for.
    calibConstants::Readings readings();

protected:
    // Node of each channel: the measurement type, its channel and unit; the page sets the rest.
    k6200::MeasParams& params(int channel);
    void makeNodes(k6200::DataType type, const k6200::Unit& unit);
    void setAverages(int averages);
    // The results of the four channels go.
    void resetResults();

    // The run panel shows its notice and warnings over the run.
    virtual bool showsRunPanel() const { return false; }
    // The units measure on until stopped, instead of ending after the averages.
    virtual bool isMeasureMode() const { return false; }
    virtual QColor rowColour(int channel, double value) const;

    void paintEvent(QPaintEvent* event) override;

    std::wstring label_;
    std::wstring unitText_;

private:
    std::array<k6200::TreeNode, 4> nodes_;
    std::array<std::unique_ptr<k6200::DataBuffer>, 4> buffers_;
    std::unique_ptr<MeasEngine> engine_;
};

// The settings of section "TESTS" of the current settings file.
int testsInt(const wchar_t* key, int fallback);
double testsDouble(const wchar_t* key, double fallback);
