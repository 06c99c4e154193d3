// Reading the frame back and writing it as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace td {

// RGBA pixels of the bound framebuffer, top row first.
std::vector<uint8_t> ReadFramebuffer(int width, int height);
// One pixel, x and y from the bottom-left as GL counts them.
void ReadPixel(int x, int y, uint8_t rgba[4]);
// 8-bit RGBA, top row first. False with a log line when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace td
