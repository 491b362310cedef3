// Draws the pictures of the built-in skin "Domyślna - Lato" (a calm summer look) into a folder:
// one PNG per picture property, named after the property. The pictures are committed beside the
// skin's manifest; run the redraw-default-skin target after changing this program.
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <functional>

namespace {

// The window is stacked in bands down its height: the scene in rows 0 to 93, the ribbon from 94,
// the page area with its frame, then the bar in rows 434 to 459. drawBack and the button positions
// in main both rest on these numbers, so moving a band means moving the buttons on it too.
constexpr QSize BackSize(512, 460);
constexpr QRect Display(11, 130, 490, 302);
constexpr int RibbonTop = 94;
constexpr int BarTop = 434;

const QColor SkyTop(110, 163, 222);
const QColor SkyLow(206, 228, 246);
const QColor Sun(255, 214, 102);
const QColor HillFar(150, 193, 122);
const QColor HillNear(98, 160, 84);
const QColor Ribbon(62, 100, 165); // the skin's ColorConfig
const QColor RibbonDark(44, 76, 134);
const QColor Ink(30, 55, 100);
const QColor Warm(214, 160, 40);

// Sizes are in pixels, not points, so text keeps its place in the fixed-size pictures whatever the
// resolution. Qt substitutes another font if this one is not installed, which changes the drawn
// captions.
QFont uiFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// RGB32 has no alpha channel, so pictures made here are opaque: translucent colours blend into the
// fill, and whatever a shape leaves uncovered keeps the fill colour.
QImage canvas(QSize size, const QColor &fill = Qt::white)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// The limits are painter coordinates, not relative to the shape being filled. Beyond them the end
// colours simply continue.
QLinearGradient vertical(qreal top, qreal bottom, const QColor &upper, const QColor &lower)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, upper);
    gradient.setColorAt(1, lower);
    return gradient;
}

// The glow reaches 2.6 radii, so a sun of radius 18 needs about 47 pixels around its centre; it
// ends in the same colour at zero alpha, which leaves no visible rim. The disc must come second,
// or the glow would veil it.
void drawSun(QPainter &p, QPointF centre, qreal radius)
{
    QRadialGradient glow(centre, radius * 2.6);
    glow.setColorAt(0, QColor(255, 240, 180, 170));
    glow.setColorAt(1, QColor(255, 240, 180, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 2.6, radius * 2.6);
    QRadialGradient disc(centre - QPointF(radius / 3, radius / 3), radius * 1.2);
    disc.setColorAt(0, QColor(255, 244, 190));
    disc.setColorAt(1, Sun);
    p.setBrush(disc);
    p.drawEllipse(centre, radius, radius);
}

// The four puffs are painted one by one with a translucent white, so the cloud is denser where
// they overlap. The point given is the centre of the widest puff, not a corner.
void drawCloud(QPainter &p, QPointF at, qreal scale)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(at, 22 * scale, 10 * scale);
    p.drawEllipse(at + QPointF(-16 * scale, 3 * scale), 14 * scale, 8 * scale);
    p.drawEllipse(at + QPointF(15 * scale, 2 * scale), 16 * scale, 9 * scale);
    p.drawEllipse(at + QPointF(2 * scale, -7 * scale), 12 * scale, 9 * scale);
}

// A gentle line of hills across the width, filled down to the bottom edge.
void drawHills(QPainter &p, qreal width, qreal baseline, qreal bottom, qreal amplitude, qreal phase,
    const QColor &top, const QColor &low)
{
    // The outline always starts at x 0, so the painter's origin has to be at the left edge of the
    // scene.
    QPainterPath path(QPointF(0, bottom));
    path.lineTo(0, baseline);
    const int steps = 8;
    for (int i = 0; i < steps; ++i) {
        const qreal x0 = width * i / steps;
        const qreal x1 = width * (i + 1) / steps;
        // Crests and dips alternate, and only the parity of the whole part of phase counts: 0
        // starts with a crest (y grows downwards), 1 with a dip. Two layers with different parity
        // therefore don't run in parallel. A quadratic curve gets only halfway to its control
        // point, so amplitude 9 lifts the line by 4.5 pixels.
        const qreal lift = ((i + int(phase)) % 2 == 0 ? -1 : 1) * amplitude;
        path.quadTo((x0 + x1) / 2, baseline + lift, x1, baseline);
    }
    path.lineTo(width, bottom);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(baseline - amplitude, bottom, top, low));
    p.drawPath(path);
}

