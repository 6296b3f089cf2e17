#pragma once

#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/PutBack.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <span>
#include <vector>

class QWidget;

namespace qr {

class EditHistory;
class LinkSession;
class PacedJob;

// The one owner of a window's parameters: the parameter image and the
// equaliser bypass flags. Everyone else reads them through const views;
// they change in three ways only, each of which shows, reports and (for
// the user's edits) records itself here:
//  - edit(): one element, as a control, an undo, a copy or an import sets
//    it: compare with the stored step, send unless held back, store, show
//    it on the controls bound to it and record one undo step;
//  - bypassEq(): an equaliser bypassed or released, with its paced sweep;
//  - replaceAll(): a whole new image (the unit's, a preset's), which clears
//    the bypass flags, the held levels and the undo history the same way
//    every time and raises replaced(), from which every panel refreshes.
// What the unit is sent follows the same rules whoever edits:
//  - an equaliser gain of a bypassed channel is stored, not sent (the unit
//    runs that channel flat until the bypass is released);
//  - a level of a muted output or of the muted master is stored, not sent;
//    on the unmute it goes out just before the mute packet, and only when
//    it differs from the level the unit was last sent.
// Each element the user changes while the panel is not linked is marked
// with its value; the marks outlive the unit's image received on linking
// until the value is sent or the marks are discarded.
class ParamOwner : public QObject {
    Q_OBJECT
public:
    // Where an edit comes from: a control the user moved (which already
    // shows its position), an undo or redo, or an operation on many
    // elements (copy, import, offline push).
    enum class Origin { Control, Replay, Bulk };

    // Why a whole image replaced the panel's: the unit's current settings
    // (after a link or Update), a memory the unit recalled, a total preset
    // file, or one the program prepared (a screenshot's).
    enum class Why { Received, Recall, Preset, Prepared };

    // What an edit changed.
    struct Change {
        Cmd cmd;
        int channel;
        int index;
        Field field;
        int before;
        int after;
        bool sent;
        Origin origin;
    };

    // A control bound to an element: the command that sets it, the channel
    // the panel shows and the index (band or input) within it. show() puts
    // every change of the command on this channel on the control (label,
    // knob, picture, curve); it decides itself whether the index concerns it.
    // A binding goes when its control is destroyed.
    struct Binding {
        QWidget* control = nullptr;
        Cmd cmd{};
        std::function<int()> channel;
        std::function<int()> index;
        std::function<void(const Change&)> show;
    };

    // The image starts as the factory's.
    explicit ParamOwner(LinkSession& session, QObject* parent = nullptr);
    ~ParamOwner() override;

    // ---- reading ----------------------------------------------------------------
    const ParameterImage& image() const { return image_; }
    const EqBypass& bypass() const { return bypass_; }
    int stored(Cmd cmd, int channel, int index) const;
    static Field element(Cmd cmd, int channel, int index);
    static bool valid(Cmd cmd, int channel, int index);
    // Whether an element of the command on a channel is stored without being
    // sent.
    bool heldBack(Cmd cmd, int channel) const;
    bool eqBypassed(Cmd cmd, int channel) const;
    // The image bytes a store into a memory carries: bypassed equalisers flat.
    DeviceImageBytes imageToWrite() const;
    // The last network record a unit sent (not a parameter: never sent to a
    // unit, never undone).
    std::span<const std::uint8_t> netRecord() const;

    // ---- the three ways the parameters change ---------------------------------------
    // The whole edit of one element. control names the control for the undo
    // step (none is recorded without one, nor while a step is replayed).
    // Nothing happens when the step equals the stored one.
    std::optional<Change> edit(Cmd cmd, int channel, int index, int step,
                               const QWidget* control = nullptr, Origin origin = Origin::Control);
    // The edit of a bound control at the channel and index it shows.
    std::optional<Change> edit(const Binding& binding, int step);
    // A knob of a binding turned to a position (0..100).
    std::optional<Change> turn(const Binding& binding, int position);

    // Bypasses or releases the equaliser a command belongs to (any of its
    // three commands). The stored bands never change: with sweep, the paced
    // sweep then sends the flat gain, or the stored gain, of every band that
    // is not flat; without, the caller sends them (a run's queue, through
    // sweepSend()). control names the control for the undo step. False when
    // the flag stays.
    bool bypassEq(Cmd cmd, int channel, bool on, const QWidget* control = nullptr,
                  Origin origin = Origin::Control, bool sweep = true);

