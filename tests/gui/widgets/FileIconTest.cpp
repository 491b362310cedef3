// Icons that read their picture files when first drawn: they draw what an icon read at once draws,
// and read nothing before.
#include "gui/widgets/FileIcon.h"

#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rz {
namespace {

// Saves a square of one colour, side x side pixels, in the format Qt takes from the name's suffix.
// A failed save is reported but does not end the test, and the path is returned either way.
QString writePicture(const QTemporaryDir &dir, const char *name, int side, Qt::GlobalColor colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = dir.filePath(QLatin1String(name));
    EXPECT_TRUE(image.save(path));
    return path;
}

TEST(FileIconTest, DrawsWhatAnIconReadAtOnceDraws)
{
    QTemporaryDir dir;
    const QString small = writePicture(dir, "small.png", 16, Qt::red);
    const QString large = writePicture(dir, "large.png", 32, Qt::blue);
    QIcon eager;
    eager.addFile(small, QSize(16, 16));
    eager.addFile(large, QSize(32, 32));
    QIcon lazy = fileIcon({ { small, QSize(16, 16) }, { large, QSize(32, 32) } });
    // The copy is taken before anything is drawn and the original is then dropped, so the copy
    // alone must still be able to read both files.
    const QIcon copy = lazy;
    lazy = QIcon();

    EXPECT_FALSE(copy.isNull());
    EXPECT_EQ(copy.availableSizes(), eager.availableSizes());
    // No file is given for 24 or 64, so these sizes compare how the two icons choose between the
    // files.
    for (const QSize size : { QSize(16, 16), QSize(32, 32), QSize(24, 24), QSize(64, 64) }) {
        EXPECT_EQ(copy.actualSize(size), eager.actualSize(size)) << size.width();
        EXPECT_EQ(copy.pixmap(size).toImage(), eager.pixmap(size).toImage()) << size.width();
    }
    EXPECT_TRUE(fileIcon({}).isNull());
}

TEST(FileIconTest, ReadsItsFilesOnlyWhenFirstDrawn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("later.png"));
    const QIcon icon = fileIcon({ { path, QSize(16, 16) } });
    // The file is written after the icon is made, so reading it inside fileIcon() would have found
    // no picture.
    writePicture(dir, "later.png", 16, Qt::green);
    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::green));
}

} // namespace
} // namespace rz
