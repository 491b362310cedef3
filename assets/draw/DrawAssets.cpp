// Draws the program's pictures that are kept in assets/: the four tray icons (grey while the page is
// fetched, coloured when it is ready; each drawn in few colours and in full colour) in 16 and 32
// pixels, the program icon in the sizes of the desktop's icon theme (16 to 256 pixels), the note
// type pictures in 12 (notes list) and 24 pixels (note editor), and the configuration page's pictures
// (its confirm and cancel buttons, normal and hot, and the "No spyware" sign). Run it with the assets
// folder as its argument after changing a drawing, look at the pictures, and commit them.
#include <QDir>
#include <QHash>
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

// Note type pictures, drawn on a 24-unit grid: at 12 pixels one unit is half a pixel, so the
// outlines are two units wide there and lie on pixel centres (odd coordinates). Every picture has a
// dark outline around light fills, so it reads on the pale row colours and on a dark selection.
const QColor noteOutline(48, 40, 36);

// Paints a picture given as rows of characters, one a pixel ('.' leaves the pixel transparent), on
// the 24-unit grid of a 12-pixel picture.
void drawPixels(QPainter &p, std::initializer_list<const char *> rows, const QHash<char, QColor> &colours)
{
    int y = 0;
    for (const char *row : rows) {
        for (int x = 0; row[x]; ++x) {
            if (colours.contains(row[x]))
                p.fillRect(QRectF(x * 2, y * 2, 2, 2), colours.value(row[x]));
        }
        ++y;
    }
}

QPen notePen(bool small, qreal width = 1.0)
{
    QPen pen(noteOutline, small ? 2.0 : width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Event: a calendar sheet with a red header, two rings and one marked day.
void drawEvent(QPainter &p, bool small)
{
    p.setPen(notePen(small));
    p.setBrush(Qt::white);
    if (small) {
        p.drawRect(QRectF(1, 3, 22, 20));
        p.fillRect(QRectF(2, 4, 20, 5), QColor(214, 48, 40));
        p.fillRect(QRectF(6, 0, 2, 5), noteOutline);
        p.fillRect(QRectF(16, 0, 2, 5), noteOutline);
        p.fillRect(QRectF(12, 14, 6, 6), QColor(214, 48, 40));
        p.fillRect(QRectF(4, 12, 4, 2), QColor(150, 150, 150));
        p.fillRect(QRectF(4, 18, 4, 2), QColor(150, 150, 150));
        return;
    }
    p.drawRect(QRectF(2.5, 4.5, 19, 17));
    p.fillRect(QRectF(3, 5, 18, 4), QColor(214, 48, 40));
    p.setBrush(QColor(220, 220, 220));
    p.drawRoundedRect(QRectF(6.5, 2.5, 2, 4), 1, 1);
    p.drawRoundedRect(QRectF(15.5, 2.5, 2, 4), 1, 1);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QRectF day(5 + column * 4, 11 + row * 3.5, 2.5, 2);
            p.fillRect(day, row == 1 && column == 2 ? QColor(214, 48, 40) : QColor(160, 160, 160));
        }
    }
    p.setPen(QPen(QColor(214, 48, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(11.5, 13.5, 6, 5));
}

// Meeting: two people side by side, one in blue, one in green.
void drawMeeting(QPainter &p, bool small)
{
    if (small) {
        // Twelve pixels leave no room for curves: drawn pixel by pixel.
        drawPixels(p,
            {
                "............",
                "..oo....oo..",
                ".osso..osso.",
                ".osso..osso.",
                "..oo....oo..",
                ".oooo..oooo.",
                "obbbbooggggo",
                "obbbbooggggo",
                "obbbbooggggo",
                "obbbbooggggo",
                "oooooooooooo",
                "............",
            },
            { { 'o', noteOutline }, { 's', QColor(250, 214, 170) }, { 'b', QColor(60, 120, 220) },
                { 'g', QColor(70, 170, 80) } });
        return;
    }
    p.setPen(notePen(small));
    const auto person = [&](qreal x, qreal width, const QColor &shirt) {
        p.setBrush(shirt);
        QPainterPath body;
        const qreal bottom = small ? 23 : 21.5;
        body.moveTo(x - width, bottom);
        body.lineTo(x - width, 17);
        body.quadTo(x - width, 13, x, 13);
        body.quadTo(x + width, 13, x + width, 17);
        body.lineTo(x + width, bottom);
        body.closeSubpath();
        p.drawPath(body);
        p.setBrush(QColor(250, 214, 170));
        p.drawEllipse(QPointF(x, small ? 7 : 8), small ? 3.5 : 3.5, small ? 3.5 : 3.5);
    };
    person(16, 5.5, QColor(70, 170, 80));
    person(8, 5.5, QColor(60, 120, 220));
}

// Anniversary: two gold rings linked together, with a small stone on one.
void drawAnniversary(QPainter &p, bool small)
{
    const QColor gold(236, 184, 36), darkGold(150, 100, 0);
    if (small) {
        // Drawn pixel by pixel: the left ring passes over the right one at the top, under it at
        // the bottom.
        drawPixels(p,
            {
                "............",
                "............",
                "............",
                "..ddd..ddd..",
                ".dgggddgggd.",
                "dgd.dgdd.dgd",
                "dg...gd...gd",
                "dgd.ddgd.dgd",
                ".dgggddgggd.",
                "..ddd..ddd..",
                "............",
                "............",
            },
            { { 'd', darkGold }, { 'g', gold } });
        return;
    }
    const auto ring = [&](const QPointF &centre, qreal radius) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(noteOutline, 4.0));
        p.drawEllipse(centre, radius, radius);
        p.setPen(QPen(gold, 2.0));
        p.drawEllipse(centre, radius, radius);
    };
    ring(QPointF(8.5, 14.5), 5.5);
    ring(QPointF(15.5, 14.5), 5.5);
    // The first ring passes over the second at the top.
    p.setPen(QPen(noteOutline, 4.0));
    p.drawArc(QRectF(3, 9, 11, 11), 0 * 16, 60 * 16);
    p.setPen(QPen(gold, 2.0));
    p.drawArc(QRectF(3, 9, 11, 11), 0 * 16, 60 * 16);
    p.setPen(QPen(noteOutline, 1));
    p.setBrush(QColor(170, 230, 255));
    QPainterPath stone;
    stone.moveTo(15.5, 3);
    stone.lineTo(18.5, 6);
    stone.lineTo(15.5, 9);
    stone.lineTo(12.5, 6);
    stone.closeSubpath();
    p.drawPath(stone);
}

