/*
 * Turns a text file of parametric filters into band edits of one output. ImportEq_Click asks for
 * the file and remembers its folder. preview reads at most one mebibyte and parses it, then either
 * refuses it with a listed message or fits it onto the shown output's current bands and opens a
 * non-modal EqImportPreview. The preview redraws its graph, difference and band list for each fit,
 * refitting when the goal box is toggled. On accept, apply turns the dialog's shown fit into only
 * the changed frequency, Q and gain elements and hands them to the panel's copy queue under one
 * name.
 */
#include "ui/editors/EqImport.h"

#include "core/curves/BandText.h"
#include "core/curves/ImageBands.h"
#include "core/model/ParameterImage.h"
#include "ui/services/FileChooser.h"
#include "ui/services/Notifier.h"
#include "ui/services/RememberedPlaces.h"
#include "ui/editors/ChannelCopyBar.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/widgets/EqGraph.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace qr {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

QString bandLabel(const curves::EqCurve::Band& b) { return text(curves::bandText(b)); }

// The longest message a box shows of a list; the rest is counted.
constexpr int kListedLines = 12;

} // namespace

EqImportPreview::EqImportPreview(const QString& fileName, int output, bool bypassed, const curves::EqFile& file,
                                 const curves::EqFitResult& fit, Refit refit, QWidget* parent)
    : QDialog(parent), file_(file), fit_(fit), refit_(std::move(refit)), output_(output), bypassed_(bypassed) {
    setObjectName(QStringLiteral("EqImportPreview"));
    // Outputs are counted from zero in code and from one on screen: output 2 is titled OUT3.
    setWindowTitle(tr("Import EQ to OUT%1").arg(output + 1));

    auto* column = new QVBoxLayout(this);
    auto* source = new QLabel(tr("File: %1").arg(QFileInfo(fileName).fileName()), this);
    source->setToolTip(fileName);
    column->addWidget(source);

    graph_ = new EqGraph(this);
    graph_->setObjectName(QStringLiteral("EqImportGraph"));
    graph_->setAccessibleName(tr("Response of the file and of the fitted bands"));
    graph_->setMinimumSize(graph_->sizeHint());
    column->addWidget(graph_, 1);

    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("EqImportCount"));
    count_->setWordWrap(true);
    // Without shelves only the peaking count is shown; with them the total comes first, so 5
    // peaking and 2 shelves read as 7 (peaking 5, shelves 2).
    const int shelves = file.shelfCount();
    count_->setText(shelves == 0 ? tr("Filters in the file: %1").arg(file.peakingCount())
                                 : tr("Filters in the file: %1 (peaking %2, shelves %3)")
                                       .arg(file.peakingCount() + shelves)
                                       .arg(file.peakingCount())
                                       .arg(shelves));
    // Index 1 places the count between the file name and the graph, although it is created after
    // the graph.
    column->insertWidget(1, count_);

    auto* legend = new QLabel(
        tr("Dashed blue: the filters of the file. Yellow: the bands the unit will run."), this);
    legend->setWordWrap(true);
    column->addWidget(legend);

    difference_ = new QLabel(this);
    difference_->setObjectName(QStringLiteral("EqImportDifference"));
    QFont bold = difference_->font();
    bold.setBold(true);
    difference_->setFont(bold);
    column->addWidget(difference_);

    largest_ = new QCheckBox(tr("Make the largest difference small rather than the rms"), this);
    largest_->setObjectName(QStringLiteral("EqImportLargestGoal"));
    largest_->setToolTip(tr("Fit again so that no frequency is far off, at the cost of a larger rms difference"));
    // Toggling refits the whole file and shows the new result, which becomes the fit OK imports;
    // without a refit function the box changes only its own check.
    connect(largest_, &QCheckBox::toggled, this, [this](bool on) {
        if (refit_)
            showFit(refit_(on ? curves::FitGoal::Largest : curves::FitGoal::Rms));
    });
    column->addWidget(largest_);

    details_ = new QPlainTextEdit(this);
    details_->setObjectName(QStringLiteral("EqImportDetails"));
    details_->setAccessibleName(tr("Fitted bands and skipped lines"));
    details_->setReadOnly(true);
    details_->setLineWrapMode(QPlainTextEdit::NoWrap);
    details_->setMaximumHeight(details_->fontMetrics().lineSpacing() * 9);
    column->addWidget(details_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(tr("Import"));
    buttons_->button(QDialogButtonBox::Ok)->setToolTip(
        tr("Set the bands of OUT%1 as shown; one step to undo").arg(output + 1));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons_);
    // The first fit is drawn before the dialog is shown, so graph, difference and list are filled
    // from the start.
    showFit(fit);
    buttons_->button(QDialogButtonBox::Ok)->setFocus();
}

