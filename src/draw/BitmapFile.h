#pragma once
// The Windows bitmap file format (BMP), 24 bits a pixel, as the chart export
// and the printed report write it.

#include <QImage>

#include <cstdint>
#include <vector>

namespace ventrolla {

// The whole file: file header, 40-byte information header, then the rows from
// the bottom up, 3 bytes a pixel (blue, green, red), each row padded to a
// multiple of 4 bytes. Resolution 96 dots per inch.
std::vector<uint8_t> EncodeBitmap24(const QImage& image);

}  // namespace ventrolla
