#pragma once

#include <QPixmap>
#include <QWidget>

namespace rz {

class KeyboardPress;

// A button drawn entirely from pictures: normal, selected, hot (pointer over a normal button) and
// disabled. The owner sets the selected state; the pointer only moves between normal and hot.
// clicked() follows a left press released inside the button; a double click gives two clicks.
// The keyboard reaches it with Tab, and Space or Enter press it; only focus reached by the keyboard
// is drawn, as a focus frame over the picture.
class TGraphicButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TGraphicButton)
    Q_PROPERTY(QPixmap pictureN READ pictureN WRITE setPictureN)
    Q_PROPERTY(QPixmap pictureS READ pictureS WRITE setPictureS)
    Q_PROPERTY(QPixmap pictureH READ pictureH WRITE setPictureH)
    Q_PROPERTY(QPixmap pictureD READ pictureD WRITE setPictureD)
    Q_PROPERTY(TGBState state READ state WRITE setState)
    Q_PROPERTY(bool checkable READ isCheckable WRITE setCheckable)

public:
    enum TGBState
    {
        gbNormal = 0,
        gbSelected = 1,
        gbHot = 2
    };
    Q_ENUM(TGBState)

    static constexpr int DefaultSize = 25;

    explicit TGraphicButton(QWidget *parent = nullptr);
    ~TGraphicButton() override;

    QPixmap pictureN() const { return m_pictureN; }
    QPixmap pictureS() const { return m_pictureS; }
    QPixmap pictureH() const { return m_pictureH; }
    QPixmap pictureD() const { return m_pictureD; }

    // Copies the normal picture and resizes the button to it, keeping its place; an empty picture
    // (or one without area) gives the default 25 x 25.
    void setPictureN(const QPixmap &picture);
    void setPictureS(const QPixmap &picture);
    void setPictureH(const QPixmap &picture);
    void setPictureD(const QPixmap &picture);
    // Copies all four pictures without touching the size; skin code places and sizes the button itself.
    void setPictures(
        const QPixmap &normal, const QPixmap &selected, const QPixmap &hot, const QPixmap &disabled);

    TGBState state() const { return m_state; }
    void setState(TGBState state);

    // True from a left press on the enabled button until the next button release.
    bool isPressed() const { return m_pressed; }

    // A button its owner selects while its page is shown: assistive technology reads it as
    // checkable, and checked while it is selected. Off by default.
    bool isCheckable() const { return m_checkable; }
    void setCheckable(bool checkable) { m_checkable = checkable; }
    // Whether the focus is drawn: the button has it and the keyboard brought it.
    bool showsFocusFrame() const;

    // Emits clicked(), as a completed press inside the button does.
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The disabled picture when the button is disabled and has one, else the state's (maybe empty).
    const QPixmap &currentPicture() const;

    QPixmap m_pictureN;
    QPixmap m_pictureS;
    QPixmap m_pictureH;
    QPixmap m_pictureD;
    TGBState m_state = gbNormal;
    bool m_pressed = false;
    bool m_checkable = false;
    KeyboardPress *m_keyboard;
};

} // namespace rz
