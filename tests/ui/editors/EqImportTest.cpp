/*
 * Tests importing a filter-settings text file onto output index 2 of the main window's output
 * panel. Each file is written to a temporary directory and previewed through EqImport. The preview
 * parses it, fits the unit's bands, and shows both curves, a difference figure and per-line
 * details, sending nothing until Ok. Ok hands the changed fields to the copy bar's paced job,
 * which sends one packet at once and the rest one per tick, and records the import as a single
 * undo step. Further tests cover the fit goal, a comma-decimal export with shelves, a bypassed
 * output and refused files.
 */
#include "core/curves/ImageBands.h"
#include "core/model/ParameterImage.h"
#include "core/scales/Scales.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/editors/ChannelCopy.h"
#include "ui/editors/ChannelCopyBar.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editors/EqImport.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/history/EditHistory.h"
#include "ui/widgets/EqGraph.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <gtest/gtest.h>

namespace qr {
namespace {

// Three peaking filters the unit can reach (centres on its table, whole-dB
// gains, Qs whose cookbook curve one of the unit's five matches), a
// high-pass filter and a preamp line that are skipped.
constexpr const char* kRoomFile = "Filter Settings file\r\n\r\nPreamp: -6.0 dB\r\n"
                                  "Filter 1: ON PK Fc 100 Hz Gain -4.0 dB Q 1.00\r\n"
                                  "Filter 2: ON PK Fc 1000 Hz Gain 6.0 dB Q 1.00\r\n"
                                  "Filter 3: ON HP Fc 80 Hz\r\n"
                                  "Filter: ON PK Fc 8000 Hz Gain -3.0 dB Q 2.00\r\n";

// Importing a filter file on the output panel of the main window, linked
// over a fake serial port.
class ImportEqOnPanel : public ::testing::Test, protected test::WindowRig {
protected:
    // Output index 2 gets non-flat gains on bands 0 and 8 before the window opens, so the import
    // has to change them. The log is cleared after selecting that output, so counts start at zero.
    ImportEqOnPanel() {
        // Output 3 has something on bands 1 and 9 that the import replaces.
        poke().set(field::outEqGain(2, 0), 20);
        poke().set(field::outEqGain(2, 8), 12);
        open();
        goOnline();
        w->ImgPEQ_Click();
        out().ImgPEQNum_Click(2);
        serial.written.clear();
    }

    // The QFile closes when it leaves scope, so the text is on disk before the path is used.
    QString write(const QByteArray& text, const QString& name = QStringLiteral("room.txt")) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    // Returns the packets written since the last call and clears the log, so consecutive calls
    // count separate stretches.
    int packets() {
        const int n = static_cast<int>(serial.written.size());
        serial.written.clear();
        return n;
    }

    // Ticks the pacing timer until the copy stops, capped at 2000 ticks.
    void runCopy() {
        for (int i = 0; i < 2000 && copy().running(); ++i)
            job().PaceTimer_Timer();
    }

    OutputStripPanel& out() { return *w->PicPEQ(); }
    ChannelCopy& copy() { return out().copyBar()->copy(); }
    EqImport& import() { return *w->eqImport(); }
    EditHistory& history() { return *w->history(); }

    QTemporaryDir dir;
};

TEST_F(ImportEqOnPanel, PreviewShowsBothCurvesAndSendsNothingUntilOk) {
    const ParameterImage before = image;
    // The fake chooser answers with the written path. The import button must show the chooser
    // once, in open rather than save mode.
    chooser.answer = write(kRoomFile);
    out().importButton()->click();
    ASSERT_EQ(chooser.shown.size(), 1);
    EXPECT_FALSE(chooser.shown[0].save);

    EqImportPreview* preview = import().previewDialog();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->windowTitle().contains(QStringLiteral("OUT3")));
    EXPECT_TRUE(preview->graph()->hasReference());
    EXPECT_TRUE(preview->graph()->hasCurve());
    const QString diff = preview->difference()->text();
    ASSERT_TRUE(diff.startsWith(QStringLiteral("Largest difference: "))) << diff.toStdString();
    // The third space-separated word is the figure: "Largest difference: 0.42 dB" yields 0.42,
    // which must be under 1 dB.
    EXPECT_LT(diff.section(QLatin1Char(' '), 2, 2).toDouble(), 1.0) << diff.toStdString();
    const QString details = preview->details()->toPlainText();
    EXPECT_TRUE(details.contains(QStringLiteral("Skipped line 6: Filter 3: ON HP Fc 80 Hz")))
        << details.toStdString();
    EXPECT_EQ(preview->count()->text(), QStringLiteral("Filters in the file: 3"));
    EXPECT_TRUE(details.contains(QStringLiteral("Skipped line 3: Preamp: -6.0 dB")));
    EXPECT_TRUE(details.contains(QStringLiteral("Bands 4-15: flat")));
    // each band by its knob label, and the frequency the curve draws it at
    EXPECT_TRUE(details.contains(QStringLiteral("Band 1: 93Hz [100Hz] -4 dB Q "))) << details.toStdString();
    // Band 2 also cites the file line and centre it came from, and the file's Q 1.00 shows as the
    // unit's 1.414.
    EXPECT_TRUE(details.contains(QStringLiteral("Band 2: 900Hz [1kHz] 6 dB Q 1.414   (line 5: Fc 1000 Hz")));
    EXPECT_EQ(packets(), 0);
    EXPECT_EQ(image, before);

