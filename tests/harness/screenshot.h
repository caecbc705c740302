// SPDX-License-Identifier: MIT
// Screenshots of a real terminal: a window dumped by xwd, read into RGB pixels, and
// written as a PNG to keep beside the test's results.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // red, green, blue for each pixel, row by row

  // The share of the pixels at least `margin` pixels inside the edges whose
  // brightness (the mean of red, green and blue) is above the middle.
  double LightShare(int margin) const;
};

// A TrueColor ZPixmap of 24 or 32 bits a pixel, as xwd writes it from Xvfb; throws
// std::runtime_error on anything else.
Picture PictureOfXwd(const std::vector<std::uint8_t>& xwd);

// The picture as a PNG file (RGB, 8 bits a channel, stored uncompressed).
std::string PngOf(const Picture& picture);

// Where a test keeps what a person looks at afterwards: `name` under the build
// tree's artefacts/, made if need be.
std::filesystem::path ArtefactPath(const std::string& name);
