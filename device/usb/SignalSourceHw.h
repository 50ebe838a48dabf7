#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "device/ftdi/FtdiDriver.h"
#include "device/source/SignalSource.h"
#include "device/usb/DeviceCommand.h"
#include "device/usb/SetupCommand.h"
#include "device/usb/UsbUnitTable.h"

// Settings of the USB measuring unit source, taken from the settings store by its owner.
struct HwSourceSettings {
    // The code the unit asks before it gives its configuration block.
    static constexpr const char* DefaultConfigAccessCode = "ORVCFG7";

    SetupOptions setup;
    std::string configAccessCode = DefaultConfigAccessCode;
};

// The signal source of a USB measuring unit: opened by its serial number, set up with command
// packets, streamed in 31744-byte reads into the block ring, stopped and released again. The
// device handle is used by one thread at a time: the caller's before the reader starts and after
// it has ended, the reader thread in between.
class SignalSourceHw : public SignalSource {
public:
    static constexpr uint32_t ReadLength = 31744;
    static constexpr uint32_t RingBytes = 25000000;

    // Errors given to the unit status.
    enum Error : int {
        SetupNotSent = 5,
        SetupNotReceived = 6,
        SetupChecksum = 7,
        SetupNotAnEcho = 8,
        StartNotSent = 11,
        ReadingError = 14,
    };

    SignalSourceHw(FtdiDriver& driver, const UsbUnitTable& units, HwSourceSettings settings = {});
    ~SignalSourceHw() override;

    bool isSimulated() const override { return false; }
    bool attach(k6200::MeasuringUnit* unit) override;
    bool connect() override;
    // The probe found no unit of this index, or the USB bridge library is not installed.
    bool unitMissing() const override;
    bool disconnect() override;
    bool setSignalSettings(const SignalSettings& settings) override;
    bool setup() override;
    bool startReading(int32_t preBlocks) override;
    bool stopTransfer() override;
    bool getBlock(const uint8_t*& block, uint32_t& length) override;
    uint32_t bufferedBytes() const override { return bytesWaiting_.load(); }

    bool connectBySerial(const std::string& serial);
    void closeDevice();
    bool isOpen() const { return device_ != nullptr; }
    int32_t unitIndex() const { return unitIndex_; }

    bool sendCommand(const uint8_t* bytes, uint32_t count);
    bool sendCommandQuiet(const uint8_t* bytes, uint32_t count);
    bool receiveAnswer(uint8_t* buffer, uint32_t count);
    bool receiveAnswerQuiet(uint8_t* buffer, uint32_t count);
    bool checkAnswer(uint8_t command, const uint8_t* answer, uint32_t length);
    // Reads and drops what the unit still sends, for up to the given time.
    void drainInput(uint32_t milliseconds);
    bool sendStart();
    bool sendStop();
    bool sendReset();
    bool queryStatus(bool& running);
    // The set-up exchange with up to three attempts; the answer's floats come back in host order.
    bool exchangeSetup(DeviceCommand& command, DeviceCommand& answer);
    // Switches the sensor supplies of the unit's ICP channels, so they stay on between runs.
    bool setModuleChannels(const k6200::MeasuringUnit* unit, DeviceCommand* answer = nullptr);
    // On a temporary source: connects to the unit, switches its supplies and closes again.
    int configureUnitChannels(k6200::MeasuringUnit* unit, DeviceCommand* answer = nullptr);

    // The unit's 528-byte configuration block (unit 0). Neither disconnects.
    bool readConfigBlock(uint8_t* block);
    bool writeConfigBlock(const uint8_t* block);

    // The status-value stream of the status pages.
    bool startOutput(bool flag, float value);
    bool setOutputQuiet(bool flag, float value);
    bool readOutputValues(uint32_t& value32, uint16_t& value16a, uint16_t& value16b, uint16_t& value16c);
    bool stopOutput();

protected:
    void readerLoop() override;
    bool readBlock(uint8_t*, uint32_t) override { return true; }
    bool onReadingStart() override;
    bool onReadingStop() override;
    bool onInputBufferFull() override;

private:
    bool send(const uint8_t* bytes, uint32_t count, bool quiet);
    bool receive(uint8_t* buffer, uint32_t count, bool quiet);
    bool readStream(uint8_t* buffer, uint32_t count);
    void waitAfterResume();

    FtdiDriver& driver_;
    const UsbUnitTable& units_;
    HwSourceSettings settings_;
    int32_t unitIndex_ = -1;
    std::unique_ptr<FtdiDevice> device_;
    uint32_t ftStatus_ = 0;
};
