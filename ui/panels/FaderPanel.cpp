/*
 * Runs a bank of level faders with mute buttons. All positions are kept in twips from a
 * FaderGeometry and mapped to pixels with a zoom that grows the bank, centred, to fill the widget.
 * Each strip gets a caption, a Fader, a value label, a mute PictureButton and two ParamOwner
 * bindings, whose callbacks redraw the knob, label and mute picture. Pointer events are turned
 * into twips and go through mouseDownAt, mouseMoveAt and mouseUpAt, which share the selected
 * fader, the drag flag, the grab offset and the jump flag. Every level change, whether drag,
 * wheel, key or typed value, ends in moveFaderTo, which places the knob and edits through
 * applyLevel.
 */
#include "ui/panels/FaderPanel.h"

#include "core/model/ParameterImage.h"
#include "ui/editing/ControlTexts.h"
#include "ui/panels/LevelPictures.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/WidgetServices.h"

#include <QLabel>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>

#include <algorithm>

namespace qr {

using namespace pictures;

namespace {
// Twips per pixel at zoom 1; tw() divides it by the zoom.
constexpr double kTw = FaderGeometry::kTwipsPerPixel;
constexpr QColor kPanelBackground{0x16, 0x1a, 0x22};
constexpr QColor kCaptionColour{0x8f, 0xb4, 0xe6};
constexpr QColor kValueColour{0xc0, 0xff, 0xff};
// The caption box in twips; kCaptionTop is also where the master rule in paintEvent starts.
constexpr int kCaptionTop = 150;
constexpr int kCaptionHeight = 330;

QString levelText(int k) { return QString::fromStdString(scales::label(Scale::Level, k)); }
} // namespace

FaderPanel::FaderPanel(ParamOwner& owner, const FaderGeometry& geometry,
                       std::vector<Strip> strips, const QString& name, QWidget* parent)
    : QWidget(parent), image_(owner.image()), owner_(owner),
      geometry_(geometry), strips_(std::move(strips)) {
    installWidgetServices();
    setObjectName(name);
    // The panel's copy of the geometry is told the strip count before the faders are built from
    // it.
    geometry_.faders = count();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPanelBackground);
    setPalette(pal);

    QFont mono = font();
    mono.setStyleHint(QFont::Monospace);
    mono.setFamily(QStringLiteral("monospace"));
    QFont bold = font();
    bold.setBold(true);

    // Created column by column: fader, then its mute, so the tab order
    // goes down a strip before it moves to the next.
    for (int f = 0; f < count(); ++f) {
        const Strip& s = strips_[static_cast<std::size_t>(f)];
        auto* caption = new QLabel(s.name, this);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(bold);
        QPalette cp = caption->palette();
        cp.setColor(QPalette::WindowText, kCaptionColour);
        caption->setPalette(cp);
        captions_.push_back(caption);

        auto* fader = new Fader(geometry_, f, this);
        fader->setPictureOf(PicEQSliderN);
        fader->setAccessibleName(s.name);
        fader->setToolTip(tr("%1 level: press or drag on the fader, or turn the wheel").arg(s.name));
        connect(fader, &Fader::stepRequested, this, [this, f](int delta) { stepFader(f, delta); });
        connect(fader, &Fader::levelRequested, this, [this, f](int k) { setFaderLevel(f, k); });
        faders_.push_back(fader);

        auto* label = new QLabel(tr("OFF"), this);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(mono);
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, kValueColour);
        label->setPalette(lp);
        labels_.push_back(label);
        fader->setValueLabel(label);

        auto* mute = new PictureButton(this);
        mute->setPictureOf(ImgMOff);
        mute->setAccessibleName(controltexts::accessibleName(s.mute.cmd, s.channel, 0));
        mute->setPressedHolder(&ImgMOn);
        mute->setToolTip(tr("Mute %1 (lit: muted)").arg(s.name));
        connect(mute, &PictureButton::clicked, this, [this, f] { muteClick(f); });
        mutes_.push_back(mute);

        // The channel is fixed for each strip, so the binding gets a function that always returns
        // it.
        const auto channel = [c = s.channel] { return c; };
        // The owner returns a reference to each binding. Its address is kept at index f, so
        // applyLevel and muteClick can edit through it.
        levelBindings_.push_back(&owner_.bind(
            {fader, s.level.cmd, channel, {}, [this, f](const ParamOwner::Change& change) {
                 // A dragged knob stays where the pointer put it.
                 if (change.origin != ParamOwner::Origin::Control)
                     placeKnob(f, geometry_.levelY(change.after));
                 showLevel(f, change.after);
             }}));
        muteBindings_.push_back(&owner_.bind(
            {mute, s.mute.cmd, channel, {}, [this, f](const ParamOwner::Change& change) {
                 // Here any non-zero value lights the button; refreshLevelsAndMutes is where
                 // anyNonZeroMutes applies.
                 mutes_[static_cast<std::size_t>(f)]->setPictureOf(change.after != 0 ? ImgMOn : ImgMOff);
             }}));

