#pragma once

// The messages logged while a LogCapture lives, for tests that check a failure was logged rather
// than dropped. One capture at a time; messages from any thread are kept.
#include <QMutex>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace rz::test {

class LogCapture final
{
public:
    struct Entry
    {
        QtMsgType type;
        QString category;
        QString message;
    };

    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    std::vector<Entry> entries() const
    {
        QMutexLocker lock(&m_mutex);
        return m_entries;
    }
    // Whether a warning (or worse) of the category was logged whose text contains part.
    bool warned(const char *category, const QString &part) const
    {
        for (const Entry &entry : entries()) {
            if (entry.type != QtDebugMsg && entry.type != QtInfoMsg
                && entry.category == QLatin1String(category) && entry.message.contains(part))
                return true;
        }
        return false;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogCapture *capture = s_current;
        if (!capture)
            return;
        QMutexLocker lock(&capture->m_mutex);
        capture->m_entries.push_back(
            { type, QString::fromLatin1(context.category ? context.category : ""), message });
    }

    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    std::vector<Entry> m_entries;
};

} // namespace rz::test
