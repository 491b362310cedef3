#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

namespace rz {

class KeyboardPress;

// A text label that looks like a hyperlink: the hot colour (and, by choice, an underline) while the
// pointer is over it, the cold colour after. Until the pointer first leaves or the cold colour is
// set, the label keeps the text colour it was given. clicked() follows a left press released inside,
// and Space or Enter while the label has the focus, which Tab gives it (drawn as a focus frame).
class TURLLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TURLLabel)
    Q_PROPERTY(QString address READ address WRITE setAddress)
    Q_PROPERTY(QColor colorCold READ colorCold WRITE setColorCold)
    Q_PROPERTY(QColor colorHot READ colorHot WRITE setColorHot)
    Q_PROPERTY(bool underlineHot READ underlineHot WRITE setUnderlineHot)

public:
    explicit TURLLabel(QWidget *parent = nullptr);
    explicit TURLLabel(const QString &text, QWidget *parent = nullptr);
    ~TURLLabel() override;

    // Free text the owner keeps with the label; the label itself does nothing with it.
    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }

    QColor colorCold() const { return m_colorCold; }
    // Also makes it the text colour at once.
    void setColorCold(const QColor &color);

    QColor colorHot() const { return m_colorHot; }
    void setColorHot(const QColor &color) { m_colorHot = color; }

    bool underlineHot() const { return m_underlineHot; }
    void setUnderlineHot(bool underline) { m_underlineHot = underline; }

    // Emits clicked(), as a completed press inside the label does.
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setTextColor(const QColor &color);
    void setUnderline(bool underline);

    QString m_address;
    QColor m_colorCold = QColor(0, 0, 0);
    QColor m_colorHot = QColor(0, 135, 255);
    bool m_underlineHot = true;
    // Whether the text was underlined when the pointer last came over the label.
    bool m_savedUnderline = false;
    bool m_pressed = false;
    KeyboardPress *m_keyboard;
};

// The look every link label of the program takes: bold, grey, red and underlined under the pointer.
void setLinkLook(TURLLabel &label);

} // namespace rz