        // Each knob starts at level 0's height until refreshLevelsAndMutes or a binding callback
        // moves it.
        placeKnob(f, geometry_.levelY(0));
    }
    // Runs once every child exists, and again on each resize.
    layoutChildren();
}

// ---- controls ---------------------------------------------------------------------

Fader* FaderPanel::fader(int f) const { return valid(f) ? faders_[static_cast<std::size_t>(f)] : nullptr; }
QLabel* FaderPanel::valueLabel(int f) const {
    return valid(f) ? labels_[static_cast<std::size_t>(f)] : nullptr;
}
PictureButton* FaderPanel::muteButton(int f) const {
    return valid(f) ? mutes_[static_cast<std::size_t>(f)] : nullptr;
}

QSize FaderPanel::sizeHint() const {
    // The natural size is the geometry at kTw twips per pixel, that is at zoom 1.
    return {qRound(geometry_.width() / kTw), qRound(geometry_.height / kTw)};
}

QSize FaderPanel::minimumSizeHint() const { return sizeHint(); }

double FaderPanel::zoom() const {
    const QSize natural = sizeHint();
    // An empty hint would make the ratios below divide by zero.
    if (natural.isEmpty())
        return 1.0;
    // The smaller ratio keeps the whole bank visible, clamped to 1..3. A panel twice as wide and
    // 1.5 times as tall gets 1.5. A panel smaller than natural stays at 1 and is clipped, though
    // minimumSizeHint asks layouts not to go below it.
    const double z = std::min(static_cast<double>(width()) / natural.width(),
                              static_cast<double>(height()) / natural.height());
    return std::clamp(z, 1.0, 3.0);
}

// At zoom 2 each pixel covers half as many twips, so everything is drawn twice as large.
double FaderPanel::tw() const { return kTw / zoom(); }

// The fader bank is centred in the panel.
QPointF FaderPanel::origin() const {
    const double z = zoom();
    // Spare room is split equally on both sides; when the zoomed bank is larger than the panel,
    // max clamps the origin to 0.
    return {std::max(0.0, (width() - sizeHint().width() * z) / 2),
            std::max(0.0, (height() - sizeHint().height() * z) / 2)};
}

// toTwips and toPixels undo each other: toPixels(toTwips(p)) gives p back.
QPointF FaderPanel::toTwips(QPointF pixels) const { return (pixels - origin()) * tw(); }
QPointF FaderPanel::toPixels(QPointF twips) const { return twips / tw() + origin(); }

void FaderPanel::layoutChildren() {
    const double t = tw();
    // Each twips rectangle is rounded to whole pixels at the present tw().
    const auto rect = [this, t](double left, double top, double w, double h) {
        const QPointF tl = toPixels({left, top});
        return QRect(qRound(tl.x()), qRound(tl.y()), qRound(w / t), qRound(h / t));
    };
    for (int f = 0; f < count(); ++f) {
        const auto i = static_cast<std::size_t>(f);
        faders_[i]->setTwipsPerPixel(t);
        const double cx = geometry_.centreX(f);
        const QRectF area = faders_[i]->areaTwips();
        // Only the fader's position is set here; it is given the scale first but not a size.
        faders_[i]->move(rect(area.left(), area.top(), area.width(), area.height()).topLeft());
        captions_[i]->setGeometry(rect(cx - geometry_.labelWidth / 2.0, kCaptionTop,
                                       geometry_.labelWidth, kCaptionHeight));
        labels_[i]->setGeometry(rect(cx - geometry_.labelWidth / 2.0, geometry_.labelTop,
                                     geometry_.labelWidth, geometry_.labelHeight));
        mutes_[i]->setGeometry(rect(cx - geometry_.muteWidth / 2.0, geometry_.muteTop,
                                    geometry_.muteWidth, geometry_.muteHeight));
    }
}

void FaderPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void FaderPanel::paintEvent(QPaintEvent*) {
    // A thin rule between the outputs and the master.
    if (geometry_.masterGap <= 0 || count() < 9)
        return;
    QPainter p(this);
    const double x = geometry_.knobLeft(8) - (geometry_.masterGap + geometry_.pitch - geometry_.knobWidth) / 2.0;
    p.setPen(QPen(QColor(0x3c, 0x48, 0x64), 1));
    p.drawLine(toPixels({x, static_cast<double>(kCaptionTop)}),
               toPixels({x, static_cast<double>(geometry_.muteTop + geometry_.muteHeight)}));
}

