#pragma once

namespace qr {

// Turns pointer moves over a knob face into position steps. The sense of a
// horizontal move depends on the half the pointer is in (above or below the
// centre), that of a vertical move on the left or right half, so circling
// clockwise turns up and straight moves work too. Each move counts at most
// one unit per axis, whatever the distance.
class DialDrag {
public:
    // Step for a move to (x, y) on a face centred at (cx, cy), -2..2; the
    // point becomes the reference for the next move.
    int move(float x, float y, float cx, float cy);

private:
    // A new drag is compared with where the previous one ended, so the
    // reference point survives button releases.
    float lastX_ = 0.0F;
    float lastY_ = 0.0F;
};

} // namespace qr