// Painted back to front: sky, sun, clouds, far hills, near hills. The hills go one pixel below the
// area, so drawBack has to paint the ribbon afterwards to cover that spill.
void drawSkyScene(QPainter &p, const QRectF &area, bool withTitle)
{
    p.fillRect(area, vertical(area.top(), area.bottom(), SkyTop, SkyLow));
    drawSun(p, QPointF(area.right() - 70, area.top() + 34), 18);
    drawCloud(p, QPointF(area.left() + area.width() * 0.56, area.top() + 26), 1.0);
    drawCloud(p, QPointF(area.left() + area.width() * 0.80, area.top() + 58), 0.7);
    drawHills(p, area.width(), area.bottom() - 22, area.bottom() + 1, 9, 0, HillFar, HillFar.darker(110));
    drawHills(p, area.width(), area.bottom() - 10, area.bottom() + 1, 6, 1, HillNear.lighter(110), HillNear);
    if (withTitle) {
        p.setFont(uiFont(30, true));
        // The dark translucent copy goes first, two pixels right and down, as a shadow; the white
        // title then covers most of it.
        p.setPen(QColor(40, 70, 120, 90));
        p.drawText(QPointF(area.left() + 20, area.top() + 49), QStringLiteral("Rozbudzik!"));
        p.setPen(Qt::white);
        p.drawText(QPointF(area.left() + 18, area.top() + 47), QStringLiteral("Rozbudzik!"));
        p.setFont(uiFont(12, false));
        p.setPen(QColor(255, 255, 255, 230));
        p.drawText(QPointF(area.left() + 20, area.top() + 66),
            QStringLiteral("Dzień dobry! Miłego, letniego dnia."));
    }
}

// The order matters, since later bands overwrite the edges of earlier ones. The result is saved
// and is also the source of the pixels under the tabs and small buttons, so a change here alters
// those pictures as well.
QImage drawBack()
{
    QImage image = canvas(BackSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawSkyScene(p, QRectF(0, 0, BackSize.width(), RibbonTop), true);

    // The ribbon under the scene carries the date and the two page tabs.
    p.fillRect(QRect(0, RibbonTop, BackSize.width(), Display.top() - RibbonTop),
        vertical(RibbonTop, Display.top(), Ribbon, RibbonDark));
    p.fillRect(QRect(0, RibbonTop, BackSize.width(), 2), Sun);

    // The page area and its frame.
    p.fillRect(QRect(0, Display.top() - 4, BackSize.width(), BarTop - Display.top() + 4),
        vertical(Display.top(), BarTop, QColor(232, 240, 248), QColor(214, 230, 214)));
    // These four rows, 126 to 129, replace the end of the ribbon. The tabs stand at y 101 and are
    // 25 high, so they end exactly where this strip begins.
    p.fillRect(QRect(0, Display.top() - 4, BackSize.width(), 4), RibbonDark);
    p.setPen(QColor(150, 175, 205));
    p.setBrush(Qt::white);
    // Without antialiasing the one-pixel frame stays sharp. An outline covers one pixel more than
    // its rectangle's width and height, so the adjusted rectangle draws columns 10 and 501 and
    // rows 129 and 432, just outside the display's 11 to 500 and 130 to 431.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(Display.adjusted(-1, -1, 0, 0));

    // The meadow bar at the bottom holds the small buttons.
    p.fillRect(QRect(0, BarTop, BackSize.width(), BackSize.height() - BarTop),
        vertical(BarTop, BackSize.height(), HillNear.lighter(115), HillNear.darker(115)));
    p.fillRect(QRect(0, BarTop, BackSize.width(), 1), HillNear.darker(130));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(HillNear.darker(125), 1.2));
    // Grass blades, kept between the button groups, which end at x 110 and resume at 483. The
    // height comes from x alone, so each run draws the same meadow: 122 gives 4 + 854 % 6 = 6, 131
    // gives 4 + 917 % 6 = 9, and the two heights go on alternating.
    for (int x = 122; x < 470; x += 9) {
        const int h = 4 + (x * 7) % 6;
        p.drawLine(QPointF(x, BackSize.height() - 3), QPointF(x + 2, BackSize.height() - 3 - h));
    }
    p.setFont(uiFont(10, false));
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRect(120, BarTop, 350, BackSize.height() - BarTop - 2), Qt::AlignCenter,
        QStringLiteral("Rozbudzik! 3.0 · skórka „Domyślna - Lato”"));
    return image;
}

