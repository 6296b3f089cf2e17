#pragma once

#include "core/curves/PlotTables.h"
#include "core/curves/Section.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qr::curves {

// The section table of one equaliser graph (15 rows for an output, 5 for an
// input) and the curve it sums to: the dB sum at every plot point and the
// segments that the graph draws, in twips.
//
// Every edit of a band redesigns one row and sums the curve again, so the
// sums are kept cheap: the cosines of the plot points are computed once,
// each row keeps the numerator and denominator of its squared magnitude at
// every point (worked out in double, kept in single precision like the
// sums), and the sum of the rows' dB values is taken as one logarithm of
// one quotient: the product of the numerators over the product of the
// denominators. Empty rows and exactly flat rows (no frequency) stay out of
// the products, as their 0 dB asks. Where a product leaves the range of a
// float (absurd stored gains from a received image, or many bands piled
// on the lowest frequencies) or a row's magnitude is 0 at a point, that
// point falls back to one logarithm per row.
class EqCurve {
public:
    static constexpr int kMaxBands = 15;

    // A band as the parameter image stores it.
    struct Band {
        std::uint8_t freq = 0; // frequency step, FreqHz
        std::uint8_t gain = 0; // gain step, step - 18 dB
        std::uint8_t q = 0;    // Q step, QValues
        bool operator==(const Band&) const = default;
    };

    struct Point {
        double x = 0.0; // twips
        double y = 0.0; // twips, downwards
        bool operator==(const Point&) const = default;
    };

    // From plot point m - 1 to plot point m.
    struct Segment {
        int m = 0;
        Point from;
        Point to;
    };

    // bands is clamped to 1..15.
    explicit EqCurve(int bands);

    int bandCount() const { return count_; }

    // Every row designed from its stored steps, then the sums once. Rows
    // beyond the given list hold no section.
    void recompute(std::span<const Band> bands);
    // The same with every gain taken as 0 dB: the flat line of a bypassed EQ.
    void recomputeFlat(std::span<const Band> bands);
    // The store step: one row (0-based band) designed again, then the sums.
    // A band outside the table is ignored.
    void store(int band, Band steps);

    // False until the first recompute or store: such a graph shows no curve.
    bool computed() const { return computed_; }

    std::span<const Section> rows() const { return {rows_.data(), static_cast<std::size_t>(count_)}; }

    // dB sum at each plot point 1..300 (entry 0 unused).
    const PointArray& sums() const { return sums_; }

    // Plot point m (clamped to 1..300) in twips: x = 400 + 20 m, y = 1300 - 100 sum.
    Point point(int m) const;
    // Whether the segment ending at m (2..300) is drawn: only its newer end
    // is tested against -18 dB.
    bool segmentDrawn(int m) const;
    std::vector<Segment> segments() const;
    // The segments of any dB sums (a measured or imported response) by
    // the same rule, so they can be drawn on the same graph.
    static std::vector<Segment> segmentsOf(const PointArray& sums);

    // The section a band's steps stand for.
    static Section design(Band steps, bool flat = false);

    // The plain evaluation, kept as the baseline for the fast sums: at every
    // point its cosine pair once, then each row's magnitude and logarithm,
    // accumulated in single precision.
    static PointArray referenceSums(std::span<const Section> rows);
    PointArray referenceSums() const { return referenceSums(rows()); }

private:
    // one value per plot point, point m at index m - 1
    using Row = std::array<double, kPlotPoints>;
    using FloatRow = std::array<float, kPlotPoints>;

    void rebuild(std::span<const Band> bands, bool flat);
    void setRow(int band, Band steps, bool flat);
    void clearRow(int band);
    void updateSums();

    int count_;
    bool computed_ = false;
    std::array<Section, kMaxBands> rows_{};
    // per band: numerator and denominator of the squared magnitude at each
    // point, and whether the band leaves them out of the products
    std::array<FloatRow, kMaxBands> num_;
    std::array<FloatRow, kMaxBands> den_;
    std::array<bool, kMaxBands> neutral_{};
    PointArray sums_{};
};

} // namespace qr::curves
