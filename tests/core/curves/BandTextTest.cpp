/*
 * Checks bandText for bands given as frequency, gain and Q steps: the listed frequency, a
 * bracketed drawn frequency or "[not drawn]" for step 70, the gain as step minus 18 dB, Q from its
 * table, and "?" before any step beyond the tables.
 */
#include "core/curves/BandText.h"

#include <gtest/gtest.h>

namespace qr::curves {
namespace {

TEST(BandText, NamesFrequencyGainAndQAsTheProgramListsABand) {
    struct Case {
        EqCurve::Band band;
        const char* text;
    } const cases[] = {
        {{36, 24, 2}, "900Hz [1kHz] 6 dB Q 1.414"},
        {{0, 18, 0}, "20Hz 0 dB Q 0.707"},
        {{70, 0, 4}, "20kHz [not drawn] -18 dB Q 2.828"},
        {{71, 30, 5}, "?71 12 dB Q ?5"}, // steps beyond the tables, from a received image
    };
    for (const Case& c : cases)
        EXPECT_EQ(bandText(c.band), c.text) << c.text;
}

} // namespace
} // namespace qr::curves
