#pragma once

namespace qr::curves {

// One second-order section at 44100 Hz, in the column order of the section
// tables: feed-forward and feedback coefficients interleaved. The transfer
// function is (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2); the leading
// denominator coefficient is always 1 and is not stored. A row of zeros holds
// no section and evaluates to 0 dB.
struct Section {
    double b0 = 0.0;
    double a1 = 0.0;
    double b1 = 0.0;
    double a2 = 0.0;
    double b2 = 0.0;

    bool operator==(const Section&) const = default;
};

} // namespace qr::curves
