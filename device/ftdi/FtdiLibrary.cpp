/*
 * Loads libftdi1 with dlopen, keeps its functions in a table of pointers, and uses that table to
 * list and open USB bridges and to run each open one. Load fills the table as a whole or leaves
 * the library unloaded; listing and opening then work on a fresh libftdi context per call. Listing
 * frees its context before it returns, while a successful open hands it to the returned device,
 * which frees it on close. Devices keep a reference to the table, so they have to be gone before
 * Unload or another Load.
 */
#include "device/ftdi/FtdiLibrary.h"

#include <chrono>
#include <type_traits>

#include <dlfcn.h>
#include <libftdi1/ftdi.h>

#include "device/ftdi/FtdiStatus.h"

// The library's functions the program calls, resolved by name.
struct FtdiLibrary::Api {
    // decltype takes the exact signature from the libftdi header without referring to the symbol
    // itself, so the program links without the library. A function added here also needs its
    // resolve line in Load, or its pointer stays null.
    decltype(&::ftdi_new) ftdi_new = nullptr;
    decltype(&::ftdi_free) ftdi_free = nullptr;
    decltype(&::ftdi_usb_find_all) ftdi_usb_find_all = nullptr;
    decltype(&::ftdi_list_free) ftdi_list_free = nullptr;
    decltype(&::ftdi_usb_get_strings) ftdi_usb_get_strings = nullptr;
    decltype(&::ftdi_usb_open_dev) ftdi_usb_open_dev = nullptr;
    decltype(&::ftdi_usb_close) ftdi_usb_close = nullptr;
    decltype(&::ftdi_read_data) ftdi_read_data = nullptr;
    decltype(&::ftdi_write_data) ftdi_write_data = nullptr;
    decltype(&::ftdi_read_data_set_chunksize) ftdi_read_data_set_chunksize = nullptr;
    decltype(&::ftdi_write_data_set_chunksize) ftdi_write_data_set_chunksize = nullptr;
    decltype(&::ftdi_set_latency_timer) ftdi_set_latency_timer = nullptr;
    decltype(&::ftdi_set_baudrate) ftdi_set_baudrate = nullptr;
    decltype(&::ftdi_set_line_property) ftdi_set_line_property = nullptr;
    decltype(&::ftdi_tciflush) ftdi_tciflush = nullptr;
    decltype(&::ftdi_tcoflush) ftdi_tcoflush = nullptr;
    decltype(&::ftdi_tcioflush) ftdi_tcioflush = nullptr;
};

namespace {

// libftdi's own default for both directions; the callers set their time-outs right after opening.
constexpr uint32_t DefaultTimeoutMs = 5000;

// Owns one opened context; a null context_ marks the device as closed, and each operation then
// returns FtInvalidHandle before it reaches the library.
class LibftdiDevice final : public FtdiDevice {
public:
    LibftdiDevice(const FtdiLibrary::Api& api, ftdi_context* context) : api_(api), context_(context) {}
    ~LibftdiDevice() override { close(); }

    // The null check lets the destructor call this again after an explicit close, so the context
    // is freed once. It is freed even when the USB close reports an error, so a failed close
    // cannot be retried.
    uint32_t close() override
    {
        if (context_ == nullptr) {
            return FtInvalidHandle;
        }
        const int result = api_.ftdi_usb_close(context_);
        api_.ftdi_free(context_);
        context_ = nullptr;
        return result == 0 ? FtOk : FtIoError;
    }

    uint32_t read(void* buffer, uint32_t length, uint32_t& count) override
    {
        count = 0;
        if (context_ == nullptr) {
            return FtInvalidHandle;
        }
        // libftdi returns what has arrived; the callers expect to wait for the whole length.
        auto* bytes = static_cast<unsigned char*>(buffer);
        // The deadline covers the whole request, not each library call. With length 8, a call that
        // brings 5 bytes sets count to 5 and the next one asks for 3 at offset 5; if the time is
        // up after the first call, the result is FtOk with count 5.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs_);
        while (count < length) {
            const int got = api_.ftdi_read_data(context_, bytes + count, static_cast<int>(length - count));
            if (got < 0) {
                return FtIoError;
            }
            count += static_cast<uint32_t>(got);
            // Tested after the library call, so even a read time-out of 0 polls the device once.
            if (count < length && std::chrono::steady_clock::now() >= deadline) {
                break;
            }
        }
        return FtOk;
    }

    uint32_t write(const void* buffer, uint32_t length, uint32_t& count) override
    {
        count = 0;
        if (context_ == nullptr) {
            return FtInvalidHandle;
        }
        const int written = api_.ftdi_write_data(context_, static_cast<const unsigned char*>(buffer),
            static_cast<int>(length));
        if (written < 0) {
            return FtIoError;
        }
        count = static_cast<uint32_t>(written);
        return FtOk;
    }

