#pragma once

#include <string>

#include "device/serial/ComPortLink.h"

// The input multiplexer of an online installation on a serial port: one ASCII command "MPX:%x;"
// switches the units' inputs to another group of sensors, and the multiplexer answers "ACK;" when
// it has switched. Only a position it confirmed counts as selected.
class Multiplexer {
public:
    struct Port {
        int port = -1; // negative: no multiplexer
        int baudRate = 9600;
        std::string device; // the serial device; empty: the one of the port number
    };

    Multiplexer() = default;
    ~Multiplexer();
    Multiplexer(const Multiplexer&) = delete;
    Multiplexer& operator=(const Multiplexer&) = delete;

    // False for a negative port. Otherwise opens the port and answers true even when it did not
    // open: every selection tries to open it again.
    bool setup(const Port& port);
    // True when the multiplexer acknowledged the position. A negative position is refused unsent.
    bool select(int position);
    void close();

    bool isOpen() const { return link_.isOpen(); }
    // The position asked for last (-1: none), and the one the multiplexer confirmed (-1 while the
    // last selection was not acknowledged).
    int currentPosition() const { return current_; }
    int confirmedPosition() const { return confirmed_; }
    const ComPortLink& link() const { return link_; }

private:
    bool open(bool logFailure);

    ComPortLink link_;
    Port port_;
    int current_ = -1;
    int confirmed_ = -1;
};
