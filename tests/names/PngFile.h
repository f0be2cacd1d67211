// A grey-level PNG file of our own making (8 bits a pixel, stored deflate blocks), so that a
// rendered text can be looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes `pixels` (height rows of width bytes) to `path`; false when the file cannot be written.
bool WriteGreyPng(const std::string& path, uint32_t width, uint32_t height,
                  const std::vector<uint8_t>& pixels);
