/*
 * Implements the curve and import-eq commands. runCurve checks its options, then gets a
 * ParameterImage from a file or from the unit's current settings through a UnitConversation, and
 * printCurve prints one channel's input or output equaliser response. runImportEq parses a filter
 * text file and stops if importRefusal gives a summary. It fits the filters onto one output's
 * bands, starting from factory defaults or a given image, and prints the result with printFit.
 * With --out, saveFit writes the bands into a copy of the image. Each returns the exit status that
 * usage, refuse or the conversation gives.
 */
#include "apps/ctl/EqCommands.h"

#include "apps/ctl/CommandIo.h"
#include "apps/ctl/PresetCommands.h"
#include "apps/ctl/UnitConversation.h"
#include "core/curves/BandText.h"
#include "core/curves/Biquad.h"
#include "core/curves/EqCurve.h"
#include "core/curves/EqFit.h"
#include "core/curves/ImageBands.h"
#include "core/presets/TotalPreset.h"
#include "core/protocol/Catalogue.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qr::ctl {

const char* const kEqHelp = R"(  curve (--image FILE | --target T) (--input N | --output N) [--points N] [--csv]
                                print the equaliser response of input or
                                output N (1..8) as the panel draws it, from a
                                .bin or .toa file or the unit's current
                                settings: frequency in Hz and level in dB, one
                                point a line: the panel's own 300 points, or
                                with --points N that many from 20 Hz to 20 kHz,
                                both ends included; --csv adds a header line
                                and separates with commas
  import-eq --output N [--largest] [--image IN --out OUT] FILE
                                fit the peaking filters and shelves of a
                                parametric-filter text file ("Filter 1: ON PK
                                Fc 125 Hz Gain -3.5 dB Q 2.50", decimal commas,
                                BW Oct and kHz as the programs write them, any
                                number of filters) onto the 15 bands of output
                                N, comparing responses, with spare bands while
                                they bring it closer: prints the bands, the
                                file line each stands for or "added", the
                                lines no band stands for ("not matched"), and
                                the largest and rms difference in dB from 20
                                Hz to 20 kHz. --largest makes the largest
                                difference small rather than the rms.
                                Other filter types, disabled filters and the
                                preamp are listed as skipped; a file with lines
                                that cannot be read is refused. With --image
                                IN --out OUT the bands go into a copy of IN
                                saved as OUT (.bin or .toa)
)";

