#pragma once
// Reads an asset (a picture, a sound, the resource file) whole, safely. The file is opened
// without blocking, so a FIFO or a device put in its place neither hangs start-up nor is read;
// only a regular file is accepted; and its size is checked against the cap before any byte is
// read, so a huge (even sparse) file is refused at once.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The bytes of the regular file at path; nullopt when it is missing, not a regular file,
// larger than maxBytes or cannot be read whole.
std::optional<std::string> ReadAssetFile(const std::filesystem::path& path, size_t maxBytes);