// The values are indexes into the looks tables of drawTab and drawIconButton, so their order must
// match the rows there.
enum class State
{
    Normal,
    Selected,
    Hot,
    Disabled
};

// The part of the background a button covers, so its corners blend into the window.
QImage underlay(const QImage &back, QPoint at, QSize size)
{
    // The copy is independent of the background, so each state starts from the same unpainted
    // pixels. The position is in the background's coordinates and must be where the button is
    // shown.
    return back.copy(QRect(at, size));
}

QImage drawTab(const QImage &back, QPoint at, const QString &caption, State state)
{
    QImage image = underlay(back, at, QSize(98, 25));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset puts the one-pixel border on pixel centres: it fills columns 0 and 97
    // instead of smearing over two columns each.
    const QRectF body(0.5, 0.5, 97, 27); // the bottom edge runs out of the picture: a tab
    QPainterPath shape;
    shape.addRoundedRect(body, 7, 7);
    // Per state: fill from top to bottom, border, caption.
    struct Look
    {
        QColor upper, lower, border, text;
    };
    // One row per State, in the order of the enumeration.
    const Look looks[] = {
        { QColor(240, 246, 252), QColor(200, 218, 240), QColor(170, 196, 230), Ink },
        { Qt::white, Qt::white, Sun, Ribbon },
        { QColor(255, 250, 226), QColor(255, 224, 140), Warm, Ink },
        { QColor(214, 220, 228), QColor(186, 194, 206), QColor(150, 160, 176), QColor(128, 136, 150) },
    };
    const Look &look = looks[int(state)];
    p.setPen(QPen(look.border, 1));
    p.setBrush(vertical(0, 25, look.upper, look.lower));
    p.drawPath(shape);
    if (state == State::Selected)
        p.fillRect(QRectF(6, 2, 86, 2), Sun);
    p.setFont(uiFont(12, true));
    p.setPen(look.text);
    p.drawText(QRect(0, 2, 98, 23), Qt::AlignCenter, caption);
    return image;
}

using Glyph = std::function<void(QPainter &, const QColor &)>;

// The glyph is painted last, in the button's own 24 x 21 coordinates, and gets its colour from the
// state. Most fills are translucent, so the meadow copied from the background shows through them.
QImage drawIconButton(const QImage &back, QPoint at, const Glyph &glyph, State state)
{
    QImage image = underlay(back, at, QSize(24, 21));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Per state: fill, border, glyph.
    const QColor looks[][3] = {
        { QColor(255, 255, 255, 70), QColor(255, 255, 255, 150), Qt::white },
        { RibbonDark, QColor(255, 255, 255, 200), Sun },
        { QColor(255, 226, 140), Warm, Ink },
        { QColor(255, 255, 255, 30), QColor(255, 255, 255, 70), QColor(255, 255, 255, 110) },
    };
    // Picks the state's row; its entries 0, 1 and 2 are the fill, the border and the glyph colour.
    const QColor *look = looks[int(state)];
    p.setPen(QPen(look[1], 1));
    p.setBrush(look[0]);
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 20), 4, 4);
    glyph(p, look[2]);
    return image;
}

void envelope(QPainter &p, const QColor &ink)
{
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5.5, 6, 13, 9));
    p.drawPolyline(QPolygonF({ QPointF(5.5, 6), QPointF(12, 11.5), QPointF(18.5, 6) }));
}