void EqImportPreview::showFit(const curves::EqFitResult& fit) {
    // fit_ is replaced before anything is drawn, so what the dialog shows and what fit() hands to
    // the import are the same result.
    fit_ = fit;
    // The fitted bands are drawn as a curve of the maximum band count against the file's target
    // response as the reference.
    curves::EqCurve curve(curves::EqCurve::kMaxBands);
    curve.recompute(fit.bands);
    graph_->setReference(fit.target);
    graph_->setCurve(curve);
    difference_->setText(tr("Largest difference: %1 dB, rms %2 dB (20 Hz to 20 kHz)")
                             .arg(fit.largestDifferenceDb, 0, 'f', 2)
                             .arg(fit.rmsDifferenceDb, 0, 'f', 2));

    QStringList lines;
    // the filters are in the file's order
    const auto lineOf = [&](int line) {
        // lower_bound needs the filters ordered by ascending line; a line that no filter carries
        // gives end, which the callers treat as no file line.
        const auto f = std::lower_bound(file_.filters.begin(), file_.filters.end(), line,
                                        [](const curves::FileFilter& x, int l) { return x.line < l; });
        return f != file_.filters.end() && f->line == line ? f : file_.filters.end();
    };
    // Only the first fittedBands bands stand for something, and fit.lines must hold a line for
    // each of them; a band whose line has no filter was added by the fit.
    const auto count = static_cast<std::size_t>(fit.fittedBands);
    for (std::size_t k = 0; k < count; ++k) {
        const auto f = lineOf(fit.lines[k]);
        if (f == file_.filters.end()) {
            lines << tr("Band %1: %2   (added)").arg(k + 1).arg(bandLabel(fit.bands[k]));
            continue;
        }
        lines << tr("Band %1: %2   (line %3: %4)")
                     .arg(k + 1)
                     .arg(bandLabel(fit.bands[k]))
                     .arg(f->line)
                     .arg(text(curves::filterText(*f)));
    }
    // Bands past the fitted ones are listed together: 3 fitted of 5 gives "Bands 4-5: flat".
    if (count < fit.bands.size())
        lines << tr("Bands %1-%2: flat").arg(count + 1).arg(fit.bands.size());
    // the file's filters no band stands for: their shape is in the target,
    // which the bands follow together
    for (const int line : fit.unmatchedLines) {
        const auto f = lineOf(line);
        if (f != file_.filters.end())
            lines << tr("Not matched: line %1: %2").arg(line).arg(text(curves::filterText(*f)));
    }
    for (const curves::FileLine& l : file_.skipped)
        lines << tr("Skipped %1").arg(text(curves::describeLine(l)));
    if (bypassed_)
        lines << tr("The equaliser of OUT%1 is bypassed: the bands are stored now and reach the "
                    "unit when it is switched in.")
                     .arg(output_ + 1);
    details_->setPlainText(lines.join(QLatin1Char('\n')));
    int widest = 0;
    for (const QString& l : lines)
        widest = std::max(widest, details_->fontMetrics().horizontalAdvance(l));
    // The list asks for the width of its widest line plus 40 pixels, capped at 900, so longer
    // lines scroll instead of widening the dialog further.
    details_->setMinimumWidth(std::min(widest + 40, 900));
}

EqImport::EqImport(OutputStripPanel& panel, const ParameterImage& image, Notifier& notifier,
                   FileChooser& chooser, QObject* parent, RememberedPlaces* places)
    : QObject(parent), panel_(panel), image_(image), notifier_(notifier), chooser_(chooser),
      directory_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)), places_(places) {
    // The default folder is Documents; a remembered import folder replaces it, with Documents
    // handed in as the second argument.
    if (places_)
        directory_ = places_->folder(RememberedPlaces::Folder::ImportEq, directory_);
}

void EqImport::ImportEq_Click() {
    const QString path = chooser_.openFileName(
        {tr("Import EQ"), tr("Parametric EQ files (*.txt);;All files (*)"), QString(), directory_});
    if (path.isEmpty())
        return;
    // The folder is kept before the file is read, so the next chooser opens there even if this
    // file is refused.
    directory_ = QFileInfo(path).absolutePath();
    if (places_)
        places_->rememberFileOf(RememberedPlaces::Folder::ImportEq, path);
    preview(path);
}

