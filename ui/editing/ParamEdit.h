#pragma once

#include "core/model/ParameterImage.h"
#include "core/protocol/Catalogue.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <list>
#include <optional>
#include <set>
#include <vector>

class QWidget;

namespace qr {

class LinkSession;
struct EqBypass;

// The one way a parameter of the unit changes: compare with the stored step,
// send unless the element is held back, store, show it on the controls bound
// to it and record one undo step. Every editor, the wheel, undo and redo,
// Copy to…, Import EQ and the image loads go through here, so the rules for
// what the unit is sent live in one place:
//  - an equaliser gain of a bypassed channel is stored, not sent (the unit
//    runs that channel flat until the bypass is released);
//  - a level of a muted output or of the muted master is stored, not sent;
//    when one was, it goes out after the mute packet of the unmute.
class ParamEdit : public QObject {
    Q_OBJECT
public:
    // Where an edit comes from: a control the user moved (which already
    // shows its position), an undo or redo, or an operation on many
    // elements (copy, import).
    enum class Origin { Control, Replay, Bulk };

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
    struct Binding {
        QWidget* control = nullptr;
        Cmd cmd{};
        std::function<int()> channel;
        std::function<int()> index;
        std::function<void(const Change&)> show;
    };

    // bypass may be null for a panel that edits no equaliser.
    ParamEdit(ParameterImage& image, EqBypass* bypass, LinkSession& session,
              QObject* parent = nullptr);
    ~ParamEdit() override;

    // The whole edit of one element. control names the control for the undo
    // step (none is recorded without one, nor while a step is replayed).
    // Nothing happens when the step equals the stored one.
    std::optional<Change> edit(Cmd cmd, int channel, int index, int step,
                               const QWidget* control = nullptr, Origin origin = Origin::Control);
    // The edit of a bound control at the channel and index it shows.
    std::optional<Change> edit(const Binding& binding, int step);
    // A knob of a binding turned to a position (0..100).
    std::optional<Change> turn(const Binding& binding, int position);

    // Registers a binding; the reference stays valid while this object lives.
    // The control gets a tooltip of what it sets, its unit and range.
    const Binding& bind(Binding binding);
    const std::list<Binding>& bindings() const { return bindings_; }

    // Whether an element of the command on a channel is stored without being
    // sent.
    bool heldBack(Cmd cmd, int channel) const;
    bool eqBypassed(Cmd cmd, int channel) const;
    // Bypasses or releases the equaliser a command belongs to (any of its
    // three commands). The stored bands never change: with sweep, the paced
    // sweep then sends the flat gain, or the stored gain, of every band that
    // is not flat; without, the caller sends them (a copy's queue). control
    // names the control for the undo step. False when the flag stays.
    bool bypassEq(Cmd cmd, int channel, bool on, const QWidget* control = nullptr,
                  Origin origin = Origin::Control, bool sweep = true);
    int stored(Cmd cmd, int channel, int index) const;
    static Field element(Cmd cmd, int channel, int index);
    static bool valid(Cmd cmd, int channel, int index);

    ParameterImage& image() const { return image_; }
    LinkSession& session() const { return session_; }

signals:
    // Before an edit of a control is recorded (a running copy ends first).
    void aboutToEdit(Cmd cmd, int channel, int index);
    // The bypass flag of an equaliser changed (group InEq or OutEq).
    void eqBypassChanged(Group group, int channel, bool on);

private:
    void show(const Change& change);
    void describe(const Binding& binding);
    void record(const Change& change, const QWidget* control);

    ParameterImage& image_;
    EqBypass* bypass_;
    LinkSession& session_;
    std::list<Binding> bindings_;
    // Image offsets of levels stored while muted, sent on the unmute.
    std::set<std::size_t> heldLevels_;
    // Bindings by command, for the show after each edit.
    std::array<std::vector<const Binding*>, kCommandCount> byCommand_{};
};

} // namespace qr
