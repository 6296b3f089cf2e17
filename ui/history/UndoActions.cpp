/*
 * Builds the Undo and Redo actions of a window and keeps their enabled state in step with the edit
 * history. The constructor makes both actions children of the window and adds them to it. It can
 * also put them at the top of a menu. Their triggers go to EditHistory's undo and redo. The undo
 * stack's can-undo and can-redo signals make update re-read both flags.
 */
#include "ui/history/UndoActions.h"

#include "ui/history/EditHistory.h"

#include <QAction>
#include <QMenu>
#include <QUndoStack>
#include <QWidget>

namespace qr {

UndoActions::UndoActions(EditHistory& history, QWidget& window, QMenu* menu)
    : QObject(&window), history_(history), undo_(new QAction(tr("Undo"), &window)),
      redo_(new QAction(tr("Redo"), &window)) {
    undo_->setObjectName(QStringLiteral("MenuUndo"));
    redo_->setObjectName(QStringLiteral("MenuRedo"));
    undo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                         QKeySequence(Qt::CTRL | Qt::Key_Y)});
    undo_->setToolTip(tr("Undo the last edit: the unit gets the value back (Ctrl+Z)"));
    redo_->setToolTip(tr("Redo the edit last undone (Ctrl+Shift+Z or Ctrl+Y)"));
    for (QAction* a : {undo_, redo_}) {
        a->setShortcutContext(Qt::WindowShortcut);
        window.addAction(a);
    }
    if (menu) {
        // value(0) gives null on an empty menu; inserting before null appends both actions, and no
        // separator is added.
        QAction* first = menu->actions().value(0);
        menu->insertAction(first, undo_);
        menu->insertAction(first, redo_);
        if (first)
            menu->insertSeparator(first);
    }
    connect(undo_, &QAction::triggered, &history_, &EditHistory::undo);
    connect(redo_, &QAction::triggered, &history_, &EditHistory::redo);
    connect(history_.stack(), &QUndoStack::canUndoChanged, this, &UndoActions::update);
    connect(history_.stack(), &QUndoStack::canRedoChanged, this, &UndoActions::update);
    // Sets the starting state, because the stack's signals report only later changes.
    update();
}

void UndoActions::update() {
    undo_->setEnabled(history_.canUndo());
    redo_->setEnabled(history_.canRedo());
}

} // namespace qr