    uint32_t setTimeouts(uint32_t readMs, uint32_t writeMs) override
    {
        if (context_ == nullptr) {
            return FtInvalidHandle;
        }
        // The read limit is kept twice: here for the deadline over the whole read, and in the
        // context for libftdi's single USB transfers.
        readTimeoutMs_ = readMs;
        context_->usb_read_timeout = static_cast<int>(readMs);
        context_->usb_write_timeout = static_cast<int>(writeMs);
        return FtOk;
    }

    uint32_t setUsbParameters(uint32_t inTransferSize, uint32_t outTransferSize) override
    {
        if (context_ == nullptr) {
            return FtInvalidHandle;
        }
        if (api_.ftdi_read_data_set_chunksize(context_, inTransferSize) < 0
            || api_.ftdi_write_data_set_chunksize(context_, outTransferSize) < 0) {
            return FtIoError;
        }
        return FtOk;
    }

    uint32_t setLatencyTimer(uint8_t milliseconds) override
    {
        if (context_ == nullptr) {
            return FtInvalidHandle;
        }
        return api_.ftdi_set_latency_timer(context_, milliseconds) == 0 ? FtOk : FtIoError;
    }

    uint32_t setBaudRate(uint32_t baudRate) override
    {
        if (context_ == nullptr) {
            return FtInvalidHandle;
        }
        const int result = api_.ftdi_set_baudrate(context_, static_cast<int>(baudRate));
        // libftdi gives -1 for a rate it cannot produce and other negative values for USB trouble.
        return result == 0 ? FtOk : result == -1 ? FtInvalidBaudRate : FtIoError;
    }

    uint32_t setDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) override
    {
        if (context_ == nullptr) {
            return FtInvalidHandle;
        }
        // The driver's codes and libftdi's enumerations share their numbers.
        if ((wordLength != BITS_7 && wordLength != BITS_8) || (stopBits != STOP_BIT_1 && stopBits != STOP_BIT_2)
            || parity > SPACE) {
            // Stop-bit code 1, which libftdi reads as one and a half, ends here, as do word
            // lengths other than 7 and 8 and parity codes above 4.
            return FtInvalidParameter;
        }
        const int result = api_.ftdi_set_line_property(context_, static_cast<ftdi_bits_type>(wordLength),
            static_cast<ftdi_stopbits_type>(stopBits), static_cast<ftdi_parity_type>(parity));
        return result == 0 ? FtOk : FtIoError;
    }

    uint32_t purge(uint32_t mask) override
    {
        if (context_ == nullptr) {
            return FtInvalidHandle;
        }
        const bool rx = (mask & PurgeRx) != 0;
        const bool tx = (mask & PurgeTx) != 0;
        // A mask without either bit calls nothing and reports success.
        int result = 0;
        if (rx && tx) {
            result = api_.ftdi_tcioflush(context_);
        } else if (rx) {
            result = api_.ftdi_tciflush(context_);
        } else if (tx) {
            result = api_.ftdi_tcoflush(context_);
        }
        return result == 0 ? FtOk : FtIoError;
    }

private:
    const FtdiLibrary::Api& api_;
    ftdi_context* context_;
    uint32_t readTimeoutMs_ = DefaultTimeoutMs;
};

// All FTDI bridges on the bus, freed with the context's list function.
class DeviceList {
public:
    DeviceList(const FtdiLibrary::Api& api, ftdi_context* context) : api_(api)
    {
        // Vendor and product 0 make libftdi search for its default FTDI ids. The count it returns
        // may be 0, which is still ok; a negative value is an error.
        found_ = api_.ftdi_usb_find_all(context, &list_, 0, 0);
    }
    ~DeviceList() { api_.ftdi_list_free(&list_); }
    // A copy would free the same list twice.
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;

    bool ok() const { return found_ >= 0; }
    ftdi_device_list* first() const { return list_; }

private:
    const FtdiLibrary::Api& api_;
    ftdi_device_list* list_ = nullptr;
    int found_ = 0;
};

// Both strings must be readable, else info is left as it was; the manufacturer is not asked for,
// hence the null pointer and length 0.
bool readStrings(const FtdiLibrary::Api& api, ftdi_context* context, libusb_device* device, FtdiDeviceInfo& info)
{
    char description[128] = {};
    char serial[128] = {};
    if (api.ftdi_usb_get_strings(context, device, nullptr, 0, description, sizeof description, serial,
            sizeof serial) < 0) {
        return false;
    }
    info.description = description;
    info.serialNumber = serial;
    return true;
}

} // namespace

FtdiLibrary& FtdiLibrary::instance()
{
    // The function-local static is built on first use and destroyed at process exit, where the
    // destructor unloads the library.
    static FtdiLibrary library;
    return library;
}

FtdiLibrary::FtdiLibrary() = default;

FtdiLibrary::~FtdiLibrary()
{
    Unload();
}

