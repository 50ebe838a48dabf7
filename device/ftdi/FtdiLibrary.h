#pragma once

#include <memory>
#include <string>

#include "device/ftdi/FtdiDriver.h"

// The USB bridge driver (libftdi1), loaded at run time so that the program starts and runs
// without it. Load is called once at start and Unload at the end, while no other thread uses
// the library.
class FtdiLibrary : public FtdiDriver {
public:
    static constexpr const char* DefaultName = "libftdi1.so.2";

    // The library of the process.
    static FtdiLibrary& instance();

    FtdiLibrary();
    ~FtdiLibrary() override;
    FtdiLibrary(const FtdiLibrary&) = delete;
    FtdiLibrary& operator=(const FtdiLibrary&) = delete;

    // Unloads, then loads the library and resolves every function it needs; when the library or
    // any function is missing it stays unloaded and loadFailure() tells why.
    void Load(const std::string& libraryName = DefaultName);
    void Unload();
    // Why the last Load failed, for the log; empty after a successful one.
    const std::string& loadFailure() const { return loadFailure_; }

    bool isLoaded() const override;
    std::string notLoadedReason() const override;
    uint32_t listDevices(std::vector<FtdiDeviceInfo>& devices) override;
    uint32_t open(const std::string& key, OpenBy by, std::unique_ptr<FtdiDevice>& device) override;

    struct Api;

private:
    void* handle_ = nullptr;
    std::unique_ptr<Api> api_;
    std::string loadFailure_;
};