// The narrow inner ellipse is a meridian and the line is the equator. The centre (12, 10.5) is the
// middle of a 24 x 21 button.
void globe(QPainter &p, const QColor &ink)
{
    p.setPen(QPen(ink, 1.3));
    p.setBrush(Qt::NoBrush);
    const QPointF c(12, 10.5);
    p.drawEllipse(c, 6.5, 6.5);
    p.drawEllipse(c, 2.8, 6.5);
    p.drawLine(QPointF(5.5, 10.5), QPointF(18.5, 10.5));
}

void gear(QPainter &p, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPointF c(12, 10.5);
    // The teeth are turned around the origin, so the origin moves to the centre for the loop. It
    // has to be restored before the hub is drawn, because c is given in the outer coordinates.
    p.save();
    p.translate(c);
    for (int i = 0; i < 8; ++i) {
        // Each tooth spans radius 3.5 to 7.5; the disc of radius 5 drawn afterwards hides the
        // inner ends and joins the eight into one wheel.
        p.drawRect(QRectF(-1.5, -7.5, 3, 4));
        p.rotate(45);
    }
    p.restore();
    p.drawEllipse(c, 5, 5);
    p.setBrush(QColor(0, 0, 0, 0));
    // The hub ring must contrast with the wheel. White ink has lightness 255 and gets a green
    // ring; Ink, at about 65, gets a white one.
    p.setPen(QPen(ink.lightness() > 128 ? QColor(80, 120, 80) : QColor(255, 255, 255), 1.5));
    p.drawEllipse(c, 1.8, 1.8);
}

void question(QPainter &p, const QColor &ink)
{
    p.setPen(ink);
    p.setFont(uiFont(15, true));
    p.drawText(QRect(0, 0, 24, 21), Qt::AlignCenter, QStringLiteral("?"));
}

void cross(QPainter &p, const QColor &ink)
{
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 6.5), QPointF(16, 14.5));
    p.drawLine(QPointF(16, 6.5), QPointF(8, 14.5));
}

// The top of the configuration and of the connecting page, as wide as the page area it heads.
QImage drawHeader(const QString &caption, const Glyph &glyph)
{
    const int width = Display.width();
    QImage image = canvas(QSize(width, 40));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, width, 0);
    band.setColorAt(0, Ribbon);
    band.setColorAt(0.7, QColor(96, 142, 206));
    band.setColorAt(1, SkyLow);
    p.fillRect(image.rect(), band);
    drawSun(p, QPointF(width - 32, 17), 10);
    drawHills(p, width, 36, 41, 3, 0, HillNear.lighter(115), HillNear);
    p.fillRect(QRect(0, 0, width, 2), Sun);
    // The glyphs draw at button coordinates, so the origin is shifted to put their 24-pixel box at
    // x 6 to 30, clear of the caption at 38. Without the restore the caption would shift too.
    p.save();
    p.translate(6, 8);
    glyph(p, Qt::white);
    p.restore();
    p.setFont(uiFont(17, true));
    p.setPen(Qt::white);
    p.drawText(QRect(38, 0, 330, 38), Qt::AlignVCenter | Qt::AlignLeft, caption);
    return image;
}

QImage drawProgress()
{
    // The panel's rounded corners leave the canvas's white showing outside them.
    QImage image = canvas(QSize(232, 61));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 169, 206), 1)); // the gauge's colour
    p.setBrush(vertical(0, 61, QColor(247, 250, 254), QColor(226, 236, 248)));
    p.drawRoundedRect(QRectF(0.5, 0.5, 231, 60), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 102, 120));
    p.drawEllipse(QPointF(216, 12), 6, 6);
    return image;
}

QImage drawConfigBack()
{
    QImage image = canvas(QSize(320, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), vertical(0, 240, QColor(226, 238, 250), QColor(246, 250, 254)));
    // A deep blue band behind the dialogs' white bold titles at 14, 11, dark enough to read them
    // (contrast with white about 5:1 at its lightest), fading into the sky below.
    p.fillRect(QRect(0, 0, 320, 30), vertical(0, 30, QColor(58, 94, 156), QColor(74, 112, 176)));
    // Starts with the band's lower colour and ends with the sky's upper one, so neither edge shows
    // as a line.
    p.fillRect(QRect(0, 30, 320, 6), vertical(30, 36, QColor(74, 112, 176), QColor(226, 238, 250)));
    drawSun(p, QPointF(292, 26), 12);
    drawHills(p, 320, 222, 241, 6, 0, QColor(196, 224, 180), QColor(176, 212, 160));
    drawHills(p, 320, 232, 241, 4, 1, QColor(170, 208, 152), QColor(150, 196, 134));
    return image;
}

