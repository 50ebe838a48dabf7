#pragma once

#include <unistd.h>

// Owns a system handle (a file descriptor) and closes it when cleared or destroyed.
class HandleHolder {
public:
    HandleHolder() = default;
    explicit HandleHolder(int handle)
        : handle_(handle)
    {
    }
    ~HandleHolder() { close(); }
    HandleHolder(const HandleHolder&) = delete;
    HandleHolder& operator=(const HandleHolder&) = delete;

    int get() const { return handle_; }
    bool isOpen() const { return handle_ >= 0; }
    void reset(int handle)
    {
        close();
        handle_ = handle;
    }
    // True when a handle was held and closing it succeeded; the holder is empty afterwards.
    bool close()
    {
        if (handle_ < 0) {
            return false;
        }
        int handle = handle_;
        handle_ = -1;
        return ::close(handle) == 0;
    }

private:
    int handle_ = -1;
};
