// The size a PNG or WebP picture claims in its header, read before anything is decoded.
#pragma once
#include <cstddef>
#include <cstdint>

namespace eng {

// Pictures from outside the built-in tree larger than this on a side, or of more pixels, are
// refused: decoded, one would take gigabytes while its file stays small. A tall full-screen
// background (1440 x 2560) is well within.
constexpr int kMaxPictureSide = 4096;
constexpr uint64_t kMaxPicturePixels = 16000000;

struct PictureHeader {
    enum class Kind { Unknown, Png, WebP } kind = Kind::Unknown;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The kind and size from the first bytes of a file; Kind::Unknown when they are neither a PNG nor
// a WebP header (a body that is not a picture).
PictureHeader readPictureHeader(const uint8_t* data, size_t size);

// True for a PNG or WebP picture whose sides are between 1 and maxSide, of at most maxPixels.
bool pictureWithin(const uint8_t* data, size_t size, int maxSide = kMaxPictureSide,
                   uint64_t maxPixels = kMaxPicturePixels);
// The bytes the decoded picture takes (RGBA), from its header; 0 when it is no picture.
uint64_t decodedBytes(const PictureHeader& h);

}  // namespace eng
