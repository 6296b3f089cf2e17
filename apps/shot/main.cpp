// qr5530-shot: renders the main window offscreen on the Filter Out tab (or
// the Filter In tab, the preview of an EQ import, or the remote page's
// dialog) and saves it as a PNG, for the documentation. No unit, no
// transport.
#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "ui/app/FrmMain.h"
#include "ui/editing/ParamOwner.h"
#include "ui/services/Language.h"
#include "ui/services/Notifier.h"
#include "ui/editors/DynamicsEditor.h"
#include "ui/editors/EqImport.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/remote/RemoteDialog.h"
#include "ui/remote/RemotePage.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/msDial.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>

#include <cstdint>
#include <span>

namespace {

// Nothing may wait for a click while the picture is taken.
class SilentNotifier : public qr::Notifier {
public:
    void message(const QString&, Icon, const QString&) override {}
    bool question(const QString&, const QString&) override { return true; }
    bool askTexts(const QString&, const QStringList&, QStringList*, const QString&) override { return true; }
    int askTicks(const QString&, const QStringList&, QList<bool>*, const QStringList&, const QString&) override {
        return 0;
    }
};

struct BandSetting {
    int band;
    std::uint8_t gain; // step: dB + 18
    std::uint8_t q;    // step: 0.707, 1.000, 1.414, 2.000, 2.828
};

// The bands on channel 1 of one side, and its high-pass in at 40 Hz.
void setFilters(qr::ParameterImage& image, std::span<const BandSetting> bands,
                qr::Field (*gain)(int, int), qr::Field (*q)(int, int), qr::Field hpfBypass,
                qr::Field hpfFreq) {
    for (const BandSetting& s : bands) {
        image.set(gain(0, s.band), s.gain);
        image.set(q(0, s.band), s.q);
    }
    image.set(hpfBypass, 0);
    image.set(hpfFreq, 9);
}

// A few boosted and cut bands on output 1, the rest at the factory defaults.
void shapeOutputOne(qr::ParameterImage& image) {
    using namespace qr::field;
    constexpr BandSetting kBands[]{
        {1, 24, 1},  // 57 Hz +6 dB
        {4, 11, 2},  // 460 Hz -7 dB
        {8, 22, 3},  // 2 kHz +4 dB
        {11, 14, 2}, // 6 kHz -4 dB
        {13, 21, 1}, // 10 kHz +3 dB
    };
    setFilters(image, kBands, outEqGain, outEqQ, outHpfBypass(0), outHpfFreq(0));
    image.set(limThreshold(0), 94); // limiter at -6 dB
}

// Input 1: a low cut, a presence lift and the gate and compressor in use.
void shapeInputOne(qr::ParameterImage& image) {
    using namespace qr::field;
    constexpr BandSetting kBands[]{
        {0, 12, 2}, // 57 Hz -6 dB
        {2, 22, 1}, // 580 Hz +4 dB
        {4, 23, 3}, // 3.3 kHz +5 dB
    };
    setFilters(image, kBands, inEqGain, inEqQ, inHpfBypass(0), inHpfFreq(0));
    image.set(gateBypass(0), 0);  // gate in at -60 dB
    image.set(gateThreshold(0), 40);
    image.set(compBypass(0), 0);  // compressor in at -12 dB
    image.set(compThreshold(0), 88);
    image.set(compSideChain(0), 1);
}

// Lets pending layout and paint settle, then writes the widget as a PNG;
// the exit status of the program.
int save(QWidget& widget, const QString& file) {
    QApplication::processEvents();
    if (!widget.grab().save(file, "PNG")) {
        QTextStream(stderr) << "qr5530-shot: cannot write " << file << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qr5530-shot"));

    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Saves a picture of a channel panel with example settings."));
    cli.addHelpOption();
    const QCommandLineOption panelOption(
        QStringLiteral("panel"), QStringLiteral("Channel panel to show: output (default) or input."),
        QStringLiteral("which"), QStringLiteral("output"));
    cli.addOption(panelOption);
    cli.addPositionalArgument(QStringLiteral("file"), QStringLiteral("PNG file to write."));
    const QCommandLineOption overview(
        QStringLiteral("overview"),
        QStringLiteral("Show the Overview tab while a store into mode 3 waits for the unit instead."));
    cli.addOption(overview);
    const QCommandLineOption importEq(
        QStringLiteral("import-eq"),
        QStringLiteral("Show the preview of importing this filter file onto output 1 instead."),
        QStringLiteral("filters"));
    cli.addOption(importEq);
    const QCommandLineOption languageOption(QStringLiteral("language"),
                                            QStringLiteral("Texts in LANGUAGE: en or zh (default)."),
                                            QStringLiteral("LANGUAGE"), qr::language::kChinese);
    cli.addOption(languageOption);
    const QCommandLineOption graphOnly(
        QStringLiteral("graph"),
        QStringLiteral("Save only the panel's equaliser graph with its band handles."));
    cli.addOption(graphOnly);
    const QCommandLineOption remoteDialog(
        QStringLiteral("remote-dialog"),
        QStringLiteral("Show the Remote page dialog with the page served on 127.0.0.1 instead."));
    cli.addOption(remoteDialog);
    cli.process(app);
    if (!qr::language::isKnown(cli.value(languageOption)) || !qr::language::install(cli.value(languageOption))) {
        QTextStream(stderr) << "qr5530-shot: --language takes en or zh, not " << cli.value(languageOption) << '\n';
        return 2;
    }
    const QString which = cli.value(panelOption);
    if (which != QStringLiteral("output") && which != QStringLiteral("input")) {
        QTextStream(stderr) << "qr5530-shot: --panel takes output or input, not " << which << '\n';
        return 2;
    }
    const bool input = which == QStringLiteral("input");
    const QString file = cli.positionalArguments().value(
        0, input ? QStringLiteral("docs/input-panel.png") : QStringLiteral("docs/output-panel.png"));

    qr::LinkSession session;
    qr::ParamOwner owner(session);
    qr::ParameterImage image = owner.image();
    shapeOutputOne(image);
    shapeInputOne(image);
    owner.replaceAll(image, qr::ParamOwner::Why::Prepared);
    SilentNotifier notifier;

    qr::FrmMain::Options options;
    options.exit = [] {};
    qr::FrmMain window(owner, session, notifier, options);
    window.show();
    // The offscreen screen is small; the pictures show the whole window.
    window.resize(window.naturalSize(false));
    if (cli.isSet(overview)) {
        window.PicConfigure()->ToggleStore();
        window.PicConfigure()->ImgNumber_Click(2);
        session.Timer3()->stop(); // the picture shows the wait as it starts
        return save(window, file);
    }
    if (cli.isSet(remoteDialog)) {
        QString error;
        if (!window.remotePage()->start({QHostAddress(QStringLiteral("127.0.0.1")), qr::RemoteDialog::kDefaultPort},
                                        &error) &&
            !window.remotePage()->start({QHostAddress(QStringLiteral("127.0.0.1")), 0}, &error)) {
            QTextStream(stderr) << "qr5530-shot: " << error << '\n';
            return 1;
        }
        qr::RemoteDialog* dialog = window.remotePage()->showDialog();
        dialog->resize(dialog->sizeHint().expandedTo(QSize(420, 560)));
        return save(*dialog, file);
    }
    if (cli.isSet(importEq)) {
        window.ImgPEQ_Click();
        if (!window.eqImport()->preview(cli.value(importEq))) {
            QTextStream(stderr) << "qr5530-shot: cannot import " << cli.value(importEq) << '\n';
            return 1;
        }
        qr::EqImportPreview* preview = window.eqImport()->previewDialog();
        preview->resize(preview->sizeHint().expandedTo(QSize(640, 560)));
        return save(*preview, file);
    }
    if (input) {
        window.ImgFilterin_Click();
        qr::InputStripPanel& panel = *window.PicPEQIn();
        panel.ImgBandI_Click(4);
        emit panel.compressor()->knob(0)->dial()->GotFocus();
        if (cli.isSet(graphOnly))
            return save(*panel.Picture11(), file);
    } else {
        window.ImgPEQ_Click();
        qr::OutputStripPanel& panel = *window.PicPEQ();
        panel.ImgBandO_Click(8);
        emit panel.gainKnob()->dial()->GotFocus();
        if (cli.isSet(graphOnly))
            return save(*panel.Picture10(), file);
    }
    return save(window, file);
}