    // A whole new image: the flags, the held levels and the history are
    // cleared, a run under way ends unrecorded, then replaced(why) lets every
    // panel show it. Nothing is sent. Marks of offline changes stay; a
    // preset loaded while not linked marks what it changed.
    void replaceAll(const ParameterImage& image, Why why);

    // Keeps the network record a unit sent.
    void keepNetRecord(std::span<const std::uint8_t> record);

    // ---- sending without storing ------------------------------------------------------
    // The sweep rule, written once: the next band of an equaliser from band
    // `from` on whose stored gain is not flat, with the gain the unit is to
    // run (the stored one when restore, else flat); nullopt when none is
    // left. gainCmd is the equaliser's gain command.
    struct SweepSend {
        int band;
        int gain;
    };
    std::optional<SweepSend> sweepSend(Cmd gainCmd, int channel, int from, bool restore,
                                       int bands) const;
    // Sends a value of an element without storing it (a gain going flat
    // under a bypass, or back).
    void sendOnly(Cmd cmd, int channel, int index, int value);

    // ---- undo -----------------------------------------------------------------------------
    // One undo step of several elements set at once (a handle dragged on the
    // graph): undo sets `before`, redo `after`, each through edit().
    void groupStep(const QWidget* control, int channel, const QString& text,
                   std::vector<ElementValue> before, std::vector<ElementValue> after);
    EditHistory& history() const;
    // The paced engine: bypass sweeps, copies, imports, the offline push.
    PacedJob& job() const { return *job_; }

    // ---- bindings --------------------------------------------------------------------------
    // Registers a binding; the reference stays valid while its control lives.
    // The control gets a tooltip of what it sets, its unit and range.
    const Binding& bind(Binding binding);
    const std::list<Binding>& bindings() const { return bindings_; }

    // ---- offline marks ----------------------------------------------------------------
    // The elements changed while not linked and not sent since, with the
    // value the user gave each, in no particular order.
    std::vector<ElementValue> offlineMarks() const;
    bool markedOffline(Cmd cmd, int channel, int index) const;
    void discardOfflineMarks();
    // The same as one undo step named text: also(false) runs after the marks
    // went (at once and on redo), also(true) after an undo put them back.
    void discardOfflineMarks(const QWidget* control, const QString& text,
                             std::function<void(bool restored)> also);
    // Puts marks back (a discard taken back).
    void restoreOfflineMarks(const std::vector<ElementValue>& marks);

    LinkSession& session() const { return session_; }

signals:
    // Before an edit of a control is recorded (a run may end or settle first).
    void aboutToEdit(qr::Cmd cmd, int channel, int index);
    // An element changed (by any origin), after it was shown.
    void changed(const qr::ParamOwner::Change& change);
    // The bypass flag of an equaliser changed (group InEq or OutEq).
    void eqBypassChanged(qr::Group group, int channel, bool on);
    // A whole image replaced the parameters; every panel shows it now.
    void replaced(qr::ParamOwner::Why why);

private:
    // Tests put the parameters into a state directly (tests/support).
    friend struct ParamOwnerTestAccess;

    void show(const Change& change);
    void describe(const Binding& binding);
    void record(const Change& change, const QWidget* control);
    void unbind(const QObject* control);
    void send(Payload payload);
    bool linked() const;
    void mark(const Change& change);
    // Sends a level held back by a mute being released, unless the unit
    // already has it.
    void releaseHeldLevel(Cmd level, int channel);
    // The sweep step of Timer2 for an equaliser group.
    void sweepStep(Group group, int channel, int start, bool restore);

    LinkSession& session_;
    ParameterImage image_;
    EqBypass bypass_;
    PacedJob* job_;
    std::list<Binding> bindings_;
    // Levels stored while muted, by image offset, with the level the unit
    // was last sent; sent on the unmute if they differ.
    std::map<std::size_t, int> heldLevels_;
    // Bindings by command, for the show after each edit.
    std::array<std::vector<const Binding*>, kCommandCount> byCommand_{};
    // Elements changed while not linked, by image offset.
    std::map<std::size_t, ElementValue> marks_;
};

} // namespace qr