namespace {

// There are three results: nothing when the option is absent, -1 when its value is not 1..8, and
// otherwise the zero-based channel. For example, "--output 3" gives 2 and "--output 9" gives -1.
std::optional<int> channelOption(const Invocation& inv, const QString& name) {
    if (!inv.has(name))
        return std::nullopt;
    const auto n = parsePositive(inv.value(name), 8);
    if (!n)
        return -1;
    return *n - 1;
}

QString bandLabel(const curves::EqCurve::Band& b) { return QString::fromStdString(curves::bandText(b)); }

// The response of input or output ch as lines of frequency and level: the
// panel's own plot points, or points that many from 20 Hz to 20 kHz.
void printCurve(const ParameterImage& image, bool input, int ch, std::optional<int> points, bool csv) {
    // The curve is sized by the band count of the side asked for, then filled from that channel's
    // bands in the image.
    curves::EqCurve curve(input ? kInEqBands : kOutEqBands);
    if (input)
        curve.recompute(curves::inEqBands(image, ch));
    else
        curve.recompute(curves::outEqBands(image, ch));
    if (csv)
        std::fputs("frequency_hz,level_db\n", stdout);
    const char* format = csv ? "%.2f,%.4f\n" : "%.2f %.4f\n";
    // Without --points, the panel's plot-point count is used.
    const int count = points.value_or(curves::kPlotPoints);
    for (int i = 0; i < count; ++i) {
        double f = 0.0;
        double db = 0.0;
        if (!points) {
            // the panel's own points and sums: plot points 1..300
            f = 20.0 * std::pow(10.0, 3.0 * (i + 1) / curves::kPlotPoints);
            db = static_cast<double>(curve.sums()[std::size_t(i + 1)]);
        } else {
            // the same sections at other frequencies, both ends included
            f = i == count - 1 ? 20000.0 : 20.0 * std::pow(1000.0, double(i) / (count - 1));
            // The sections are in cascade, so their responses in dB add.
            for (const curves::Section& s : curve.rows())
                db += curves::SectionResponseDb(f, s);
        }
        // Anything that would print as zero at four decimals is forced to plain 0.
        if (std::abs(db) < 0.00005)
            db = 0.0; // no "-0.0000"
        std::fprintf(stdout, format, f, db);
    }
}

// The fitted bands, each with the file line it stands for, and how close
// the fit comes.
void printFit(const curves::EqFile& eq, const curves::EqFitResult& fit) {
    say(QStringLiteral("filters in the file: %1 (peaking %2, shelves %3)")
            .arg(eq.filters.size()).arg(eq.peakingCount()).arg(eq.shelfCount()));
    // the filters are in the file's order
    const auto lineOf = [&](int line) {
        const auto f = std::lower_bound(eq.filters.begin(), eq.filters.end(), line,
                                        [](const curves::FileFilter& x, int l) { return x.line < l; });
        return f != eq.filters.end() && f->line == line ? f : eq.filters.end();
    };
    // Only the first fittedBands entries of fit.bands stand for something. A band whose line has
    // no filter in the file is one the fit added.
    const auto count = static_cast<std::size_t>(fit.fittedBands);
    for (std::size_t k = 0; k < count; ++k) {
        const auto f = lineOf(fit.lines[k]);
        if (f == eq.filters.end()) {
            say(QStringLiteral("band %1: %2   (added)").arg(k + 1).arg(bandLabel(fit.bands[k])));
            continue;
        }
        say(QStringLiteral("band %1: %2   (line %3: %4)")
                .arg(k + 1)
                .arg(bandLabel(fit.bands[k]))
                .arg(f->line)
                .arg(QString::fromStdString(curves::filterText(*f))));
    }
    // The remaining bands are reported as one range; for example, 12 fitted of 15 gives "bands
    // 13-15: flat".
    if (count < fit.bands.size())
        say(QStringLiteral("bands %1-%2: flat").arg(count + 1).arg(fit.bands.size()));
    for (const int line : fit.unmatchedLines)
        say(QStringLiteral("not matched: line %1: %2")
                .arg(line)
                .arg(QString::fromStdString(curves::filterText(*lineOf(line)))));
    // Both figures are printed with two decimals.
    say(QStringLiteral("largest difference: %1 dB, rms %2 dB (20 Hz to 20 kHz)")
            .arg(fit.largestDifferenceDb, 0, 'f', 2)
            .arg(fit.rmsDifferenceDb, 0, 'f', 2));
}

// The fitted bands written into a copy of the image, saved as outName.
int saveFit(ParameterImage image, int ch, const curves::EqFitResult& fit, const QString& outName) {
    for (int b = 0; b < kOutEqBands; ++b) {
        image.set(field::outEqFreq(ch, b), fit.bands[std::size_t(b)].freq);
        image.set(field::outEqGain(ch, b), fit.bands[std::size_t(b)].gain);
        image.set(field::outEqQ(ch, b), fit.bands[std::size_t(b)].q);
    }
    // A raw image name gets the raw bytes; any other name gets the total-preset text.
    const QByteArray data = isRawImageName(outName.toStdString()) ? bytesOf(image)
                                                                   : QByteArray::fromStdString(saveTotalPreset(image));
    QString error;
    // "-" writes the data to standard output instead of a file.
    if (outName == QLatin1String("-")) {
        if (!writeStdout(data))
            return refuse(QStringLiteral("cannot write to standard output"));
        return 0;
    }
    if (!writeAll({{outName, data}}, &error))
        return refuse(error);
    say(QStringLiteral("saved %1").arg(outName));
    return 0;
}

} // namespace

