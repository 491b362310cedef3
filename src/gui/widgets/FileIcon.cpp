/*
 * Wraps a QIcon in an engine that holds only paths and sizes at first; each drawing or size query
 * goes through loaded(), which fills the inner icon once and then answers from it.
 */
#include "gui/widgets/FileIcon.h"

#include <QIconEngine>

namespace rz {

namespace {

class FileIconEngine final : public QIconEngine
{
public:
    explicit FileIconEngine(QList<IconFile> files)
        : m_files(std::move(files))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return loaded().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().availableSizes(mode, state);
    }
    bool isNull() override { return loaded().isNull(); }
    QString key() const override { return QStringLiteral("rozbudzik-file-icon"); }
    // A copy made before the first read does its own reading later; one made after it shares the
    // pictures already loaded.
    QIconEngine *clone() const override { return new FileIconEngine(*this); }

private:
    const QIcon &loaded()
    {
        // A flag rather than m_icon.isNull(), so that an empty list or files that give no picture
        // are not gone through again at every call.
        if (!m_read) {
            for (const IconFile &file : std::as_const(m_files))
                m_icon.addFile(file.path, file.size);
            m_read = true;
        }
        return m_icon;
    }

    QList<IconFile> m_files;
    QIcon m_icon;
    bool m_read = false;
};

} // namespace

QIcon fileIcon(const QList<IconFile> &files)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new FileIconEngine(files));
}

} // namespace rz
