#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QString>

namespace qr {

// A hidden "holder" picture: one look a two-state button can show. Buttons
// are switched by giving them a holder's picture and tested by asking which
// holder's picture they show, never by comparing looks.
struct PictureHolder {
    QString text;
    QColor face;
    QColor ink;
    QColor edge;
};

// Image button that shows the picture of one holder, drawn by code so it is
// crisp at any scale.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    void setPictureOf(const PictureHolder& holder);
    // The text a holder's picture shows, in the language installed.
    static QString shownText(const PictureHolder& holder);
    bool showsPictureOf(const PictureHolder& holder) const { return holder_ == &holder; }
    const PictureHolder* holder() const { return holder_; }

    // A two-state button tells assistive technology that it is pressed
    // while it shows the picture of the pressed holder.
    void setPressedHolder(const PictureHolder* pressed);
    bool isTwoState() const { return pressed_ != nullptr; }
    bool showsPressedPicture() const { return pressed_ && holder_ == pressed_; }

    // A tab of a tab row: assistive technology sees a page tab, selected
    // while it shows the picture of the selected holder.
    void setTabOf(const PictureHolder* selected);
    bool isTab() const { return tab_; }

    // The pop-up the button opens (its menu): assistive technology finds it
    // as the button's child while it is open, since pop-ups are no part of
    // the window's own tree.
    void setPopup(QWidget* popup) { popup_ = popup; }
    QWidget* popup() const { return popup_; }

    QSize sizeHint() const override;

    // A picture that only shows a state (the wait panel's) keeps its full
    // contrast while the window around it is disabled.
    void setDimmedWhenDisabled(bool dimmed) { dimmedWhenDisabled_ = dimmed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter and Return click as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    const PictureHolder* holder_ = nullptr;
    const PictureHolder* pressed_ = nullptr;
    bool dimmedWhenDisabled_ = true;
    bool tab_ = false;
    QPointer<QWidget> popup_;
};

} // namespace qr