// ---- pointer ----------------------------------------------------------------------

void FaderPanel::mouseDownAt(double x, double y) {
    // This is cleared on every press, so doubleClickAt only sees a jump made by the press just
    // before it.
    jumped_ = false;
    // A press outside the grab area or between columns leaves dragging_ false and the selection
    // unchanged.
    if (!geometry_.inGrabArea(y))
        return;
    const std::optional<int> hit = geometry_.columnAt(x);
    if (!hit)
        return;
    dragging_ = true;
    // All knobs get the normal picture and then the hit one the selected picture, so only the
    // pressed fader shows as selected.
    for (Fader* f : faders_)
        f->setPictureOf(PicEQSliderN);
    Fader* fader = faders_[static_cast<std::size_t>(*hit)];
    fader->setPictureOf(PicEQSliderS);
    // The keys then move the fader the pointer took.
    fader->setFocus(Qt::MouseFocusReason);
    selected_ = *hit;
    // On the track the knob jumps to the pointer; the knob itself is taken
    // where it is, so a click or a double-click on it moves nothing.
    const bool onKnob = knobAt(x, y) == hit;
    jumped_ = !onKnob;
    // The offset lets a drag move the knob exactly as the pointer moves. A press at y 1020 on a
    // knob centred at 1000 gives -20, and a move to 1100 places the knob at 1080.
    grabOffset_ = onKnob ? fader->knobCentre() - y : 0.0;
    if (jumped_)
        mouseMoveAt(Qt::LeftButton, x, y);
}

std::optional<int> FaderPanel::knobAt(double x, double y) const {
    const std::optional<int> f = geometry_.inGrabArea(y) ? geometry_.columnAt(x) : std::nullopt;
    if (!f)
        return std::nullopt;
    const Fader* fader = faders_[static_cast<std::size_t>(*f)];
    const double top = fader->knobTop();
    // Only the knob's height is tested here, since columnAt has done the horizontal test; the
    // edges count as inside.
    return y >= top && y <= top + geometry_.knobHeight ? f : std::nullopt;
}

std::optional<int> FaderPanel::valueLabelAt(double x, double y) const {
    // The first column whose label box holds the point, edges included, wins.
    for (int f = 0; f < count(); ++f) {
        const double left = geometry_.centreX(f) - geometry_.labelWidth / 2.0;
        if (x >= left && x <= left + geometry_.labelWidth && y >= geometry_.labelTop &&
            y <= geometry_.labelTop + geometry_.labelHeight)
            return f;
    }
    return std::nullopt;
}

bool FaderPanel::doubleClickAt(double x, double y) {
    // On the track, the press before made the knob jump there: no entry.
    std::optional<int> f = valueLabelAt(x, y);
    if (!f && !jumped_)
        f = knobAt(x, y);
    return f && faders_[static_cast<std::size_t>(*f)]->openEntry();
}

void FaderPanel::mouseMoveAt(Qt::MouseButtons buttons, double x, double y) {
    // Only a left-only drag begun by a grabbing press moves anything; holding left and right
    // together fails the equality.
    if (buttons != Qt::LeftButton || !dragging_)
        return;
    // Between two columns the knob waits; over any column the selected
    // fader follows the pointer's height.
    if (!geometry_.columnAt(x))
        return;
    moveFaderTo(selected_, y + grabOffset_);
}

void FaderPanel::mouseUpAt() {
    // selected_ and jumped_ stay as they are, so the wheel and keys keep acting on this fader and
    // a double-click that follows still knows about the jump.
    dragging_ = false;
    grabOffset_ = 0.0;
}

void FaderPanel::mousePressEvent(QMouseEvent* event) {
    // position() is in widget pixels; the handlers work in twips.
    const QPointF t = toTwips(event->position());
    mouseDownAt(t.x(), t.y());
    event->accept();
}

void FaderPanel::mouseMoveEvent(QMouseEvent* event) {
    const QPointF t = toTwips(event->position());
    mouseMoveAt(event->buttons(), t.x(), t.y());
    event->accept();
}

void FaderPanel::mouseReleaseEvent(QMouseEvent* event) {
    mouseUpAt();
    event->accept();
}

void FaderPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPointF t = toTwips(event->position());
    if (event->button() == Qt::LeftButton)
        doubleClickAt(t.x(), t.y());
    event->accept();
}

