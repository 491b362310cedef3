// Draws the program's pictures that are kept in assets/: the four tray icons (grey while the page is
// fetched, coloured when it is ready; each drawn in few colours and in full colour) in 16 and 32
// pixels, and the program icon in the sizes of the desktop's icon theme (16 to 256 pixels). Run it
// with the assets folder as its argument after changing a drawing, look at the pictures, and commit
// them.
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

struct Colours
{
    QColor body, bodyDark, bell, bellDark, face, hands, outline;
};

const Colours coloured { QColor(222, 52, 40), QColor(140, 20, 16), QColor(250, 190, 20), QColor(190, 120, 0),
    QColor(255, 252, 236), QColor(30, 30, 30), QColor(70, 20, 10) };
const Colours grey { QColor(136, 136, 136), QColor(80, 80, 80), QColor(176, 176, 176), QColor(110, 110, 110),
    QColor(240, 240, 240), QColor(50, 50, 50), QColor(40, 40, 40) };

// The sixteen colours of the classic 4-bit palette: the few-colour pictures use only these.
const QList<QRgb> basicPalette = { qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(128, 128, 0),
    qRgb(0, 0, 128), qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192), qRgb(128, 128, 128),
    qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 255),
    qRgb(0, 255, 255), qRgb(255, 255, 255) };

// An alarm clock on a 32-unit grid: two bells with a hammer, a round body with its face, legs,
// and hands at seven o'clock.
void drawClock(QPainter &p, const Colours &c, bool fullColour)
{
    const QPen outline(c.outline, fullColour ? 1.0 : 1.2);
    auto fill = [&](const QColor &light, const QColor &dark, const QPointF &centre, qreal radius) -> QBrush {
        if (!fullColour)
            return QBrush(light);
        QRadialGradient gradient(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
        gradient.setColorAt(0, light.lighter(125));
        gradient.setColorAt(0.55, light);
        gradient.setColorAt(1, dark);
        return QBrush(gradient);
    };

    // Legs and hammer behind the body.
    p.setPen(QPen(c.outline, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 27), QPointF(6, 31));
    p.drawLine(QPointF(23, 27), QPointF(26, 31));
    p.drawLine(QPointF(16, 5), QPointF(16, 2.5));
    p.setPen(outline);
    p.setBrush(c.bell);
    p.drawEllipse(QPointF(16, 2.5), 2, 1.5);

    // Bells.
    for (const QPointF centre : { QPointF(8, 7), QPointF(24, 7) }) {
        p.setBrush(fill(c.bell, c.bellDark, centre, 5.5));
        p.drawEllipse(centre, 5.5, 5.5);
    }

    // Body and face.
    const QPointF middle(16, 18);
    p.setBrush(fill(c.body, c.bodyDark, middle, 12.5));
    p.drawEllipse(middle, 12.5, 12.5);
    p.setBrush(fullColour ? fill(c.face, c.face.darker(115), middle, 9) : QBrush(c.face));
    p.drawEllipse(middle, 9, 9);

    // Hour marks at twelve, three, six and nine.
    p.setPen(QPen(c.hands, 1.4));
    for (const QPointF &mark : { QPointF(0, -7), QPointF(7, 0), QPointF(0, 7), QPointF(-7, 0) })
        p.drawLine(middle + mark, middle + mark * 0.8);

    // Hands.
    p.setPen(QPen(c.hands, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(middle, middle + QPointF(-3.5, 4.5));
    p.setPen(QPen(c.hands, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(middle, middle + QPointF(0, -7));
    if (fullColour) {
        // A soft highlight on the body's upper left.
        QRadialGradient shine(QPointF(10, 11), 6);
        shine.setColorAt(0, QColor(255, 255, 255, 110));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shine);
        p.drawEllipse(QPointF(10, 11), 6, 6);
    }
}

QImage drawIcon(int size, const Colours &colours, bool fullColour)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, fullColour);
    p.scale(size / 32.0, size / 32.0);
    drawClock(p, colours, fullColour);
    p.end();
    if (fullColour)
        return image;

    // Few colours: every opaque pixel becomes its nearest colour of the basic palette, the rest
    // the transparent entry; stored as a palette picture.
    QList<QRgb> table = basicPalette;
    table.append(qRgba(0, 0, 0, 0));
    const uchar transparent = uchar(table.size() - 1);
    QImage indexed(size, size, QImage::Format_Indexed8);
    indexed.setColorTable(table);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = argb.pixel(x, y);
            uchar best = transparent;
            if (qAlpha(pixel) >= 128) {
                int bestDistance = INT_MAX;
                for (int i = 0; i < basicPalette.size(); ++i) {
                    const QRgb candidate = basicPalette.at(i);
                    const int dr = qRed(pixel) - qRed(candidate);
                    const int dg = qGreen(pixel) - qGreen(candidate);
                    const int db = qBlue(pixel) - qBlue(candidate);
                    const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = uchar(i);
                    }
                }
            }
            indexed.setPixel(x, y, best);
        }
    }
    return indexed;
}

// The program icon's sizes: the usual sizes of the hicolor theme; 64 and 128 also serve the windows.
constexpr int programIconSizes[] = { 16, 24, 32, 48, 64, 128, 256 };

bool save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

constexpr char Usage[] = "usage: rozbudzik-draw-assets ASSETS_FOLDER\n";
constexpr char Details[] = "Draws the tray icons into ASSETS_FOLDER/tray and the program icon into\n"
                           "ASSETS_FOLDER/icons/SIZExSIZE/rozbudzik.png, and prints the files written.\n";

} // namespace

int main(int argc, char **argv)
{
    const QString folder = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (folder == QLatin1String("--help") || folder == QLatin1String("-h")) {
        std::printf("%s%s", Usage, Details);
        return 0;
    }
    // A folder named like an option is a mistake, not a place to draw into.
    if (folder.isEmpty() || folder.startsWith(u'-')) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const QDir assets(folder);
    bool ok = true;
    for (const int size : { 16, 32 }) {
        const QString suffix = QStringLiteral("-%1.png").arg(size);
        ok &= save(drawIcon(size, grey, false),
            assets.filePath(QStringLiteral("tray/downloading-lowcolour") + suffix));
        ok &= save(drawIcon(size, coloured, false),
            assets.filePath(QStringLiteral("tray/ready-lowcolour") + suffix));
        ok &= save(drawIcon(size, grey, true), assets.filePath(QStringLiteral("tray/downloading") + suffix));
        ok &= save(drawIcon(size, coloured, true), assets.filePath(QStringLiteral("tray/ready") + suffix));
    }
    for (const int size : programIconSizes) {
        ok &= save(drawIcon(size, coloured, true),
            assets.filePath(QStringLiteral("icons/%1x%1/rozbudzik.png").arg(size)));
    }
    return ok ? 0 : 1;
}
