#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Windows bitmap files of 24 bits per pixel, uncompressed: the pictures of the skin and the
// screenshots. Pixels are kept top row first, three bytes per pixel (blue, green, red), unpadded.
struct BmpPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;
};

// Accepts "BM" with a 40-byte information header of 24 bits, one plane and no compression; bottom-up
// and top-down files alike. Every size and offset of the headers is checked against the file
// before a pixel is read: a file too short for its rows is refused. Why a file is refused goes to
// why when given.
bool readBmp(const std::filesystem::path& path, BmpPixels& pixels, std::string* why = nullptr);

// The bytes of a bottom-up file with rows padded to 4 bytes.
std::vector<uint8_t> encodeBmp(const BmpPixels& pixels);
// Creates or replaces the file; false when a write fails.
bool writeBmp(const std::filesystem::path& path, const BmpPixels& pixels);
