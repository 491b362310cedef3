#pragma once

#include "core/app/Configuration.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QTimeEdit;

namespace rz {

// The configuration page "Ogólne": automatic start (with the system or at a set time), showing the
// window when the page is ready, its place, staying on top, and the page shown first.
class GeneralPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GeneralPage)

public:
    explicit GeneralPage(QWidget *parent = nullptr);
    ~GeneralPage() override;

    void fillStart(const ConfigValues &values);
    void fillWindow(const ConfigValues &values);
    void read(ConfigValues &values) const;

    // The enabling rules: the two start choices with automatic start, then the time.
    void cbStartAutoClick();
    // The time picker with automatic start at a set time.
    void rbStartTimeClick();

private:
    QCheckBox *m_startAuto;
    QRadioButton *m_startWindows;
    QRadioButton *m_startAtTime;
    QTimeEdit *m_startupTime;
    QCheckBox *m_autoShow;
    QCheckBox *m_windowPos;
    QCheckBox *m_alwaysTop;
    QComboBox *m_firstGo;
};

} // namespace rz
