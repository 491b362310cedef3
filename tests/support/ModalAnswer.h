#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace rz::test {

// Answers the next modal window the code under test opens and waits in: a short repeating timer
// finds QApplication::activeModalWidget() and hands it to answer, which closes it (a button click,
// accept or reject). A modal window still open after timeoutMs is rejected and counted as missed,
// so a wrong answer fails the test instead of hanging it.
class ModalAnswer final
{
public:
    explicit ModalAnswer(std::function<void(QWidget &modal)> answer, int timeoutMs = 5000)
        : m_answer(std::move(answer))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            m_poll.stop();
            ++m_answered;
            m_answer(*modal);
        });
        m_poll.start();
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                m_missed = true;
                dialog->reject();
            }
        });
        m_watchdog.start(timeoutMs);
    }
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;

    // How many modal windows were answered (0 or 1), and whether one had to be closed by force.
    int answered() const { return m_answered; }
    bool missed() const { return m_missed; }

private:
    std::function<void(QWidget &)> m_answer;
    QTimer m_poll;
    QTimer m_watchdog;
    int m_answered = 0;
    bool m_missed = false;
};

} // namespace rz::test
