/*
 * Checks that the band readers pull each equaliser band's frequency, gain and Q out of a
 * ParameterImage from the channel and band asked for. It also checks that factory defaults draw a
 * flat curve, and that a channel or band outside the image yields a band whose response is zero.
 * Output bands come from outEqBands and outEqBand, input bands from inEqBands and inEqBand, and
 * each result is fed through EqCurve or EqCurve::design before testing.
 */
#include "core/curves/Biquad.h"
#include "core/curves/ImageBands.h"

#include <gtest/gtest.h>

namespace qr::curves {
namespace {

TEST(ImageBands, OutputBandsComeFromTheirChannel) {
    ParameterImage image;
    image.loadFactoryDefaults();
    image.set(field::outEqFreq(3, 7), 44);
    image.set(field::outEqGain(3, 7), 25);
    image.set(field::outEqQ(3, 7), 4);
    // Channels 2 and 4 get a different band-7 gain, so a reader that strayed into a neighbouring
    // channel's record would fail the check on channel 3.
    image.set(field::outEqGain(2, 7), 0);
    image.set(field::outEqGain(4, 7), 0);

    const auto bands = outEqBands(image, 3);
    EXPECT_EQ(bands[7], (EqCurve::Band{44, 25, 4}));
    for (std::size_t b = 0; b < bands.size(); ++b) {
        if (b != 7) {
            EXPECT_EQ(bands[b].freq, kOutEqFreqDefaults[b]) << b;
        }
    }
    // Channel 2 reads back its own zero gain rather than channel 3's 25, which proves the array is
    // taken per channel.
    EXPECT_EQ(outEqBands(image, 2)[7].gain, 0);
    EXPECT_EQ(outEqBand(image, 3, 7), (EqCurve::Band{44, 25, 4}));
}

TEST(ImageBands, InputBandsComeFromTheirChannel) {
    ParameterImage image;
    // No factory defaults are loaded here, so every field left unset is zero and channel 6 reads
    // as an all-zero band.
    image.set(field::inEqFreq(7, 4), 69);
    image.set(field::inEqGain(7, 4), 30);
    image.set(field::inEqQ(7, 4), 1);
    EXPECT_EQ(inEqBands(image, 7)[4], (EqCurve::Band{69, 30, 1}));
    EXPECT_EQ(inEqBands(image, 6)[4], (EqCurve::Band{0, 0, 0}));
    EXPECT_EQ(inEqBand(image, 7, 4), (EqCurve::Band{69, 30, 1}));
}

TEST(ImageBands, FactoryDefaultsGiveTheFlatLine) {
    ParameterImage image;
    image.loadFactoryDefaults();
    EqCurve out(kOutEqBands);
    out.recompute(outEqBands(image, 0));
    EqCurve in(kInEqBands);
    in.recompute(inEqBands(image, 5));
    // Plot points run from 1 to kPlotPoints inclusive, and every one of them must sit at 0 dB
    // within 1e-4.
    for (std::size_t m = 1; m <= kPlotPoints; ++m) {
        EXPECT_NEAR(out.sums()[m], 0.0f, 1e-4f) << m;
        EXPECT_NEAR(in.sums()[m], 0.0f, 1e-4f) << m;
    }
}

TEST(ImageBands, ChannelOutsideTheImageAddsNothing) {
    ParameterImage image;
    // The image has eight channels (0 to 7), so -1, 8 and 1000 all lie outside it, and the sums
    // must be exactly zero.
    for (const int ch : {-1, 8, 1000}) {
        EqCurve out(kOutEqBands);
        out.recompute(outEqBands(image, ch));
        EqCurve in(kInEqBands);
        in.recompute(inEqBands(image, ch));
        for (std::size_t m = 1; m <= kPlotPoints; ++m) {
            EXPECT_EQ(out.sums()[m], 0.0f) << ch;
            EXPECT_EQ(in.sums()[m], 0.0f) << ch;
        }
    }
}

TEST(ImageBands, SingleBandOutsideTheImageAddsNothing) {
    ParameterImage image;
    image.loadFactoryDefaults();
    // Each case puts either the channel or the band index just past its range: -1, the band count,
    // or channel 8.
    for (const auto band : {outEqBand(image, 0, -1), outEqBand(image, 0, kOutEqBands),
                            outEqBand(image, 8, 0), inEqBand(image, 0, kInEqBands),
                            inEqBand(image, -1, 0)}) {
        const Section s = EqCurve::design(band);
        for (std::size_t m = 1; m <= kPlotPoints; ++m)
            EXPECT_EQ(SectionResponseDb(PlotFreq()[m], s), 0.0) << m;
    }
}

} // namespace
} // namespace qr::curves
