/*
 * Fills a ParameterImage in one of two ways. One is a bulk copy of a device image received from
 * the unit. The other writes factory values for every channel, field by field, through the field
 * position functions.
 */
#include "core/model/ParameterImage.h"

#include <algorithm>

namespace qr {

// Overwrites only the first 826 bytes of buf_. The OutputBlock tail after them, which includes the
// network record, keeps its previous contents.
void ParameterImage::setDeviceImage(std::span<const std::uint8_t, kDeviceImageSize> bytes) {
    std::copy(bytes.begin(), bytes.end(), buf_.begin());
}

void ParameterImage::loadFactoryDefaults() {
    using namespace field;
    // Writes three consecutive bytes starting at a field. This fits the filter triples (bypass,
    // then the next two bytes) and the inMute, inLevel, inReserved group.
    auto put3 = [this](Field first, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
        buf_[first.offset()] = a;
        buf_[first.offset() + 1] = b;
        buf_[first.offset() + 2] = c;
    };
    // Output fields are written in this same loop with the same index. That covers every output
    // only because kInputs and kOutputs are both 8.
    for (int ch = 0; ch < kInputs; ++ch) {
        put3(inHpfBypass(ch), 1, 12, 70);
        put3(inLpfBypass(ch), 1, 12, 70);
        for (int b = 0; b < kInEqBands; ++b) {
            set(inEqFreq(ch, b), kInEqFreqDefaults[static_cast<std::size_t>(b)]);
            set(inEqGain(ch, b), kFlatEqGain);
            set(inEqQ(ch, b), 2);
        }

        set(compBypass(ch), 1);
        set(compThreshold(ch), 100);
        set(compHold(ch), 11);
        set(compDepth(ch), 85);
        set(compAttack(ch), 0);
        set(compRelease(ch), 33);
        set(compSideChain(ch), static_cast<std::uint8_t>(ch));

        set(gateBypass(ch), 1);
        set(gateThreshold(ch), 100);
        set(gateDepth(ch), 85);
        set(gateHold(ch), 0);
        put3(inMute(ch), 0, 80, 1);

        // Diagonal routing: input ch goes to output ch at 80, and every other crosspoint is 0.
        for (int o = 0; o < kOutputs; ++o)
            set(matrix(ch, o), o == ch ? 80 : 0);

        put3(outLpfBypass(ch), 1, 12, 70);
        for (int b = 0; b < kOutEqBands; ++b) {
            set(outEqFreq(ch, b), kOutEqFreqDefaults[static_cast<std::size_t>(b)]);
            set(outEqGain(ch, b), kFlatEqGain);
            set(outEqQ(ch, b), 2);
        }
        put3(outHpfBypass(ch), 1, 12, 70);

        set(limBypass(ch), 1);
        set(limThreshold(ch), 120);
        set(limKnee(ch), 0);
        set(limAttack(ch), 6);
        set(limRelease(ch), 10);

        set(outLevel(ch), 80);
        set(outMute(ch), 0);
    }
    set(masterLevel(), 80);
    set(masterMute(), 0);
}

} // namespace qr
