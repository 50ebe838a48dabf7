/*
 * Wraps device transfers so that failures end up as a stored text instead of a return value.
 * Callers of read and write see the byte count and can fetch the message under the error lock.
 */
#include "device/ftdi/CommThread.h"

#include "core/util/CodePageText.h"

std::wstring CommThread::lastErrorText() const
{
    std::lock_guard guard(errorLock_);
    return lastError_;
}

void CommThread::setError(const std::wstring& text)
{
    std::wstring message = text;
    if (!device_.isOk()) {
        message += L"\n" + fromMultiByteText(device_.statusText(), LanguageCodePage);
    }
    std::lock_guard guard(errorLock_);
    // The first error closes the gate, so later ones cannot replace it.
    if (errorOpen_) {
        if (lastError_.empty()) {
            lastError_ = message;
        }
        errorOpen_ = false;
    }
}

void CommThread::read(void* buffer, uint32_t length, uint32_t& count)
{
    count = 0;
    if (!device_.read(buffer, length, count)) {
        setError(L"Error read");
    }
}

void CommThread::write(const void* buffer, uint32_t length, uint32_t& count)
{
    if (!device_.write(buffer, length, count)) {
        setError(L"Error write");
    }
}

void CommThread::writeAll(const void* buffer, uint32_t length)
{
    uint32_t count = 0;
    write(buffer, length, count);
    // If write already failed, its message has closed the gate and this one is dropped; it counts
    // when the device reports success but took fewer bytes.
    if (count < length) {
        setError(L"Error write timeout");
    }
}

void CommThread::writeText(const std::string& text)
{
    writeAll(text.data(), static_cast<uint32_t>(text.size()));
}