bool EqImport::preview(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        notifier_.message(tr("Cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    // Reading one byte more than the limit tells a file of exactly 1 MiB from a larger one without
    // reading a large file whole.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        notifier_.message(tr("%1 is larger than 1 MiB; it is not a file of filters. Nothing was imported.").arg(path));
        return false;
    }
    const curves::EqFile eq =
        curves::parseEqFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const curves::ImportRefusal refusal = curves::importRefusal(eq);
    // A non-empty summary means the file is refused. Up to 12 of its lines are listed: 15 lines
    // give 12 lines and "… and 3 more".
    if (!refusal.summary.empty()) {
        QStringList lines{tr("%1 %2.").arg(QFileInfo(path).fileName(), text(refusal.summary))};
        const int listed = std::min<int>(kListedLines, static_cast<int>(refusal.lines.size()));
        for (int i = 0; i < listed; ++i)
            lines << text(refusal.lines[static_cast<std::size_t>(i)]);
        if (static_cast<int>(refusal.lines.size()) > listed)
            lines << tr("… and %1 more").arg(static_cast<int>(refusal.lines.size()) - listed);
        notifier_.message(lines.join(QLatin1Char('\n')));
        return false;
    }

    // The channel is fixed here: the accepted handler imports into this output even if another is
    // shown by then, and apply switches back to it.
    const int channel = panel_.CurOutput();
    const auto base = curves::outEqBands(image_, channel);
    // The lambda captures filters and base by value and fits them for the goal given. The preview
    // gets the first result and calls it again for each toggle.
    const auto refit = [filters = eq.filters, base](curves::FitGoal goal) {
        curves::FitOptions options;
        options.goal = goal;
        return curves::fitEq(filters, base, options);
    };
    // Only one preview is open at a time: a previous one is closed, and with WA_DeleteOnClose it
    // deletes itself.
    if (preview_)
        preview_->close();
    preview_ = new EqImportPreview(path, channel, panel_.equaliser()->bypassed(channel), eq,
                                   refit(curves::FitGoal::Rms), refit, panel_.window());
    preview_->setAttribute(Qt::WA_DeleteOnClose);
    // The handler keeps its own guarded pointer to this dialog. It reads the fit of the dialog
    // that was accepted and skips the import if that dialog is already gone.
    connect(preview_, &QDialog::accepted, this, [this, channel, dialog = preview_] {
        if (dialog)
            apply(channel, dialog->fit());
    });
    // Without a window manager nobody gives the keyboard back to the
    // window, and Ctrl+Z right after an import would go nowhere.
    connect(preview_, &QDialog::finished, panel_.window(), [w = panel_.window()] { w->activateWindow(); });
    // open(), not exec(): no nested event loop, so the link keeps running
    // and nothing changes state under a waiting dialog.
    preview_->open();
    return true;
}

std::vector<ChannelCopy::Item> EqImport::differences(const ParameterImage& image, int channel,
                                                     std::span<const curves::EqCurve::Band> bands) {
    std::vector<ChannelCopy::Item> out;
    // Bands past the output's band count are ignored, as are values equal to the image's, so
    // importing the bands already set yields an empty list.
    const int count = std::min<int>(kOutEqBands, static_cast<int>(bands.size()));
    for (int b = 0; b < count; ++b) {
        const curves::EqCurve::Band& band = bands[static_cast<std::size_t>(b)];
        // Frequency and Q before the gain, so a band's boost or cut
        // appears where it belongs rather than at the old place first.
        for (const auto& [cmd, value] : {std::pair{Cmd::OutEqFreq, band.freq}, std::pair{Cmd::OutEqQ, band.q},
                                         std::pair{Cmd::OutEqGain, band.gain}}) {
            // Each element is compared against the parameter image: a band whose only change is
            // its gain yields one OutEqGain item for that channel and band.
            if (image.get(commandInfo(cmd).target(channel, b)) != value)
                out.push_back({cmd, channel, b, value});
        }
    }
    return out;
}

void EqImport::apply(int channel, const curves::EqFitResult& fit) {
    ChannelCopy& copy = panel_.copyBar()->copy();
    // The output is shown first so the edits are made with their channel in view; all items go in
    // one call under the name Import EQ.
    if (panel_.CurOutput() != channel)
        panel_.showChannelForEdit(channel);
    copy.apply(channel, differences(image_, channel, fit.bands), tr("Import EQ"));
}

} // namespace qr
