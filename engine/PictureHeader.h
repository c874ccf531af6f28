// The size a PNG or WebP picture claims in its header, read before anything is decoded.
#pragma once
#include <cstddef>
#include <cstdint>

namespace eng {

// Pictures from outside larger than this on a side are refused: decoded, one would take
// gigabytes while its file stays small.
constexpr int kMaxPictureSide = 2048;

struct PictureHeader {
    enum class Kind { Unknown, Png, WebP } kind = Kind::Unknown;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The kind and size from the first bytes of a file; Kind::Unknown when they are neither a PNG nor
// a WebP header (a body that is not a picture).
PictureHeader readPictureHeader(const uint8_t* data, size_t size);

// True for a PNG or WebP picture whose sides are between 1 and maxSide.
bool pictureWithin(const uint8_t* data, size_t size, int maxSide = kMaxPictureSide);

}  // namespace eng
