// A stand-in for the main window that shows a skin with its real outline, for screenshots under
// Xvfb (import -window root): the background, the seven picture buttons and the date label, put on
// by the same code the main window uses.
//   skin-window-demo [--shaped] [--seconds N]
//   skin-window-demo --save-shaped FILE
// --shaped cuts magenta corners and a notch into the built-in skin's background; --save-shaped
// writes that skin as a skin file (name "Kształt", style "shaped.css") and ends.
#include "core/app/AppState.h"
#include "core/platform/MessageBoxes.h"
#include "core/skins/DefaultSkin.h"
#include "core/skins/SkinFileWriter.h"
#include "core/skins/WindowSkins.h"
#include "gui/GraphicButton.h"
#include "gui/SkinWidgets.h"
#include "gui/WidgetSkinTarget.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <cstdio>

namespace {

class StderrMessages final : public rz::MessageBoxes
{
public:
    rz::MessageAnswer show(
        const QString &text, const QString &, rz::MessageIcon, rz::MessageButtons, QWidget *) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return rz::MessageAnswer::Ok;
    }
};

// A borderless white window with a background label, seven picture buttons and a date label.
class DemoWindow final : public QWidget
{
public:
    DemoWindow()
        : m_back(new QLabel(this))
        , m_date(new QLabel(QStringLiteral("niedziela, 13 grudnia 2026"), this))
    {
        setWindowFlags(Qt::FramelessWindowHint);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        setAutoFillBackground(true);
        m_date->resize(200, 16);
    }
    rz::SkinWidgets parts()
    {
        rz::SkinWidgets parts;
        parts.imBack = m_back;
        parts.lbDate = m_date;
        for (auto &button : parts.buttons)
            button = new rz::TGraphicButton(this);
        parts.afterBackground = [this] { resize(m_back->size()); };
        return parts;
    }

private:
    QLabel *m_back;
    QLabel *m_date;
};

// The built-in skin with magenta corners (quarter circles of radius 40) and a notch at the top.
rz::TItemsCollectionItem shapedSkin()
{
    rz::TItemsCollectionItem skin = rz::defaultSkin();
    skin.setName(QStringLiteral("Kształt"));
    skin.setStyle(QStringLiteral("shaped.css"));
    QImage back = skin.picture(rz::SkinPicture::Back).convertToFormat(QImage::Format_RGB32);
    const QRgb magenta = qRgb(255, 0, 255);
    const int r = 40;
    for (int y = 0; y < r; ++y)
        for (int x = 0; x < r; ++x)
            if ((r - x) * (r - x) + (r - y) * (r - y) > r * r)
                for (auto [px, py] : { std::pair { x, y }, std::pair { back.width() - 1 - x, y },
                         std::pair { x, back.height() - 1 - y },
                         std::pair { back.width() - 1 - x, back.height() - 1 - y } })
                    back.setPixel(px, py, magenta);
    QPainter painter(&back);
    painter.fillRect(QRect(back.width() / 2 - 60, 0, 120, 20), magenta);
    painter.end();
    skin.setPicture(rz::SkinPicture::Back, back);
    return skin;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0) {
            std::printf("usage: skin-window-demo [--shaped] [--seconds N]\n"
                        "       skin-window-demo --save-shaped FILE\n"
                        "Shows a stand-in main window with the built-in skin and its outline for N\n"
                        "seconds (default 5). --shaped cuts corners and a notch into the background;\n"
                        "--save-shaped writes that skin as a skin file and ends.\n");
            return 0;
        }
    }
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool shaped = args.contains(QStringLiteral("--shaped"));
    const int at = args.indexOf(QStringLiteral("--seconds"));
    const int seconds = at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : 5;

    const int save = args.indexOf(QStringLiteral("--save-shaped"));
    if (save > 0 && save + 1 < args.size()) {
        const rz::TItemsCollectionItem skin = shapedSkin();
        const rz::TItemsCollectionItem *one[] = { &skin };
        QFile file(args.at(save + 1));
        return file.open(QIODevice::WriteOnly) && file.write(rz::writeSkinFile(one)) > 0 ? 0 : 1;
    }

    rz::AppState state;
    StderrMessages messages;
    DemoWindow window;
    rz::WidgetSkinTarget target(window, window.parts());
    rz::WindowSkins skins(state, messages, target);
    rz::TQXSkin builtIn;
    builtIn.items().add().assign(shaped ? shapedSkin() : rz::defaultSkin());
    skins.loadSkins(builtIn);
    skins.applySkin(0);
    window.move(20, 20);
    window.show();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
