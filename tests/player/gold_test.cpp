// Gold: spending and its refusal, purchases, rewards, advertisements, saturation and the price texts.
#include "player_fixture.h"

namespace bwtest {
namespace {

using Gold = PlayerTest;

TEST_F(Gold, OutGoldPaysOrRefuses) {
    struct Case {
        int balance, amount;
        bool paid;
        int after;
    } cases[] = {{150, 200, false, 150},
                 {150, -1, false, 150},
                 {150, 150, true, 0},
                 {150, 0, true, 150},
                 {0, 0, true, 0},
                 {-5, 0, false, -5},
                 {INT32_MIN, INT32_MAX, false, INT32_MIN}};
    PlayerInfo* p = playerFrom(saveDocument(1, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.amount));
        p->gold = c.balance;
        calls.clear();
        logs.lines.clear();
        EXPECT_EQ(p->outGold(c.amount), c.paid);
        EXPECT_EQ(p->gold, c.after);
        if (c.paid) {
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(logs.has("GOLD :: " + std::to_string(c.after)));
            EXPECT_EQ(savedDocument()["gold"].GetUint(), static_cast<uint32_t>(c.after));
        } else {
            EXPECT_EQ(calls, std::vector<std::string>{R"(["sendAll",29,"Not enough gold"])"});
            EXPECT_FALSE(logs.has("SAVE :: SAVE"));
        }
    }
}

TEST_F(Gold, PurchasesAddThePackAndTellTheScreens) {
    PlayerInfo* p = playerFrom(saveDocument(1, 100));
    p->purchaseGold(3);
    EXPECT_EQ(p->gold, 3700);
    EXPECT_EQ(savedDocument()["gold"].GetInt(), 3700);
    EXPECT_TRUE(logs.has("gold : 3700"));
    EXPECT_EQ(heard.purchases, 1);

    const int packs[] = {300, 500, 1100, 3600, 6500, 15000};
    for (int i = 0; i < 6; ++i) {
        int before = p->gold;
        p->purchaseGold(i);
        EXPECT_EQ(p->gold - before, packs[i]) << "pack " << i;
    }

    logs.lines.clear();
    int before = p->gold;
    for (int bad : {6, -1, 1000}) p->purchaseGold(bad);
    EXPECT_EQ(p->gold, before);
    EXPECT_EQ(logs.count("gold : " + std::to_string(before)), 3);
    EXPECT_FALSE(logs.has("SAVE :: SAVE"));
}

TEST_F(Gold, RewardAnswers) {
    struct Case {
        const char* text;
        int added;
    } cases[] = {{"120", 120}, {"-1", 0},  {"  +42abc", 42}, {"abc", 0}, {"", 0},
                 {"-5", -5},   {"\t7", 7}, {"-1 ", -1},      {"0", 0}};
    PlayerInfo* p = playerFrom(saveDocument(1, 1000));
    const std::string fileBefore = readText(savePath);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int before = p->gold;
        logs.lines.clear();
        p->addGold(c.text);
        EXPECT_EQ(p->gold, before + c.added);
        EXPECT_EQ(logs.has("REWARD: -1"), std::string(c.text) == "-1");
    }
    EXPECT_EQ(readText(savePath), fileBefore) << "reward answers reach the file with the next save";
    p->addGold(static_cast<const char*>(nullptr));
}

TEST_F(Gold, SumsSaturateAtThe32BitLimits) {
    PlayerInfo* p = playerFrom(saveDocument(1, 1000));
    p->addGold("99999999999");
    EXPECT_EQ(p->gold, INT32_MAX);
    p->purchaseGold(5);
    EXPECT_EQ(p->gold, INT32_MAX);
    p->addGold("-99999999999999999999999");
    EXPECT_EQ(p->gold, INT32_MAX + INT32_MIN);
    p->gold = INT32_MIN + 3;
    p->addGold(-10);
    EXPECT_EQ(p->gold, INT32_MIN);
    p->gold = -5;
    p->save();
    PlayerInfo::releaseInstance();
    EXPECT_EQ(PlayerInfo::getInstance()->gold, -5) << "negative balances survive the file";
}

TEST_F(Gold, RewardedAdvertisement) {
    PlayerInfo* p = playerFrom(saveDocument(1, 10));
    EXPECT_FALSE(p->rewardAdReady);
    p->setRewardAdMob();
    EXPECT_TRUE(p->rewardAdReady);
    p->receiveAdmobReward();
    EXPECT_EQ(p->gold, 40);
    EXPECT_EQ(savedDocument()["gold"].GetInt(), 40);
}

TEST_F(Gold, PriceTexts) {
    struct Case {
        std::string text;
        std::array<std::string, 6> pids;
    } cases[] = {
        {"$0.99|$1.99|$3.99|$9.99|$16.99|$34.99", {"$0.99", "$1.99", "$3.99", "$9.99", "$16.99", "$34.99"}},
        {"a||b|c|||d|e|f|", {"a", "b", "c", "d", "e", "f"}},
        {"|a|b|c|d|e|f|g|h", {"a", "b", "c", "d", "e", "f"}},
        {"x|y", {"x", "y", "c", "d", "e", "f"}},
        {"", {"a", "b", "c", "d", "e", "f"}},
        {"||||||||", {"a", "b", "c", "d", "e", "f"}},
    };
    PlayerInfo* p = PlayerInfo::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        p->pids = {"a", "b", "c", "d", "e", "f"};
        p->setPids(c.text.c_str());
        EXPECT_EQ(p->pids, c.pids);
    }

    // The platform may send up to 255 characters in all: one long text is kept whole up to there,
    // a longer one is cut, never inside a character, and whatever follows the cut is not read.
    const std::string euro = "\xe2\x82\xac";
    std::string longest;
    for (size_t i = 0; i < PlayerInfo::kMaxPriceTextChars - 10; ++i) longest += euro;
    p->setPids((longest + "|1|2|3|4|5").c_str());
    EXPECT_EQ(p->pids[0], longest);
    EXPECT_EQ(p->pids[5], "5");
    std::string huge;
    for (int i = 0; i < 100000; ++i) huge += euro;
    p->pids = {"a", "b", "c", "d", "e", "f"};
    p->setPids((huge + "|1|2|3|4|5").c_str());
    EXPECT_EQ(p->pids[0], huge.substr(0, euro.size() * PlayerInfo::kMaxPriceTextChars));
    EXPECT_EQ(p->pids[1], "b");
    p->setPids(nullptr);
    EXPECT_EQ(p->pids[1], "b");
}

}  // namespace
}  // namespace bwtest
