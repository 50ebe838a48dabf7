/*
 * Scans the kernel's text line by line and returns the value of the first matching line.
 */
#include "platform/ProcessorModel.h"

#include <fstream>

namespace platform {

std::string processorModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon == std::string::npos) {
                return line;
            }
            // "model name : X" gives "X"; nothing but spaces gives an empty string.
            const auto start = line.find_first_not_of(' ', colon + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return "unknown";
}

} // namespace platform
