#include "draw/BitmapFile.h"

namespace ventrolla {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBitmap24(const QImage& source)
{
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    const uint32_t width = static_cast<uint32_t>(image.width());
    const uint32_t height = static_cast<uint32_t>(image.height());
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * height;
    constexpr uint32_t kHeaders = 14 + 40;
    constexpr uint32_t kDotsPerMetre = 3780;  // 96 dots per inch

    std::vector<uint8_t> out;
    out.reserve(kHeaders + pixelBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    Put32(out, kHeaders + pixelBytes);
    Put32(out, 0);
    Put32(out, kHeaders);
    // Information header.
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);  // positive: rows stored from the bottom up
    Put16(out, 1);       // planes
    Put16(out, 24);      // bits a pixel
    Put32(out, 0);       // no compression
    Put32(out, pixelBytes);
    Put32(out, kDotsPerMetre);
    Put32(out, kDotsPerMetre);
    Put32(out, 0);
    Put32(out, 0);

    for (uint32_t r = height; r-- > 0;) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(r)));
        for (uint32_t x = 0; x < width; ++x) {
            out.push_back(static_cast<uint8_t>(qBlue(line[x])));
            out.push_back(static_cast<uint8_t>(qGreen(line[x])));
            out.push_back(static_cast<uint8_t>(qRed(line[x])));
        }
        for (uint32_t pad = width * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

}  // namespace ventrolla
