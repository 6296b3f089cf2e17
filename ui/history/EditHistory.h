#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QUndoStack;
class QWidget;

namespace qr {

// Undo and redo of the user's edits. An editor reports each edit as the
// stored step before and after, with a call that puts a step back through
// its own edit path (send unless bypassed or muted, label, store, redraw), so
// an undo behaves as the edit it reverses. One drag or one run of key presses
// on one control is one step: a report on the same control within a short
// pause joins the step above. A window's parameter owner keeps its history
// (in its paced engine) and is the only one to record in it.
class EditHistory : public QObject {
    Q_OBJECT
public:
    // Puts the stored step of the edited element back to step.
    using Apply = std::function<void(int step)>;

    // One edited element: the control, the channel and the index within it
    // (band, knob, route).
    struct Key {
        const QWidget* control = nullptr;
        int channel = 0;
        int index = 0;
        bool operator==(const Key&) const = default;
    };

    static constexpr int kLimit = 500;
    static constexpr int kPauseMs = 900;

    explicit EditHistory(QObject* parent = nullptr);
    ~EditHistory() override;

    // An edit that has taken effect. Nothing is recorded while a step is
    // being replayed, or when before equals after.
    void record(Key key, int before, int after, Apply apply);

    // An edit of many elements that has taken effect (a copy to other
    // channels), undone and redone as one step by its own calls.
    void recordGroup(const QWidget* control, int channel, const QString& text,
                     std::function<void()> undo, std::function<void()> redo);

    // Both first tell whoever is sending an edit of many elements to end
    // it (aboutToStep), so the step taken back holds all that was sent.
    void undo();
    void redo();
    // An undo or redo of many elements that is still being sent holds the
    // history: further undos and redos wait, in order, until every holder
    // released it, so none lands under one that has not finished. run false:
    // the waiting ones are dropped (the holder is going away).
    void hold(const QObject* holder);
    void release(const QObject* holder, bool run = true);
    bool held() const { return !holders_.isEmpty(); }
    bool canUndo() const;
    bool canRedo() const;
    int count() const;
    // A whole image replaced the parameters: nothing before it can be undone.
    void clear();

    // Later reports join a step only within the pause; tests call this
    // instead of waiting for it.
    void endRun() { ++generation_; }

    QUndoStack* stack() const { return stack_; }

signals:
    // Before a step is put back: the panel that owns control is to be shown
    // with channel selected.
    void aboutToReplay(QWidget* control, int channel);
    // An undo or redo was asked for.
    void aboutToStep();

private:
    class Step;
    class GroupStep;
    friend class Step;
    friend class GroupStep;
    void replay(const QPointer<QWidget>& control, int channel, const std::function<void()>& apply);
    void step(bool redo);

    QUndoStack* stack_;
    QElapsedTimer clock_;
    int replaying_ = 0;
    int generation_ = 0;
    QList<const QObject*> holders_;
    // Undos (false) and redos (true) asked for while held.
    QList<bool> waiting_;
};

// Implemented by a panel that shows one channel at a time, so that a step
// of another channel is put back with that channel shown.
class EditChannelOwner {
public:
    virtual ~EditChannelOwner() = default;
    virtual void showChannelForEdit(int channel) = 0;
};

} // namespace qr
