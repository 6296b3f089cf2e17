/*
 * Keeps the undo history on a QUndoStack with two kinds of command. Step holds one element's
 * before and after values and merges while reports on the same key keep arriving within kPauseMs.
 * GroupStep undoes an edit of many elements through its own calls. Every replay goes through
 * replay, which shows the channel on the owning panel and applies while replaying_ is raised, so
 * the edits it causes record nothing. generation_ rises with each undo, redo, group, clear and
 * endRun, so no later report merges across them.
 */
#include "ui/history/EditHistory.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <QWidget>

namespace qr {

class EditHistory::Step : public QUndoCommand {
public:
    Step(EditHistory& history, Key key, int before, int after, Apply apply)
        : history_(history), key_(key), control_(const_cast<QWidget*>(key.control)),
          before_(before), after_(after), apply_(std::move(apply)),
          generation_(history.generation_), stamp_(history.clock_.elapsed()) {
        // The text shown for the step is the control's accessible name, or empty when there is no
        // control.
        setText(control_ ? control_->accessibleName() : QString());
    }

    // All Steps share id 1, so QUndoStack offers each new Step to the one on top. GroupStep keeps
    // QUndoCommand's default id of -1 and never merges.
    int id() const override { return 1; }

    bool mergeWith(const QUndoCommand* other) override {
        if (other->id() != id())
            return false;
        const auto* o = static_cast<const Step*>(other);
        // Example: reports at 0 ms (10→11) and at 500 ms (11→12) merge into 10→12 stamped 500. A
        // report at 1500 ms comes 1000 ms later, past kPauseMs, and starts a new step.
        if (!(o->key_ == key_) || o->generation_ != generation_ ||
            o->stamp_ - stamp_ > kPauseMs)
            return false;
        after_ = o->after_;
        stamp_ = o->stamp_;
        // A run that came back to where it started is no step at all.
        if (after_ == before_)
            setObsolete(true);
        return true;
    }

    void undo() override {
        // Undo puts back before_ through the editor's own apply call, so it sends, labels and
        // stores just as the edit did.
        history_.replay(control_, key_.channel, [this] { apply_(before_); });
    }

    void redo() override {
        // Pushed after the edit took effect: only a real redo replays.
        if (pushed_)
            history_.replay(control_, key_.channel, [this] { apply_(after_); });
        // QUndoStack::push calls redo at once; this flag makes that first call do nothing.
        pushed_ = true;
    }

private:
    EditHistory& history_;
    Key key_;
    QPointer<QWidget> control_;
    int before_;
    int after_;
    Apply apply_;
    int generation_;
    qint64 stamp_;
    bool pushed_ = false;
};

class EditHistory::GroupStep : public QUndoCommand {
public:
    GroupStep(EditHistory& history, const QWidget* control, int channel, const QString& text,
              std::function<void()> undo, std::function<void()> redo)
        : QUndoCommand(text), history_(history), control_(const_cast<QWidget*>(control)),
          channel_(channel), undo_(std::move(undo)), redo_(std::move(redo)) {}

    void undo() override { history_.replay(control_, channel_, undo_); }
    void redo() override {
        if (pushed_)
            history_.replay(control_, channel_, redo_);
        pushed_ = true;
    }

private:
    EditHistory& history_;
    QPointer<QWidget> control_;
    int channel_;
    std::function<void()> undo_;
    std::function<void()> redo_;
    bool pushed_ = false;
};

EditHistory::EditHistory(QObject* parent) : QObject(parent), stack_(new QUndoStack(this)) {
    setObjectName(QStringLiteral("editHistory"));
    stack_->setUndoLimit(kLimit);
    clock_.start();
}

EditHistory::~EditHistory() {
    // Clearing the stack reports that nothing is left to undo; whoever
    // listens must not be called back into a history that is going away.
    stack_->blockSignals(true);
    delete stack_;
}

void EditHistory::record(Key key, int before, int after, Apply apply) {
    // During a replay, the apply call's own edit path reports the change again. Dropping that
    // report keeps the undo from pushing a step that would clear the redo entries.
    if (replaying_ > 0 || before == after || !apply)
        return;
    stack_->push(new Step(*this, key, before, after, std::move(apply)));
}

void EditHistory::recordGroup(const QWidget* control, int channel, const QString& text,
                              std::function<void()> undo, std::function<void()> redo) {
    if (replaying_ > 0 || !undo || !redo)
        return;
    ++generation_;
    stack_->push(new GroupStep(*this, control, channel, text, std::move(undo), std::move(redo)));
}

void EditHistory::undo() { step(false); }
void EditHistory::redo() { step(true); }

void EditHistory::step(bool redo) {
    emit aboutToStep();
    // held() is checked after aboutToStep, because a listener may hold the history while it ends
    // its send. The request then waits its turn.
    if (held()) {
        waiting_.append(redo);
        return;
    }
    // A new generation keeps the next report from merging into the step that is now on top.
    ++generation_;
    if (redo)
        stack_->redo();
    else
        stack_->undo();
}

void EditHistory::hold(const QObject* holder) {
    if (!holders_.contains(holder))
        holders_.append(holder);
}

void EditHistory::release(const QObject* holder, bool run) {
    holders_.removeAll(holder);
    if (!run) {
        waiting_.clear();
        return;
    }
    // Each waiting step may hold the history again; the rest wait on.
    while (!held() && !waiting_.isEmpty()) {
        // Requests run in the order they were asked for, first in, first out.
        const bool redo = waiting_.takeFirst();
        ++generation_;
        if (redo)
            stack_->redo();
        else
            stack_->undo();
    }
}

bool EditHistory::canUndo() const { return stack_->canUndo(); }
bool EditHistory::canRedo() const { return stack_->canRedo(); }
int EditHistory::count() const { return stack_->count(); }

void EditHistory::clear() {
    // Queued requests are dropped as well, so none runs against the emptied stack.
    ++generation_;
    waiting_.clear();
    stack_->clear();
}

void EditHistory::replay(const QPointer<QWidget>& control, int channel,
                         const std::function<void()>& apply) {
    // When the control has been destroyed, the step replays nothing: neither the channel change
    // nor the value.
    if (!control)
        return;
    // replaying_ is a counter, so a replay started inside another keeps recording off until both
    // end.
    ++replaying_;
    emit aboutToReplay(control, channel);
    // Walks up from the control to the first ancestor that shows one channel at a time, and
    // selects the step's channel there before applying.
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (auto* owner = dynamic_cast<EditChannelOwner*>(w)) {
            owner->showChannelForEdit(channel);
            break;
        }
    }
    apply();
    --replaying_;
}

} // namespace qr
