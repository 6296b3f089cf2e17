#pragma once

namespace qr::curves {

// Where an equaliser band's handle sits on the graph, in twips, and which
// steps a point of the graph stands for. A handle sits at the band's drawn
// frequency and its gain: a flat band on the 0 dB line. A band parked at
// the frequency knob's top step draws nothing; its handle waits right of
// 20 kHz, where a drag can fetch it back.
inline constexpr double kParkedBandX = 6700;

// x of a frequency step (400 at step 0, 20 Hz; 6400 at step 69, 20 kHz).
double handleXForFreqStep(int step);
// y of a gain step (100 at step 30, +12 dB; 1300 at 18; 3100 at 0).
double handleYForGainStep(int step);

// The frequency step whose handle lies nearest to x (0..70).
int freqStepNearX(double x);
// The gain step nearest to y, held inside 0..30.
int gainStepNearY(double y);

} // namespace qr::curves