// The property name becomes the file name, so it must match the manifest's. The folder has to
// exist already; main creates it. A failure is reported and returned, which lets the caller go on
// with the other pictures.
bool save(const QImage &image, const QString &folder, const char *property)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(property) + QStringLiteral(".png"));
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    constexpr char usage[] = "usage: draw-default-skin FOLDER\n";
    // Any argument count other than one leaves the folder empty, which ends in the usage message
    // and exit code 2 below.
    const QString folder = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (folder == QLatin1String("--help") || folder == QLatin1String("-h")) {
        std::printf("%sDraws the pictures of the built-in skin into FOLDER, one PNG per picture\n"
                    "property of the skin's manifest (Back.png, HumourN.png, ...).\n",
            usage);
        return 0;
    }
    // A folder named like an option is a mistake, not a place to draw into.
    if (folder.isEmpty() || folder.startsWith(u'-')) {
        std::fputs(usage, stderr);
        return 2;
    }
    // Has to be set before the application object is created, which is when Qt picks its platform
    // plugin. Offscreen lets the program run without a display; the application object itself is
    // needed for drawing text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QDir().mkpath(folder);

    const QImage back = drawBack();
    // Results are gathered with &=, which doesn't short-circuit: after one failed picture the rest
    // are still drawn, and the exit code becomes 1.
    bool ok = save(back, folder, "Back");

    struct Tab
    {
        const char *property;
        QPoint at;
        QString caption;
    };
    // Positions are in the background's coordinates. A tab is 98 wide, so the first ends at 401
    // and leaves a gap of five pixels before the second.
    const Tab tabs[] = { { "Humour", { 303, 101 }, QStringLiteral("Humor") },
        { "Info", { 406, 101 }, QStringLiteral("Informacje") } };
    // The letter is appended to the property name to form the file name, as in HumourN. Tabs get
    // all four states.
    const std::pair<const char *, State> states[]
        = { { "N", State::Normal }, { "S", State::Selected }, { "H", State::Hot }, { "D", State::Disabled } };
    for (const Tab &tab : tabs) {
        for (const auto &[suffix, state] : states)
            ok &= save(drawTab(back, tab.at, tab.caption, state), folder,
                (QByteArray(tab.property) + suffix).constData());
    }

    struct Icon
    {
        const char *property;
        QPoint at;
        Glyph glyph;
        const char *states; // the pictures this skin provides
    };
    // The left group advances by 27 pixels, a 24-pixel button and a gap of three. At y 438 the
    // 21-pixel height ends at 459, inside the 460-pixel window.
    const Icon icons[] = { { "Email", { 5, 438 }, envelope, "NH" }, { "Www", { 32, 438 }, globe, "NH" },
        { "Config", { 59, 438 }, gear, "NSH" }, { "Help", { 86, 438 }, question, "NSHD" },
        { "Close", { 483, 438 }, cross, "NH" } };
    for (const Icon &icon : icons) {
        for (const auto &[suffix, state] : states) {
            // Each suffix is a single letter, so this substring search tests whether the icon
            // lists that state; the order of the letters doesn't matter.
            if (QByteArray(icon.states).contains(suffix))
                ok &= save(drawIconButton(back, icon.at, icon.glyph, state), folder,
                    (QByteArray(icon.property) + suffix).constData());
        }
    }

    // The same glyph functions serve here as on the buttons, this time in white on the header's
    // band.
    ok &= save(drawHeader(QStringLiteral("Konfiguracja"), gear), folder, "Config");
    ok &= save(drawHeader(QStringLiteral("Łączenie z serwerem…"), globe), folder, "Connecting");
    ok &= save(drawProgress(), folder, "Progress");
    ok &= save(drawConfigBack(), folder, "ConfigBack");
    return ok ? 0 : 1;
}
