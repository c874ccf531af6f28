// The device UUID: its format, its time fields, and node digits that do not repeat or follow the clock.
#include "game/player/Uuid.h"

#include <set>

#include "player_fixture.h"

namespace bwtest {
namespace {

using Uuid = PlayerTest;

std::string make() {
    char out[37];
    EXPECT_EQ(player_uuid::M_Create_UUID(out), 1);
    return std::string(out);
}

// Groups of 8-4-4-4-12 upper-case hexadecimal digits, version digit 1, variant bits 10.
bool wellFormed(const std::string& u) {
    if (u.size() != 36) return false;
    for (size_t i = 0; i < u.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        char c = u[i];
        if (dash != (c == '-')) return false;
        if (!dash && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return u[14] == '1' && (u[19] == '8' || u[19] == '9' || u[19] == 'A' || u[19] == 'B');
}

TEST_F(Uuid, VersionOneStyleText) {
    EXPECT_FALSE(wellFormed("0123456789AB-1678-9ABC-0123456789AB"));
    EXPECT_FALSE(wellFormed("ABCDEF01-2345-2678-9ABC-0123456789AB"));
    EXPECT_FALSE(wellFormed("abcdef01-2345-1678-9ABC-0123456789AB"));
    for (int i = 0; i < 50; ++i) {
        std::string u = make();
        ASSERT_TRUE(wellFormed(u)) << u;
        // Multicast bit of the first node byte: the node is not a hardware address.
        EXPECT_EQ(std::stoi(u.substr(24, 2), nullptr, 16) & 1, 1) << u;
    }
}

TEST_F(Uuid, TimeFieldsCountFromTheGregorianReform) {
    eng::Clock::setVirtual(1700000000.25);
    std::string u = make();
    uint64_t low = std::stoull(u.substr(0, 8), nullptr, 16);
    uint64_t mid = std::stoull(u.substr(9, 4), nullptr, 16);
    uint64_t high = std::stoull(u.substr(14, 4), nullptr, 16) & 0x0FFF;
    uint64_t t = (high << 48) | (mid << 32) | low;
    EXPECT_EQ(t, 1700000000ULL * 10000000ULL + 250000ULL * 10ULL + 0x01B21DD213814000ULL);
}

TEST_F(Uuid, NodeDigitsDifferWithinOneSecond) {
    // Players set up in the same second must not share a short id.
    std::set<std::string> nodes;
    for (int i = 0; i < 200; ++i) nodes.insert(make().substr(24));
    EXPECT_EQ(nodes.size(), 200u);
}

TEST_F(Uuid, ShortIdIsTheLastTwelveAndStableUntilTheNextLoad) {
    PlayerInfo* p = playerFrom(saveDocument(1, 0));
    EXPECT_EQ(std::string(p->getUUID()), "0123456789AB");
    p->uuid = "FFFFFFFF-FFFF-1FFF-8FFF-FFFFFFFFFFFF";
    EXPECT_EQ(std::string(p->getUUID()), "0123456789AB");
    p->load();
    EXPECT_EQ(std::string(p->getUUID()), "0123456789AB");

    p->createUUID();
    EXPECT_EQ(p->uuid.size(), 36u);
    EXPECT_NE(p->uuid, "ABCDEF01-2345-1678-9ABC-0123456789AB");

    // A file without a uuid gets one generated at load, not written until a save.
    PlayerInfo* q = playerFrom(R"({"saveVersion":2,"gold":1})");
    EXPECT_EQ(q->uuid.size(), 36u);
    EXPECT_EQ(std::string(q->getUUID()), q->uuid.substr(24));
    EXPECT_EQ(readText(savePath), R"({"saveVersion":2,"gold":1})");
}

}  // namespace
}  // namespace bwtest
