// Fuzz target: the platform side's calls in any order with hostile ints and texts: every receive
// form with any code, the achievement callback, and restore documents (code 27) of any content.
// Whatever arrives, the record stays one the save file can hold and read back.
#include "engine/Utf8.h"
#include "fuzz/fuzz_env.h"
#include "game/board/GameManager.h"
#include "game/platform/Adapter.h"
#include "game/player/PlayerInfo.h"

namespace {
int32_t code(fuzzenv::Bytes& in) {
    static const int32_t known[] = {5, 14, 15, 16, 17, 19, 20, 27, 28, 0, 26, -1};
    uint8_t pick = in.byte();
    if (pick < 200) return known[pick % (sizeof known / sizeof known[0])];
    return in.hostileInt();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::init();
    fuzzenv::freshWritable();
    PlayerInfo::releaseInstance();
    GameManager::releaseInstance();
    PlayerInfo* p = PlayerInfo::getInstance();
    Adapter* a = Adapter::getInstance();
    fuzzenv::Bytes in(data, size);
    for (int step = 0; step < 64 && !in.empty(); ++step) {
        switch (in.byte() % 5) {
            case 0:
                a->receive(code(in));
                break;
            case 1: {
                int32_t c = code(in);
                a->receive(c, in.hostileInt());
                break;
            }
            case 2: {
                int32_t c = code(in);
                // Texts reach the entry points as C strings: no zero byte inside.
                a->receive(c, in.text().c_str());
                break;
            }
            case 3:
                a->callBackAchievement(in.text().c_str());
                break;
            default:
                a->receive(27, in.text().c_str());
                break;
        }
        if (p->saveVersion < 0) __builtin_trap();
        // The record holds texts no longer than its cap, and price texts no longer than the platform sends.
        if (p->name.size() > PlayerInfo::kMaxRecordTextBytes || p->uuid.size() > PlayerInfo::kMaxRecordTextBytes)
            __builtin_trap();
        size_t priceChars = 0;
        for (const auto& pid : p->pids) priceChars += eng::decodeUtf8(pid).size();
        if (priceChars > PlayerInfo::kMaxPriceTextChars) __builtin_trap();
    }
    // What the calls left must survive a save and a fresh load (a load makes a uuid when the
    // record has none, so one is made first).
    p->getUUID();
    p->save();
    const std::string saved = p->toDocument();
    // What is written is never what the next start refuses.
    if (saved.size() > PlayerInfo::kMaxSaveBytes) __builtin_trap();
    PlayerInfo::releaseInstance();
    if (PlayerInfo::getInstance()->toDocument() != saved) __builtin_trap();
    PlayerInfo::releaseInstance();
    return 0;
}
