#pragma once

#include "core/scales/Scales.h"

#include <string_view>

namespace qr::scales {

// What a scale's labels measure, and so which units a typed value may carry.
enum class Quantity : std::uint8_t {
    Frequency, // Hz; "k" or "kHz" for thousands
    Decibels,  // dB; the bottom step of a level reads "OFF" or "Mute"
    Time,      // ms or s
    Ratio,     // a plain number (Q)
    Input,     // an input number 1..8
    None,      // switches
};
Quantity quantityOf(Scale s);

// The steps a control of the scale reaches: the knob's ends, the fader's
// OFF to +6, the switch's 0 and 1.
struct StepRange {
    int first;
    int last;
};
StepRange stepRange(Scale s);

// The value a step's label names, in Hz, dB, ms or as a plain number. The
// word at the bottom of a level ("OFF", "Mute") counts as the level its
// step stands for, one dB below the next.
double labelValue(Scale s, int step);

// A value the user typed for a control, matched against the control's own
// label values.
struct TypedValue {
    enum class Result : std::uint8_t {
        Set,     // the nearest step within the range
        Below,   // under the range: the lowest value
        Above,   // over the range: the highest value
        Invalid, // no number, or a unit the control does not measure in
    };
    Result result = Result::Invalid;
    int step = 0; // meaningful unless Invalid
};

// Reads "125", "125 Hz", "1.2k", "-3.5 dB", "2.8", "20 ms", "1.5 s", "off"
// (units in any case, blanks optional, a comma for the decimal point) and
// gives the step whose label value is nearest: by ratio for frequencies,
// times and Q, by difference for decibels; a tie goes to the lower step, so
// does a value that several steps name. A time without a unit is taken in
// milliseconds when that lies within the range, else in seconds.
TypedValue parseTyped(Scale s, std::string_view text);

// Where every way of choosing a step lands: the step nearest to the one
// asked for (rounded, halves up) and held inside the steps a control of the
// scale reaches. A typed value, an arrow key and an assistive tool that
// sets a value all choose through it, so any step one of them reaches the
// others reach too; a value that is no number keeps the first step.
int nearestStep(Scale s, double step);

// The step an arrow key moves to from step: the nearest one in the
// direction (+1 up, -1 down) whose label differs, or the end of the range
// when none does. A step beyond the range moves only back into it.
int nextDistinctStep(Scale s, int step, int direction);

} // namespace qr::scales
