#pragma once

namespace qr {

// Position of a knob and the cell of its 72-cell ring that shows it.
// A position written by the program is shown rounded to the nearest cell
// (halves to even); one reached by turning is shown rounded down, so the
// same position may show neighbouring cells depending on how it was reached.
class DialValue {
public:
    static constexpr int kMinimum = 0;
    static constexpr int kMaximum = 100;
    static constexpr int kCellCount = 72;
    static constexpr int kLastCell = kCellCount - 1;

    static constexpr int clamp(long long position) {
        return position < kMinimum ? kMinimum
             : position > kMaximum ? kMaximum
                                   : static_cast<int>(position);
    }

    // Cell for a position written by the program: position * 71 / 100,
    // nearest, exact halves to the even neighbour.
    static constexpr int writtenCell(int position) {
        const int scaled = clamp(position) * kLastCell;
        const int whole = scaled / kMaximum;
        const int rest = scaled % kMaximum;
        if (rest * 2 > kMaximum || (rest * 2 == kMaximum && whole % 2 != 0))
            return whole + 1;
        return whole;
    }

    // Cell for a position reached by turning: position * 71 / 100 rounded down.
    static constexpr int turnedCell(int position) { return clamp(position) * kLastCell / kMaximum; }

    int position() const { return position_; }
    int cell() const { return cell_; }

    // Program write: clamp and show the written cell.
    void write(long long position);

    // One turn step: clamp, leave the shown cell until showTurned().
    int add(long long delta);

    void showTurned() { cell_ = turnedCell(position_); }

private:
    int position_ = 0;
    int cell_ = 0;
};

} // namespace qr