    // Cancel must leave the image, the log and the undo history untouched.
    preview->buttons()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(packets(), 0);
    EXPECT_EQ(image, before);
    EXPECT_FALSE(history().canUndo());
}

TEST_F(ImportEqOnPanel, OkSetsTheBandsPacedAsOneUndoStep) {
    const ParameterImage before = image;
    // preview() is called directly, without the chooser; it returns false when nothing can be
    // previewed.
    ASSERT_TRUE(import().preview(write(kRoomFile)));
    import().previewDialog()->buttons()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(copy().running());
    EXPECT_EQ(packets(), 1); // the first at once, the rest one a tick
    runCopy();
    // The packets() call above already cleared the first packet, so one is added back to get the
    // total.
    const int sent = packets() + 1;

    const auto bands = curves::outEqBands(image, 2);
    EXPECT_EQ(scales::freqHz(bands[0].freq), 100);
    // Gains are checked as offsets from kFlatEqGain, -4 and 6 dB. Every band from index 3 on must
    // be flat.
    EXPECT_EQ(int{bands[0].gain} - kFlatEqGain, -4);
    EXPECT_EQ(scales::freqHz(bands[1].freq), 1000);
    EXPECT_EQ(int{bands[1].gain} - kFlatEqGain, 6);
    EXPECT_EQ(scales::QLabels[bands[1].q], "1.414"); // the cookbook's Q 1.0
    EXPECT_EQ(scales::freqHz(bands[2].freq), 8000);
    for (std::size_t b = 3; b < bands.size(); ++b)
        EXPECT_EQ(bands[b].gain, kFlatEqGain) << b;
    // only what differed was sent, and nothing of other outputs changed
    EXPECT_EQ(static_cast<std::size_t>(sent),
              EqImport::differences(before, 2, bands).size());
    for (int o = 0; o < kOutputs; ++o)
        if (o != 2) {
            EXPECT_EQ(curves::outEqBands(image, o), curves::outEqBands(before, o)) << o;
        }
    // the panel shows what the unit runs
    EXPECT_EQ(out().curve().sums(), [&] {
        curves::EqCurve c(curves::EqCurve::kMaxBands);
        c.recompute(bands);
        return c.sums();
    }());

    ASSERT_EQ(history().count(), 1);
    EXPECT_EQ(history().stack()->undoText(), QStringLiteral("Import EQ"));
    // Undo is paced too, and must send as many packets as the import did to bring the image back.
    history().undo();
    runCopy();
    EXPECT_EQ(image, before);
    EXPECT_EQ(packets(), sent);
}

TEST_F(ImportEqOnPanel, TheLargestGoalRefitsThePreviewAndOkImportsWhatItShows) {
    // five filters the unit cannot follow closely with five bands: a spare
    // band is added, and the largest difference can be fitted instead
    ASSERT_TRUE(import().preview(write("Filter 1: ON PK Fc 63 Hz Gain -5.0 dB Q 1.00\n"
                                       "Filter 2: ON PK Fc 125 Hz Gain 3.0 dB Q 2.00\n"
                                       "Filter 3: ON PK Fc 400 Hz Gain -2.5 dB Q 1.41\n"
                                       "Filter 4: ON PK Fc 2200 Hz Gain -3.0 dB Q 4.00\n"
                                       "Filter 7: ON PK Fc 6300 Hz Gain 2.0 dB Q 0.70\n")));
    EqImportPreview* preview = import().previewDialog();
    // Reads the third word of the difference label, the largest difference in dB.
    const auto largestOf = [&] { return preview->difference()->text().section(QLatin1Char(' '), 2, 2).toDouble(); };
    const QString details = preview->details()->toPlainText();
    EXPECT_TRUE(details.contains(QStringLiteral("(line 5: Fc 6300 Hz"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("Band 6: "))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("(added)"))) << details.toStdString();
    EXPECT_TRUE(preview->difference()->text().contains(QStringLiteral(", rms ")));
    const double rmsGoal = largestOf();
    EXPECT_GE(preview->fit().fittedBands, 6);

    preview->largestGoal()->setChecked(true);
    EXPECT_LE(largestOf(), rmsGoal);
    // Ok must import exactly the bands the preview showed after the refit.
    const auto shown = preview->fit().bands;
    preview->buttons()->button(QDialogButtonBox::Ok)->click();
    runCopy();
    EXPECT_EQ(curves::outEqBands(image, 2), shown);
    EXPECT_EQ(history().count(), 1);
}

TEST_F(ImportEqOnPanel, AGermanRewExportWithEighteenFiltersAndShelvesIsPreviewedWhole) {
    // as REW writes it in a German locale: a header, decimal commas, padded
    // columns, shelves with their slopes, CR LF and a byte-order mark
    QByteArray text = "\xEF\xBB\xBF"
                      "Filter Settings file\r\n\r\nRoom EQ V5.20.13\r\nDated: 12.03.2024 14:23:45\r\n\r\n"
                      "Notes:\r\n\r\nEqualiser: Generic\r\nAverage 1\r\nPreamp: -6,5 dB\r\n";
    for (int k = 1; k <= 18; ++k) {
        const double fc = 28.0 * std::pow(1.43, k - 1);
        text += QStringLiteral("Filter %1: ON  PK       Fc %2 Hz  Gain %3 dB  Q %4\r\n")
                    .arg(k, 2)
                    .arg(fc, 7, 'f', 1)
                    .arg(k % 3 ? -3.5 - 0.2 * k : 2.5, 5, 'f', 1)
                    .arg(1.2 + 0.4 * (k % 4), 5, 'f', 2)
                    .replace(QLatin1Char('.'), QLatin1Char(','))
                    .toLatin1();
    }
    text += "Filter 19: ON  LSC 12 dB Fc    60,0 Hz  Gain   5,0 dB\r\n"
            "Filter 20: ON  HS 6dB   Fc  8000,0 Hz  Gain  -2,5 dB\r\n"
            "Filter 21: ON  None\r\n";
    ASSERT_TRUE(import().preview(write(text)));
    EqImportPreview* preview = import().previewDialog();
    ASSERT_NE(preview, nullptr);
    // The two shelves count as filters beside the 18 peaks; the None line does not.
    EXPECT_EQ(preview->count()->text(), QStringLiteral("Filters in the file: 20 (peaking 18, shelves 2)"));

    // Parses the same bytes directly, so the comma detection and the filter count are checked
    // apart from the dialog.
    const curves::EqFile file = curves::parseEqFile(std::string_view(text.constData(), std::size_t(text.size())));
    ASSERT_TRUE(file.decimalComma);
    ASSERT_EQ(file.filters.size(), 20u);
    const curves::EqFitResult& fit = preview->fit();
    // the dashed target is every filter of the file, shelves included
    EXPECT_EQ(fit.target, curves::fileResponse(file.filters));
    EXPECT_EQ(fit.fittedBands, kOutEqBands);
    // Both figures are printed with two decimals, over 20 Hz to 20 kHz.
    EXPECT_EQ(preview->difference()->text(), QStringLiteral("Largest difference: %1 dB, rms %2 dB (20 Hz to 20 kHz)")
                                                 .arg(fit.largestDifferenceDb, 0, 'f', 2)
                                                 .arg(fit.rmsDifferenceDb, 0, 'f', 2));
    const QString details = preview->details()->toPlainText();
    EXPECT_TRUE(details.contains(QStringLiteral("Not matched: line 29: low shelf LSC 12 dB Fc 60 Hz Gain 5.0 dB")))
        << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("Not matched: line 30: high shelf HS 6 dB Fc 8000 Hz Gain -2.5 dB")));
    EXPECT_TRUE(details.contains(QStringLiteral("Skipped line 31: Filter 21: ON  None (no filter set (None))")));
    // 18 filters and 15 bands: three lines at least are stood for by none
    EXPECT_GE(static_cast<int>(fit.unmatchedLines.size()), 2 + 3);
    // Each unmatched line gets exactly one "Not matched: " entry.
    EXPECT_EQ(details.count(QStringLiteral("Not matched: ")), static_cast<int>(fit.unmatchedLines.size()));

    const auto shown = fit.bands;
    preview->buttons()->button(QDialogButtonBox::Ok)->click();
    runCopy();
    EXPECT_EQ(curves::outEqBands(image, 2), shown);
}

