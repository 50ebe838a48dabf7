#pragma once

// Where the bitmap player finds its pictures: a folder holds one sub-folder per picture size,
// named "<width>x<height>", and each of those the frames of the sequence.

#include <string>
#include <string_view>
#include <vector>

// The size folder with the largest height not above the limit (the first found on equal
// heights); empty when there is none.
std::wstring findSizeFolder(std::wstring_view folder, int heightLimit);

// The frame files of a size folder in name order, so that the sequence runs as it was numbered
// whatever order the file system lists them in. Names beginning with '.' and "Thumbs.db" (the
// picture cache another system may leave there) are passed over; nothing is deleted, the folder
// may well be read-only.
std::vector<std::wstring> frameFiles(std::wstring_view sizeFolder);