void FtdiLibrary::Load(const std::string& libraryName)
{
    Unload();
    loadFailure_.clear();
    // RTLD_NOW makes an unmet dependency fail here instead of at a later call, and RTLD_LOCAL
    // keeps the library's symbols out of the lookup for libraries loaded later.
    handle_ = ::dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = ::dlerror();
        loadFailure_ = reason != nullptr ? reason : libraryName + ": cannot be loaded";
        return;
    }
    auto api = std::make_unique<Api>();
    // Stops at the first missing name, so loadFailure_ names that one; libm.so.6, for instance,
    // gives "libm.so.6: function ftdi_new missing".
    auto resolve = [&](auto& function, const char* name) {
        if (!loadFailure_.empty()) {
            return;
        }
        void* address = ::dlsym(handle_, name);
        if (address == nullptr) {
            loadFailure_ = libraryName + ": function " + name + " missing";
            return;
        }
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
    };
    resolve(api->ftdi_new, "ftdi_new");
    resolve(api->ftdi_free, "ftdi_free");
    resolve(api->ftdi_usb_find_all, "ftdi_usb_find_all");
    resolve(api->ftdi_list_free, "ftdi_list_free");
    resolve(api->ftdi_usb_get_strings, "ftdi_usb_get_strings");
    resolve(api->ftdi_usb_open_dev, "ftdi_usb_open_dev");
    resolve(api->ftdi_usb_close, "ftdi_usb_close");
    resolve(api->ftdi_read_data, "ftdi_read_data");
    resolve(api->ftdi_write_data, "ftdi_write_data");
    resolve(api->ftdi_read_data_set_chunksize, "ftdi_read_data_set_chunksize");
    resolve(api->ftdi_write_data_set_chunksize, "ftdi_write_data_set_chunksize");
    resolve(api->ftdi_set_latency_timer, "ftdi_set_latency_timer");
    resolve(api->ftdi_set_baudrate, "ftdi_set_baudrate");
    resolve(api->ftdi_set_line_property, "ftdi_set_line_property");
    resolve(api->ftdi_tciflush, "ftdi_tciflush");
    resolve(api->ftdi_tcoflush, "ftdi_tcoflush");
    resolve(api->ftdi_tcioflush, "ftdi_tcioflush");
    // The table reaches api_ only when complete; with a gap, the handle is closed again so that
    // isLoaded gives false.
    if (!loadFailure_.empty()) {
        const std::string failure = loadFailure_;
        Unload();
        loadFailure_ = failure;
        return;
    }
    api_ = std::move(api);
}

std::string FtdiLibrary::notLoadedReason() const
{
    return loadFailure_.empty() ? FtdiDriver::notLoadedReason() : loadFailure_;
}

void FtdiLibrary::Unload()
{
    if (handle_ != nullptr) {
        ::dlclose(handle_);
        handle_ = nullptr;
    }
    api_.reset();
}

bool FtdiLibrary::isLoaded() const
{
    // Outside Load and Unload, handle_ and api_ are set or empty together, so this check also
    // covers the use of api_ in listDevices and open.
    return handle_ != nullptr;
}

uint32_t FtdiLibrary::listDevices(std::vector<FtdiDeviceInfo>& devices)
{
    devices.clear();
    if (!isLoaded()) {
        return FtDeviceNotFound;
    }
    ftdi_context* context = api_->ftdi_new();
    if (context == nullptr) {
        return FtOtherError;
    }
    uint32_t status = FtOk;
    {
        // The inner block ends the list's life before ftdi_free, because its entries hold
        // references to USB devices that belong to the context.
        DeviceList list(*api_, context);
        if (!list.ok()) {
            status = FtIoError;
        }
        for (ftdi_device_list* node = list.first(); node != nullptr; node = node->next) {
            FtdiDeviceInfo info;
            // A bridge whose strings cannot be read cannot be opened either.
            if (readStrings(*api_, context, node->dev, info)) {
                devices.push_back(std::move(info));
            }
        }
    }
    api_->ftdi_free(context);
    return status;
}

uint32_t FtdiLibrary::open(const std::string& key, OpenBy by, std::unique_ptr<FtdiDevice>& device)
{
    device.reset();
    if (!isLoaded()) {
        return FtDeviceNotFound;
    }
    ftdi_context* context = api_->ftdi_new();
    if (context == nullptr) {
        return FtOtherError;
    }
    uint32_t status = FtDeviceNotFound;
    {
        DeviceList list(*api_, context);
        for (ftdi_device_list* node = list.first(); node != nullptr; node = node->next) {
            FtdiDeviceInfo info;
            if (!readStrings(*api_, context, node->dev, info)) {
                continue;
            }
            if ((by == OpenBy::SerialNumber ? info.serialNumber : info.description) != key) {
                continue;
            }
            // The first match decides: with two bridges of one description the second is not
            // tried, even when the first cannot be opened. The open handle holds its own USB
            // reference, so freeing the list afterwards does not disturb it.
            status = api_->ftdi_usb_open_dev(context, node->dev) == 0 ? FtOk : FtDeviceNotOpened;
            break;
        }
    }
    if (status != FtOk) {
        api_->ftdi_free(context);
        return status;
    }
    auto opened = std::make_unique<LibftdiDevice>(*api_, context);
    opened->setTimeouts(DefaultTimeoutMs, DefaultTimeoutMs);
    device = std::move(opened);
    return FtOk;
}