// Birthday: a purple gift box tied with a yellow ribbon and a bow.
void drawBirthday(QPainter &p, bool small)
{
    const QColor box(170, 60, 190), lid(196, 90, 214), ribbon(250, 210, 40);
    p.setPen(notePen(small));
    if (small) {
        p.setBrush(ribbon);
        p.drawEllipse(QRectF(5, 1, 6, 6));
        p.drawEllipse(QRectF(13, 1, 6, 6));
        p.setBrush(box);
        p.drawRect(QRectF(3, 11, 18, 12));
        p.setBrush(lid);
        p.drawRect(QRectF(1, 7, 22, 4));
        p.fillRect(QRectF(10, 8, 4, 14), ribbon);
        return;
    }
    p.setBrush(ribbon);
    p.drawEllipse(QRectF(6.5, 2.5, 5, 5));
    p.drawEllipse(QRectF(12.5, 2.5, 5, 5));
    p.setBrush(box);
    p.drawRect(QRectF(3.5, 11.5, 17, 10));
    p.setBrush(lid);
    p.drawRect(QRectF(2.5, 7.5, 19, 4));
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(10.5, 8, 3, 13), ribbon);
    p.setPen(QPen(noteOutline, 1));
    p.drawLine(QPointF(10.5, 8), QPointF(10.5, 21));
    p.drawLine(QPointF(13.5, 8), QPointF(13.5, 21));
}

