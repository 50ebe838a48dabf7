#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "device/source/SignalSourceGenerated.h"
#include "device/source/ToneProgram.h"

// Where the demo source finds its files: the configured demo file in the demo folder, and
// "demo1.txt" and "demo2.txt" in the data folder.
struct DemoFiles {
    std::filesystem::path dataFolder;
    std::filesystem::path demoFolder;
    // The "demo file" setting.
    std::wstring demoFile;

    // The program's folders with the run's demo file.
    static DemoFiles configured(std::wstring demoFile);
};

// Channel 1 is the sum of up to three tones read from demo files, with a tacho pulse at every
// upward zero crossing; the other channels are silent.
class SignalSourceDemo : public SignalSourceGenerated {
public:
    explicit SignalSourceDemo(DemoFiles files);
    ~SignalSourceDemo() override;

    std::wstring name() const override { return L"DEMO"; }
    // Loads the tone programs; false when the configured demo file is not set or not readable.
    bool connect() override;

protected:
    void startGenerators() override;
    bool readBlock(uint8_t* buffer, uint32_t length) override;

private:
    DemoFiles files_;
    std::array<std::unique_ptr<ToneProgram>, 3> programs_;
    double lastSample_ = -1.0;
    std::array<double, 3> phases_ {};
};