int runCurve(const Invocation& inv, const std::optional<Target>& target, int timeoutMs) {
    const bool fromImage = inv.has(QStringLiteral("--image"));
    // Exactly one source is allowed, so both --image and --target, or neither, is a usage error.
    if (fromImage == target.has_value())
        return usage(QStringLiteral("curve needs either --image or --target"));
    const auto in = channelOption(inv, QStringLiteral("--input"));
    const auto out = channelOption(inv, QStringLiteral("--output"));
    if (in.has_value() == out.has_value())
        return usage(QStringLiteral("curve needs either --input N or --output N"));
    const int ch = in ? *in : *out;
    // A negative channel is channelOption's mark for a value outside 1..8.
    if (ch < 0)
        return usage(QStringLiteral("%1 needs a channel from 1 to 8").arg(in ? QStringLiteral("--input") : QStringLiteral("--output")));
    std::optional<int> points;
    if (inv.has(QStringLiteral("--points"))) {
        // The lower bound of 2 is what keeps the spacing in printCurve from dividing by zero.
        points = parsePositive(inv.value(QStringLiteral("--points")), 100000);
        if (!points || *points < 2)
            return usage(QStringLiteral("--points needs a number from 2 to 100000"));
    }
    const bool csv = inv.has(QStringLiteral("--csv"));
    if (fromImage) {
        ParameterImage image;
        QString error;
        if (!loadImage(inv.value(QStringLiteral("--image")), &image, &error))
            return refuse(error);
        printCurve(image, in.has_value(), ch, points, csv);
        return 0;
    }
    // The steps chain through callbacks: start the conversation, read the current settings, print
    // the curve, then succeed with an empty message.
    UnitConversation unit(*target, timeoutMs);
    return runConversation(unit, [&] {
        unit.start([&] {
            unit.read(kCurrentSettings, [&](const QByteArray& bytes) {
                printCurve(imageOf(bytes), in.has_value(), ch, points, csv);
                unit.succeed(QString());
            });
        });
    });
}

int runImportEq(const Invocation& inv) {
    const auto out = channelOption(inv, QStringLiteral("--output"));
    // An absent --output and an out-of-range one give the same message.
    if (!out || *out < 0)
        return usage(QStringLiteral("--output needs a channel from 1 to 8"));
    if (inv.has(QStringLiteral("--image")) != inv.has(QStringLiteral("--out")))
        return usage(QStringLiteral("--image and --out go together"));
    QString error;
    if (inv.has(QStringLiteral("--out"))) {
        // OUT is checked before the input file is read, so a refused destination fails before any
        // work is done.
        if (!outputAllowed(inv.value(QStringLiteral("--out")), &error))
            return refuse(error);
        // When OUT is standard output, keepStdoutForData is called before any say() output is
        // produced.
        if (inv.value(QStringLiteral("--out")) == QLatin1String("-"))
            keepStdoutForData();
    }
    // With no plain argument, value(0) gives an empty name, which readRegularFile then has to
    // refuse.
    const QString fileName = inv.arguments.value(0);
    // Files over 4 MiB are not read.
    const auto read = readRegularFile(fileName, 4 * 1024 * 1024, &error);
    if (!read)
        return refuse(error);
    const QByteArray& text = *read;
    const curves::EqFile eq = curves::parseEqFile(std::string_view(text.constData(), std::size_t(text.size())));

    // Skipped lines are reported even when the file is refused just below.
    for (const curves::FileLine& l : eq.skipped)
        say(QStringLiteral("skipped %1").arg(QString::fromStdString(curves::describeLine(l))));
    const curves::ImportRefusal refusal = curves::importRefusal(eq);
    // A non-empty summary refuses the whole file. Each offending line is reported first, with the
    // file name in front.
    if (!refusal.summary.empty()) {
        for (const std::string& l : refusal.lines)
            complain(QStringLiteral("%1 %2").arg(fileName, QString::fromStdString(l)));
        return refuse(QStringLiteral("%1 %2").arg(fileName, QString::fromStdString(refusal.summary)));
    }

    ParameterImage image;
    // Factory defaults are the base, and --image replaces them. The fit starts from the chosen
    // output's current bands.
    image.loadFactoryDefaults();
    if (inv.has(QStringLiteral("--image")) && !loadImage(inv.value(QStringLiteral("--image")), &image, &error))
        return refuse(error);
    curves::FitOptions options;
    if (inv.has(QStringLiteral("--largest")))
        options.goal = curves::FitGoal::Largest;
    const auto fit = curves::fitEq(eq.filters, curves::outEqBands(image, *out), options);
    printFit(eq, fit);
    if (inv.has(QStringLiteral("--out")))
        return saveFit(image, *out, fit, inv.value(QStringLiteral("--out")));
    return 0;
}

} // namespace qr::ctl
