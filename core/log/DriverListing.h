#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Stores what a driver-listing tool prints in a file, once per run.
enum class DriverListingResult {
    Written,
    FileExists, // an earlier start in the same second already made the listing
    FileNotCreated,
    NotStarted, // the tool is missing or cannot run
};

// Runs command (program looked up in PATH, then its arguments, passed as they are with no shell)
// with standard output and error appended to listingFile, which must not exist yet, and waits
// for it. On NotStarted, failure holds the system's reason.
DriverListingResult writeDriverListing(
    const std::filesystem::path& listingFile, const std::vector<std::string>& command, std::string& failure);

// The tool that lists the machine's USB devices with their drivers.
std::vector<std::string> usbListerCommand();
