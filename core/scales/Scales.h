#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qr {

// How a parameter's step turns into a value and a label.
enum class Scale : std::uint8_t {
    Switch,           // 0, 1: picture only
    Frequency,        // 0..70, FreqLabels / FreqHz
    EqGain,           // 0..30, s - 18 "db"
    Q,                // 0..4, QLabels
    CrossoverGain,    // 0..80, "Mute" at 0, else s - 80 "db"
    Level,            // 0..86, "OFF" at 0, else s - 80 (fader)
    Matrix,           // 0..80, "OFF" at 0, else s - 80
    GateThreshold,    // 0..100, s - 100 "db"
    Hold,             // 0..102, HoldLabels
    CompThreshold,    // 0..112, s - 100 "db"
    Depth,            // 0..100, s - 100 "dB"
    Attack,           // 0..35, AttackLabels
    Release,          // 0..56, ReleaseLabels
    SideChain,        // 1..8, the input number
    LimiterThreshold, // 0..106, s - 100 "db"
    Knee,             // 0..100, s "db"
};

namespace scales {

inline constexpr int kFreqSteps = 71;
inline constexpr int kFreqTopStep = 70;

// Text of every frequency step; the blanks belong to the text.
inline constexpr std::array<std::string_view, kFreqSteps> FreqLabels{
    "  20 ", "  20 ", "  22 ", "  24 ", "  26 ", "  28 ", "  30 ", " 31.5", " 36.5", "  40 ",
    "  45 ", "  50 ", "  57 ", "  63 ", "  73 ", "  83 ", "  93 ", " 100 ", " 113 ", " 125 ",
    " 150 ", " 160 ", " 188 ", " 200 ", " 230 ", " 250 ", " 292 ", " 315 ", " 376 ", " 400 ",
    " 460 ", " 500 ", " 580 ", " 630 ", " 700 ", " 800 ", " 900 ", "1000 ", "1.2k ", "1.3k ",
    "1.5k ", "1.6k ", "1.8k ", "  2k ", "2.3k ", "2.5k ", "2.7k ", "  3k ", "3.1k ", "3.3k ",
    "3.6k ", "  4k ", "4.6k ", "  5k ", "5.2k ", "  6k ", "6.3k ", "6.6k ", "7.3k ", "  8k ",
    "  9k ", "  10k", "12.5k", "  13k", "  14k", "  15k", "  16k", "  17k", "  18k", "  19k",
    "  20k"};

// Frequency in Hz of every step for the response curves. Steps 6 and 7 are
// 31.5 and 36.5 rounded half to even. Step 70 (the knob's top) has no
// frequency of its own; 0 Hz makes a section that is exactly flat, so a
// band parked there adds nothing to the curve.
inline constexpr std::array<std::int32_t, kFreqSteps> FreqHz{
    20,    22,    24,    26,    28,    30,    32,    36,    40,    45,    50,    57,
    63,    73,    83,    93,    100,   113,   125,   150,   160,   188,   200,   230,
    250,   292,   315,   376,   400,   460,   500,   580,   630,   700,   800,   900,
    1000,  1200,  1300,  1500,  1600,  1800,  2000,  2300,  2500,  2700,  3000,  3100,
    3300,  3600,  4000,  4600,  5000,  5200,  6000,  6300,  6600,  7300,  8000,  9000,
    10000, 12500, 13000, 14000, 15000, 16000, 17000, 18000, 19000, 20000, 0};

inline constexpr std::array<std::string_view, 5> QLabels{"0.707", "1.000", "1.414", "2.000",
                                                         "2.828"};
inline constexpr std::array<double, 5> QValues{0.707, 1.0, 1.414, 2.0, 2.828};

inline constexpr std::array<std::string_view, 36> AttackLabels{
    " 1   mS", " 2   mS", " 3   mS", " 5   mS", " 7   mS", " 10  mS", " 13  mS", " 16  mS",
    " 20  mS", " 25  mS", " 30  mS", " 40  mS", " 50  mS", " 60  mS", " 70  mS", " 80  mS",
    " 90  mS", "100 mS",  "120 mS",  "140 mS",  "160 mS",  "190 mS",  "220 mS",  "250 mS",
    "290 mS",  "340 mS",  "400 mS",  "450 mS",  "500 mS",  "550 mS",  "660 mS",  "730 mS",
    "790 mS",  "860 mS",  "930 mS",  " 1.0  S"};

inline constexpr std::array<std::string_view, 57> ReleaseLabels{
    " 10  mS", " 20  mS", " 30  mS", " 40  mS", " 50  mS", " 60  mS", " 70  mS", " 80  mS",
    " 90  mS", "100mS",   "120mS",   "140mS",   "160mS",   "180mS",   "200mS",   "220mS",
    "250mS",   "290mS",   "340mS",   "400mS",   "450mS",   "500mS",   "550mS",   "660mS",
    "730mS",   "790mS",   "860mS",   "930mS",   " 1     S", " 1.1  S", " 1.22S",  " 1.35S",
    " 1.5  S", " 2     S", " 2.5 S",  " 3    S",
    // steps 36..45 and 46..55 repeat the same ten texts; the knob reaches them
    " 860 mS", " 930 mS", " 1     S", " 1.1  S", " 1.22S", " 1.35S", " 1.5  S", " 2     S",
    " 2.5 S", " 3    S",
    " 860 mS", " 930 mS", " 1     S", " 1.1  S", " 1.22S", " 1.35S", " 1.5  S", " 2     S",
    " 2.5 S", " 3    S",
    " 3    S"};

inline constexpr int kHoldSteps = 103;
// Gate and compressor hold times: 100..900 ms, then 1.0..9.9 s, then 10 s twice.
const std::array<std::string, kHoldSteps>& HoldLabels();

// Number of steps above 0 that the knob spans (N), or 0 for scales that
// have no knob (switches, faders).
constexpr int stepCount(Scale s) {
    switch (s) {
    case Scale::Frequency: return 70;
    case Scale::EqGain: return 30;
    case Scale::Q: return 4;
    case Scale::CrossoverGain: return 80;
    case Scale::Matrix: return 80;
    case Scale::GateThreshold: return 100;
    case Scale::Hold: return 102;
    case Scale::CompThreshold: return 112;
    case Scale::Depth: return 100;
    case Scale::Attack: return 35;
    case Scale::Release: return 56;
    case Scale::SideChain: return 8;
    case Scale::LimiterThreshold: return 106;
    case Scale::Knee: return 100;
    case Scale::Switch:
    case Scale::Level: return 0;
    }
    return 0;
}

// Step of a knob at position v (0..100) on a scale of n steps:
// floor(v / (100 / n)) in double precision.
int stepFromKnob(int v, int n);
// Step of a knob on the given scale; the side-chain scale raises 0 to 1.
int stepFromKnob(Scale s, int v);

// Knob position that shows step s on a scale of n steps: (100 / n) * s
// rounded half to even. Not clamped: the knob clamps its own position.
int knobFromStep(int s, int n);
int knobFromStep(Scale s, int step);

// A number in plain decimal followed by a suffix: "-6db", "0db", "12db".
std::string numberLabel(int value, std::string_view suffix = {});

// Text of a step read from a table. A stored step beyond the table (from a
// received image or a file) is shown as "?" and the stored number, so the
// user sees that the unit holds a value the scale does not know.
std::string tableLabel(Scale s, int step);

// The label a knob edit writes for a step (the "db" spelling; editors that
// refresh from the image use "dB" where their panels say so).
std::string label(Scale s, int step);

// Frequency in Hz used by the curves; any step from 70 up is 0 (flat).
std::int32_t freqHz(int step);

// An equaliser band's frequency as the program names it anywhere but on
// the knob: the knob's label, and in brackets the frequency the curve is
// drawn at where the two tables disagree (the labels run a step behind):
// "20Hz", "57Hz [63Hz]", "1000Hz [1.2kHz]", "20kHz [not drawn]". A step
// beyond the table is "?" and the step.
std::string bandFreqText(int step);
// Q used by the curves; a step beyond 4 uses the nearest valid Q.
double qValue(int step);

} // namespace scales
} // namespace qr