// Task: a ticked box.
void drawTask(QPainter &p, bool small)
{
    p.setPen(notePen(small));
    p.setBrush(Qt::white);
    if (small)
        p.drawRect(QRectF(1, 5, 18, 18));
    else
        p.drawRoundedRect(QRectF(2.5, 5.5, 15, 15), 2, 2);
    QPainterPath tick;
    tick.moveTo(5, 13);
    tick.lineTo(10, 18);
    tick.lineTo(22, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(noteOutline, small ? 6.0 : 5.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(40, 180, 60), small ? 3.0 : 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

QImage drawNoteIcon(int type, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    const bool small = size < 24;
    switch (type) {
    case 0:
        drawEvent(p, small);
        break;
    case 1:
        drawMeeting(p, small);
        break;
    case 2:
        drawAnniversary(p, small);
        break;
    case 3:
        drawBirthday(p, small);
        break;
    default:
        drawTask(p, small);
        break;
    }
    p.end();
    return image;
}

// The configuration's picture buttons, 29 x 30: a round button with a tick (confirm) or a cross
// (cancel); the hot look is lighter with a brighter ring.
QImage drawConfigButton(bool confirm, bool hot)
{
    QImage image(29, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = confirm ? QColor(58, 140, 62) : QColor(178, 58, 48);
    const QPointF centre(14.5, 15);
    QRadialGradient body(centre - QPointF(4, 5), 16);
    body.setColorAt(0, (hot ? base.lighter(160) : base.lighter(130)));
    body.setColorAt(1, (hot ? base : base.darker(125)));
    p.setPen(QPen(hot ? QColor(255, 214, 90) : base.darker(170), hot ? 2.0 : 1.2));
    p.setBrush(body);
    p.drawEllipse(centre, 12.5, 12.5);
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (confirm) {
        QPainterPath tick;
        tick.moveTo(8.5, 15.5);
        tick.lineTo(12.5, 19.5);
        tick.lineTo(20.5, 10.5);
        p.drawPath(tick);
    } else {
        p.drawLine(QPointF(10, 10.5), QPointF(19, 19.5));
        p.drawLine(QPointF(19, 10.5), QPointF(10, 19.5));
    }
    p.end();
    return image;
}

// The "No spyware" sign, 24 x 24: a green shield with a crossed-out eye.
QImage drawNoSpyware()
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    shield.moveTo(12, 1.5);
    shield.lineTo(21.5, 5);
    shield.cubicTo(21.5, 14, 17, 19.5, 12, 22.5);
    shield.cubicTo(7, 19.5, 2.5, 14, 2.5, 5);
    shield.closeSubpath();
    QLinearGradient green(0, 0, 0, 24);
    green.setColorAt(0, QColor(96, 178, 92));
    green.setColorAt(1, QColor(38, 110, 44));
    p.setPen(QPen(QColor(24, 70, 28), 1.0));
    p.setBrush(green);
    p.drawPath(shield);
    // The eye.
    QPainterPath eye;
    eye.moveTo(6, 11.5);
    eye.quadTo(12, 5.5, 18, 11.5);
    eye.quadTo(12, 17.5, 6, 11.5);
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawPath(eye);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 11.5), 2, 2);
    // Crossed out.
    p.setPen(QPen(QColor(230, 40, 30), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5, 17), QPointF(17.5, 6));
    p.end();
    return image;
}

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
    // Note types in type order: event, meeting, anniversary, birthday, task.
    const char *noteTypes[] = { "event", "meeting", "anniversary", "birthday", "task" };
    for (const int size : { 12, 24 }) {
        for (int type = 0; type < 5; ++type) {
            ok &= save(drawNoteIcon(type, size),
                assets.filePath(QStringLiteral("notes/%1x%1/%2.png")
                                    .arg(QString::number(size), QLatin1String(noteTypes[type]))));
        }
    }
    for (const bool hot : { false, true }) {
        const QString look = hot ? QStringLiteral("hot") : QStringLiteral("normal");
        ok &= save(
            drawConfigButton(true, hot), assets.filePath(QStringLiteral("config/ok-%1.png").arg(look)));
        ok &= save(
            drawConfigButton(false, hot), assets.filePath(QStringLiteral("config/cancel-%1.png").arg(look)));
    }
    ok &= save(drawNoSpyware(), assets.filePath(QStringLiteral("config/nospyware.png")));
    return ok ? 0 : 1;
}