TEST_F(ImportEqOnPanel, BypassedOutputGetsFrequenciesAndQsAndStoresTheGains) {
    // Sets the stored bypass of output index 2 and has the equaliser show it; nothing is sent.
    pokeBypass().OutEqBypass[2] = true;
    out().equaliser()->showBypassOf(2);
    ASSERT_TRUE(out().equaliser()->bypassed(2));
    ASSERT_TRUE(import().preview(write(kRoomFile)));
    EXPECT_TRUE(import().previewDialog()->details()->toPlainText().contains(QStringLiteral("bypassed")));
    const ParameterImage before = image;
    import().previewDialog()->accept();
    runCopy();
    // Frequencies and Qs go out at once, harmless while the gains are flat
    // on the unit; the gains wait for the release.
    std::vector<Payload> expected;
    for (int b = 0; b < kOutEqBands; ++b) {
        // A packet is expected only for frequency and Q fields the import changed. Gains are left
        // out because they wait for the release.
        for (Cmd c : {Cmd::OutEqFreq, Cmd::OutEqQ}) {
            const Field f = commandInfo(c).target(2, b);
            if (image.get(f) != before.get(f))
                expected.push_back(makePayload(c, 2, b, image.get(f)));
        }
    }
    std::vector<Payload> got = serial.takePayloads();
    // Both lists are sorted by all five bytes, so the paced send order is not part of the check.
    const auto order = [](const Payload& a, const Payload& b) {
        return std::tie(a.b1, a.b2, a.b3, a.b4, a.b5) < std::tie(b.b1, b.b2, b.b3, b.b4, b.b5);
    };
    std::sort(expected.begin(), expected.end(), order);
    std::sort(got.begin(), got.end(), order);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(scales::freqHz(curves::outEqBands(image, 2)[1].freq), 1000);
    EXPECT_EQ(history().count(), 1);
}