bool FaderPanel::event(QEvent* event) {
    // The faders let the pointer through, so their tooltips are shown here.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QPointF t = toTwips(help->pos());
        for (Fader* f : faders_) {
            if (f->areaTwips().contains(t) && !f->toolTip().isEmpty()) {
                // The tip is tied to the fader's rectangle, so Qt hides it when the pointer leaves
                // that fader.
                QToolTip::showText(help->globalPos(), f->toolTip(), this, f->geometry());
                return true;
            }
        }
    }
    // Other events, and tooltips over no fader, get QWidget's usual handling.
    return QWidget::event(event);
}

// ---- levels -----------------------------------------------------------------------

void FaderPanel::moveFaderTo(int f, double y) {
    if (!valid(f))
        return;
    // placeAt gives both the knob centre to draw and the track position that levelFromPosition
    // turns into a level.
    const FaderGeometry::Placement at = geometry_.placeAt(y);
    faders_[static_cast<std::size_t>(f)]->setKnobCentre(at.centre);
    applyLevel(f, levelFromPosition(at.position));
}


void FaderPanel::faderWheel(WheelNotch notch) { stepFader(selected_, notch == WheelNotch::Away ? 1 : -1); }

void FaderPanel::stepFader(int f, int delta) {
    if (!valid(f))
        return;
    // The step starts from the stored level, not the knob, so it is always exactly one level. A
    // step past 0 or kMaxLevel is ignored: at kMaxLevel, +1 does nothing.
    const int k = storedLevel(f);
    const int target = k + delta;
    if (target < 0 || target > FaderGeometry::kMaxLevel)
        return;
    // Going through the knob height keeps the knob, the stored value and the label in agreement.
    moveFaderTo(f, geometry_.levelY(target));
}

void FaderPanel::setFaderLevel(int f, int k) {
    if (!valid(f))
        return;
    // Unlike stepFader, out-of-range levels are clamped and not ignored: -5 becomes 0.
    moveFaderTo(f, geometry_.levelY(std::clamp(k, 0, FaderGeometry::kMaxLevel)));
}

void FaderPanel::placeKnob(int f, double y) {
    if (!valid(f))
        return;
    // Only the knob moves; nothing is stored, sent or labelled.
    faders_[static_cast<std::size_t>(f)]->setKnobCentre(geometry_.placeAt(y).centre);
}

int FaderPanel::storedLevel(int f) const {
    const Strip& s = strips_[static_cast<std::size_t>(f)];
    return image_.get(s.level.field(s.channel));
}

void FaderPanel::applyLevel(int f, int k) {
    if (!valid(f))
        return;
    // When edit returns false, the label and the fader's level are set here, so they show k either
    // way.
    if (!owner_.edit(*levelBindings_[static_cast<std::size_t>(f)], k))
        showLevel(f, k);
}

void FaderPanel::showLevel(int f, int k) {
    labels_[static_cast<std::size_t>(f)]->setText(levelText(k));
    faders_[static_cast<std::size_t>(f)]->setLevel(k);
}

// ---- mutes ------------------------------------------------------------------------

bool FaderPanel::muted(int f) const {
    // This reads the button's picture, not the stored image.
    return valid(f) && mutes_[static_cast<std::size_t>(f)]->showsPictureOf(ImgMOn);
}

void FaderPanel::muteClick(int f) {
    if (!valid(f))
        return;
    // The click turns over what the button shows.
    const int m = muted(f) ? 0 : 1;
    // Same pattern as applyLevel: without an edit, the picture is set directly.
    if (!owner_.edit(*muteBindings_[static_cast<std::size_t>(f)], m))
        mutes_[static_cast<std::size_t>(f)]->setPictureOf(m != 0 ? ImgMOn : ImgMOff);
}

void FaderPanel::refreshLevelsAndMutes() {
    for (int f = 0; f < count(); ++f) {
        const Strip& s = strips_[static_cast<std::size_t>(f)];
        const int k = storedLevel(f);
        // The knob is placed and labelled without editing, so nothing is stored or sent.
        placeKnob(f, geometry_.levelY(k));
        showLevel(f, k);
        const int m = image_.get(s.mute.field(s.channel));
        // A stored 2 lights the master's button, which has anyNonZeroMutes, but not a channel's,
        // which lights only on exactly 1.
        const bool lit = s.anyNonZeroMutes ? m != 0 : m == 1;
        mutes_[static_cast<std::size_t>(f)]->setPictureOf(lit ? ImgMOn : ImgMOff);
    }
}

void FaderPanel::resetKnobPictures() {
    for (Fader* f : faders_)
        f->setPictureOf(PicEQSliderN);
}

} // namespace qr

namespace qr {

void FaderPanel::resetMuteButtons() {
    for (PictureButton* b : mutes_)
        b->setPictureOf(pictures::ImgMOff);
}

} // namespace qr
