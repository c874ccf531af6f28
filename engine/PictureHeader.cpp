// PNG: signature, then the IHDR chunk with big-endian width and height. WebP: a RIFF container
// whose first chunk is VP8 (lossy), VP8L (lossless) or VP8X (extended, with the canvas size).
#include "engine/PictureHeader.h"

#include <cstring>

namespace eng {
namespace {

uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t le16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }
uint32_t le24(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16); }
uint32_t le32(const uint8_t* p) { return le24(p) | (uint32_t{p[3]} << 24); }

}  // namespace

PictureHeader readPictureHeader(const uint8_t* data, size_t size) {
    PictureHeader h;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 24 && std::memcmp(data, kPng, 8) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        h.kind = PictureHeader::Kind::Png;
        h.width = be32(data + 16);
        h.height = be32(data + 20);
        return h;
    }
    if (size < 30 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WEBP", 4) != 0) return h;
    const uint8_t* chunk = data + 12;
    const uint8_t* body = data + 20;
    if (std::memcmp(chunk, "VP8 ", 4) == 0) {
        // Frame tag (3 bytes), start code 9d 01 2a, then 14-bit sizes with 2 bits of scale each.
        if (body[3] != 0x9d || body[4] != 0x01 || body[5] != 0x2a) return h;
        h.width = le16(body + 6) & 0x3fff;
        h.height = le16(body + 8) & 0x3fff;
    } else if (std::memcmp(chunk, "VP8L", 4) == 0) {
        if (body[0] != 0x2f) return h;
        const uint32_t bits = le32(body + 1);
        h.width = (bits & 0x3fff) + 1;
        h.height = ((bits >> 14) & 0x3fff) + 1;
    } else if (std::memcmp(chunk, "VP8X", 4) == 0) {
        h.width = le24(body + 4) + 1;
        h.height = le24(body + 7) + 1;
    } else {
        return h;
    }
    h.kind = PictureHeader::Kind::WebP;
    return h;
}

bool pictureWithin(const uint8_t* data, size_t size, int maxSide, uint64_t maxPixels) {
    const PictureHeader h = readPictureHeader(data, size);
    const auto side = static_cast<uint32_t>(maxSide);
    return h.kind != PictureHeader::Kind::Unknown && h.width >= 1 && h.height >= 1 && h.width <= side &&
           h.height <= side && uint64_t{h.width} * h.height <= maxPixels;
}

uint64_t decodedBytes(const PictureHeader& h) {
    if (h.kind == PictureHeader::Kind::Unknown) return 0;
    return uint64_t{h.width} * h.height * 4;
}

}  // namespace eng
