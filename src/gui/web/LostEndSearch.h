#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWebEnginePage;

namespace rz {

// Looks for the document of a navigation whose end the engine did not report: when a newer
// navigation begins just as the last one ends, the engine may fold both into one load and report no
// end for the newer one. Every CheckMs it asks the page whether a complete document of the address
// is there, and reports its source once it is (found); after the limit without one it reports that
// it gave up. Either way the search is over; a newer start or stop makes the running one stale.
class LostEndSearch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LostEndSearch)

public:
    static constexpr int CheckMs = 50;
    static constexpr int DefaultLimitMs = 30000;

    explicit LostEndSearch(QWebEnginePage *page, QObject *parent = nullptr);

    // How long a search goes on without a document (tests shorten it).
    void setLimit(int ms) { m_limitMs = ms; }
    void start(const QString &address);
    void stop();
    bool isRunning() const { return m_checksLeft > 0; }

Q_SIGNALS:
    void found(const QString &address, const QString &html);
    void gaveUp(const QString &address);

private:
    void look(quint64 search);
    void lookLater(quint64 search);
    bool isCurrent(quint64 search) const { return m_page && search == m_search; }

    QPointer<QWebEnginePage> m_page;
    QString m_address;
    int m_limitMs = DefaultLimitMs;
    int m_checksLeft = 0;
    // Counts searches, so the looks of an ended one are stale.
    quint64 m_search = 0;
};

} // namespace rz
