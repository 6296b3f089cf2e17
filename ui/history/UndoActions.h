#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace qr {

class EditHistory;

// "Undo" and "Redo" of a window: items on its menu with Ctrl+Z, Ctrl+Shift+Z
// and Ctrl+Y, working wherever the focus is in the window, enabled only
// when there is something to undo or redo.
class UndoActions : public QObject {
    Q_OBJECT
public:
    UndoActions(EditHistory& history, QWidget& window, QMenu* menu);

private:
    void update();

    EditHistory& history_;
    QAction* undo_;
    QAction* redo_;
};

} // namespace qr
