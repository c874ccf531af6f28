// The shop's prices: bold, at the pack amounts' size, one size for all six that fits the widest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/UIPlayParts.h"
#include "support/test_env.h"

namespace {

using ShopPrices = bwtest::EngineTest;

// Each price set is laid out afresh, and its first label's size is the yardstick for the other
// five.
TEST_F(ShopPrices, AllSixShareTheLargestSizeTheirSlotsHold) {
    struct Case {
        std::vector<std::string> prices;
        bool packSize;  // short enough for the pack amounts' own size
    };
    // The first set keeps the full size. In the third, the longest price, ₩1,234,567, holds down
    // the size of the five shorter ones too.
    const Case cases[] = {
        {{"$1", "$2", "$3", "$4", "$5", "$9"}, true},
        {{"$0.99", "$1.99", "$3.99", "$9.99", "$16.99", "$34.99"}, false},
        {{"₩1,200", "₩2,500", "₩5,900", "₩12,000", "₩22,000", "₩1,234,567"}, false},
        {{"฿35.00", "฿69.00", "฿129.00", "฿349.00", "฿599.00", "฿1,290.00"}, false},
    };
    for (const Case& c : cases) {
        auto labels = playui::priceLabels(c.prices);
        // A wrong count must stop the test here, since labels and prices are read by the same
        // index below.
        ASSERT_EQ(labels.size(), c.prices.size());
        const float size = labels[0]->getFontSize();
        for (size_t i = 0; i < labels.size(); ++i) {
            SCOPED_TRACE(c.prices[i] + " at " + std::to_string(labels[i]->getFontSize()));
            EXPECT_TRUE(labels[i]->isBold());
            EXPECT_EQ(labels[i]->getFontSize(), size);
            // The width is read through this pointer next, so a missing texture must end the test
            // rather than crash it.
            ASSERT_TRUE(labels[i]->getTexture());
            EXPECT_LE(labels[i]->getTexture()->getPixelsWide(), playui::kPriceSlotWidth);
        }
        if (c.packSize)
            EXPECT_EQ(size, playui::kPackAmountSize);
        else
            EXPECT_LT(size, playui::kPackAmountSize);
    }
}

}  // namespace
