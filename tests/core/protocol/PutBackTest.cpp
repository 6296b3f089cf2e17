#include "core/protocol/PutBack.h"

#include "core/protocol/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qr {
namespace {

// Each row: one element that differs between what the unit runs and what it
// ran before; the put-back sends the element's own byte, inside the knob's
// range or not, and nothing else.
TEST(PutBack, SendsTheUnitsOwnByteForEveryElementThatDiffers) {
    struct Row {
        const char* name;
        Field field;
        std::uint8_t now, before;
    };
    const Row rows[] = {
        {"limiter threshold 120, beyond the knob", field::limThreshold(3), 99, 120},
        {"side-chain 0, below the knob", field::compSideChain(0), 3, 0},
        {"an eq gain inside the range", field::outEqGain(2, 4), 18, 30},
        {"the master level", field::masterLevel(), 10, 50},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ParameterImage now, before;
        now.loadFactoryDefaults();
        before.loadFactoryDefaults();
        now.set(r.field, r.now);
        before.set(r.field, r.before);
        const PutBackPlan plan = planPutBack(now.deviceImage(), before.deviceImage());
        ASSERT_EQ(plan.packets.size(), 1u);
        EXPECT_TRUE(plan.unsettableBytes.empty());
        const auto w = decodeParamWrite(plan.packets[0]);
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(w->field.offset(), r.field.offset());
        EXPECT_EQ(w->value, r.before);
    }
}

// The elements that differ are the put-back's packets, element by element.
TEST(PutBack, DifferingElementsAreThePacketsOfThePlan) {
    ParameterImage from, to;
    from.loadFactoryDefaults();
    to.loadFactoryDefaults();
    to.set(field::outEqGain(7, 14), 3);
    to.set(field::matrix(2, 5), 44);
    to.set(field::masterLevel(), 60);
    to.set(field::gateDepth(1), 9); // no command sets it
    const auto elements = differingElements(from.deviceImage(), to.deviceImage());
    const PutBackPlan plan = planPutBack(from.deviceImage(), to.deviceImage());
    ASSERT_EQ(elements.size(), 3u);
    ASSERT_EQ(plan.packets.size(), elements.size());
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const ElementValue& e = elements[k];
        EXPECT_EQ(makePayload(e.cmd, e.channel, e.index, e.value), plan.packets[k]);
        EXPECT_EQ(to.get(commandInfo(e.cmd).target(e.channel, e.index)), e.value);
    }
    EXPECT_EQ(plan.unsettableBytes.size(), 1u);
}

TEST(PutBack, AnUnchangedImageNeedsNothing) {
    ParameterImage image;
    image.loadFactoryDefaults();
    const PutBackPlan plan = planPutBack(image.deviceImage(), image.deviceImage());
    EXPECT_TRUE(plan.packets.empty());
    EXPECT_TRUE(plan.unsettableBytes.empty());
}

} // namespace
} // namespace qr
