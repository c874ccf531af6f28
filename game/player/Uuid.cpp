// Device UUID generation: time fields from the wall clock, node digits from the system's random source.
#include "game/player/Uuid.h"

#include <fcntl.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/random.h>
#endif

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "engine/Clock.h"
#include "engine/SafeMath.h"

namespace player_uuid {

uint64_t g_nSeed = 0;

int _rand() {
    g_nSeed = g_nSeed * 214013ULL + 2531011ULL;
    return static_cast<int>((g_nSeed >> 16) & 0x7FFF);
}

void get_system_time(unsigned long* t) {
    double now = eng::Clock::now();
    double whole = std::floor(now);
    // Saturating: the clock's value is not trusted to be finite or in range.
    auto seconds = eng::saturatingCast<uint64_t>(whole);
    auto micros = eng::saturatingCast<uint64_t>((now - whole) * 1e6);
    *t = static_cast<unsigned long>(seconds * 10000000ULL + micros * 10ULL + 0x01B21DD213814000ULL);
}

namespace {
bool fillFromSystem(unsigned char* buf, size_t n) {
    size_t got = 0;
#ifdef __EMSCRIPTEN__
    // The browser's crypto source: no getrandom there, and getentropy takes 256 bytes at most.
    while (got < n) {
        size_t step = n - got < 256 ? n - got : 256;
        if (getentropy(buf + got, step) != 0) break;
        got += step;
    }
#else
    while (got < n) {
        ssize_t r = getrandom(buf + got, n - got, 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        got += static_cast<size_t>(r);
    }
#endif
    if (got == n) return true;
    // Kernels without getrandom still have the device.
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    while (got < n) {
        ssize_t r = read(fd, buf + got, n - got);
        if (r <= 0) {
            if (r < 0 && errno == EINTR) continue;
            break;
        }
        got += static_cast<size_t>(r);
    }
    close(fd);
    return got == n;
}
}  // namespace

void get_random(char* buf) {
    unsigned char bytes[14];
    if (!fillFromSystem(bytes, sizeof bytes)) {
        // Last resort only: mix the clock's sub-second part in so that the node is not the seconds alone.
        unsigned long t = 0;
        get_system_time(&t);
        g_nSeed = t ^ (static_cast<uint64_t>(getpid()) << 32);
        for (int k = 0; k < 7; ++k) {
            int v = _rand();
            bytes[2 * k] = static_cast<unsigned char>(v & 0xFF);
            bytes[2 * k + 1] = static_cast<unsigned char>(v >> 8);
        }
    }
    for (size_t i = 0; i < sizeof bytes; ++i) buf[i] = static_cast<char>(bytes[i]);
}

int M_Create_UUID(char* out) {
    unsigned long t = 0;
    get_system_time(&t);

    char node[14];
    get_random(node);
    // The multicast bit marks a node that is not a hardware address.
    node[0] = static_cast<char>((static_cast<unsigned char>(node[0]) & 0xFE) | 0x01);

    g_nSeed = static_cast<uint64_t>(eng::Clock::nowSeconds());
    int v = _rand();
    unsigned clockHigh = 0x80 | ((static_cast<unsigned>(v) >> 8) & 0x3F);
    unsigned clockLow = static_cast<unsigned>(v) & 0xFF;

    uint64_t t64 = t;
    int n = std::snprintf(out, 37, "%8.8X-%4.4X-%4.4X-%2.2X%2.2X-", static_cast<unsigned>(t64 & 0xFFFFFFFFULL),
                          static_cast<unsigned>((t64 >> 32) & 0xFFFF), static_cast<unsigned>((t64 >> 48) | 0x1000),
                          clockHigh, clockLow);
    for (int i = 0; i < 6 && n > 0 && n < 37; ++i) {
        n += std::snprintf(out + n, static_cast<size_t>(37 - n), "%2.2X", static_cast<unsigned char>(node[i]));
    }
    return 1;
}

}  // namespace player_uuid
