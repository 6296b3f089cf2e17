#pragma once

#include <QWidget>

namespace qr {

// The container of the window's tabs, which assistive technology sees as a
// page tab list; its tabs are PictureButtons made tabs with setTabOf.
class TabRow : public QWidget {
    Q_OBJECT
public:
    explicit TabRow(QWidget* parent = nullptr);
};

} // namespace qr