TEST_F(ImportEqOnPanel, FilesThatCannotBeImportedChangeNothing) {
    QByteArray sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen += "Filter " + QByteArray::number(i) + ": ON PK Fc " + QByteArray::number(50 * i) +
                   " Hz Gain 1.0 dB Q 1.00\n";
    // Each case pairs a file with a fragment its single notice must contain. The files hold a
    // frequency written "1k", mixed decimal separators, no peaking filter or shelf, and one byte
    // over kMaxFileBytes.
    const struct {
        QByteArray text;
        const char* expected;
    } cases[] = {
        {"Filter 1: ON PK Fc 100 Hz Gain -4.0 dB Q 1.00\nFilter 2: ON PK Fc 1k Hz Gain 6.0 dB Q 1.00\n",
         "line 2: Filter 2: ON PK Fc 1k Hz Gain 6.0 dB Q 1.00 (expected the frequency after Fc (a number, then Hz or "
         "kHz), found \"1k\")"},
        {sixteen + "Filter 17: ON PK Fc 900 Hz Gain 1,5 dB Q 1.00\n",
         "line 17: Filter 17: ON PK Fc 900 Hz Gain 1,5 dB Q 1.00 (\"1,5\" has a decimal comma, but line 1 writes "
         "\"1.0\": expected the file's numbers to use one decimal separator)"},
        {"Preamp: -3 dB\nFilter 1: ON LP Fc 100 Hz\n", "holds no enabled peaking filter or shelf"},
        {QByteArray(EqImport::kMaxFileBytes + 1, ' '), "larger than 1 MiB"},
    };
    const ParameterImage before = image;
    for (const auto& c : cases) {
        notifier.shown.clear();
        // Each refused file must give exactly one notice and leave no preview dialog.
        EXPECT_FALSE(import().preview(write(c.text)));
        ASSERT_EQ(notifier.shown.size(), 1) << c.expected;
        EXPECT_TRUE(notifier.shown[0].text.contains(QLatin1String(c.expected)))
            << notifier.shown[0].text.toStdString();
        EXPECT_EQ(import().previewDialog(), nullptr);
    }
    notifier.shown.clear();
    EXPECT_FALSE(import().preview(dir.filePath(QStringLiteral("missing.txt"))));
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(notifier.shown[0].text.contains(QStringLiteral("missing.txt")));
    EXPECT_EQ(image, before);
    EXPECT_EQ(packets(), 0);

    // a cancelled file dialog does nothing at all
    chooser.answer.clear();
    // With an empty chooser answer the button does nothing at all, not even a notice.
    notifier.shown.clear();
    out().importButton()->click();
    EXPECT_TRUE(notifier.shown.isEmpty());
    EXPECT_EQ(import().previewDialog(), nullptr);
}

} // namespace
} // namespace qr
