// Screenshots of the news-source picker on the program's own list (the local content's place), with
// the default skin's dialog background: the list with "Dodaj…" and "Usuń", manual mode on an
// emptied list, and a list cut at the reply's size limit. A source-list server inside the program
// plays the local content; the list files are in a temporary folder. Run under an X server:
//   QT_SCALE_FACTOR=2 build/bin/picker-shots OUT_PREFIX      (writes OUT_PREFIX-list.png, ...)
#include "NewsReplies.h"
#include "NewsServer.h"
#include "ScriptedWebView.h"
#include "base/Opml.h"
#include "core/app/AppState.h"
#include "core/skins/DefaultSkin.h"
#include "core/skins/SkinLayout.h"
#include "gui/dialogs/News.h"
#include "gui/dialogs/QtMessageBoxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>

using namespace rz;

namespace {

bool waitFor(const std::function<bool()> &done)
{
    for (int i = 0; i < 500 && !done(); ++i)
        test::runFor(10);
    return done();
}

void shoot(QWidget &dialog, const QString &path)
{
    test::runFor(300);
    const QPixmap shot = dialog.screen()->grabWindow(dialog.winId());
    std::printf("%s: %s (%dx%d)\n", qPrintable(path), shot.save(path) ? "written" : "NOT written",
        shot.width(), shot.height());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 || argv[1][0] == '-') {
        std::printf(
            "usage: picker-shots OUT_PREFIX\n"
            "Writes OUT_PREFIX-list.png, OUT_PREFIX-manual.png and OUT_PREFIX-cut.png: the news-source\n"
            "picker on the program's own list, under an X server (QT_SCALE_FACTOR for the scale).\n");
        return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) ? 0 : 2;
    }
    QApplication app(argc, argv);
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir folder;
    const QString defaultList = folder.path() + QStringLiteral("/default.opml");
    const QString userList = folder.path() + QStringLiteral("/news.opml");
    OpmlDocument defaults;
    for (const char *name : { "Wiadomości z kraju", "Świat w pigułce",
             "Łódź i okolice — najświeższe wydarzenia "
             "z regionu łódzkiego",
             "Źródła historyczne", "Sport", "Kultura - Książki i Filmy", "Pogoda na dziś",
             "Nauka i technika" })
        defaults.addSource(QStringLiteral("https://zrodlo%1.example/rss").arg(defaults.sources().size() + 1),
            QString::fromUtf8(name));
    writeOpmlFile(defaultList, defaults);

    test::NewsServer server;
    QByteArray fixedAnswer;
    server.setAnswer([&] {
        if (!fixedAnswer.isEmpty())
            return fixedAnswer;
        QList<TNewsInfo> list;
        for (const OpmlSource &s :
            readOpmlFile(QFileInfo::exists(userList) ? userList : defaultList).document.sources())
            list.append({ s.number, s.name });
        return test::replyWithLength(test::newsBody(list));
    });
    AppState state;
    state.servers.setLocalContentRoot(server.root());
    state.useServers();
    QtMessageBoxes boxes;
    QWidget mainWindow;
    mainWindow.setGeometry(40, 40, 520, 420);
    mainWindow.show();
    TfrmNews dialog(
        state,
        [](QWidget *parent) {
            auto view = std::make_unique<test::ScriptedWebView>();
            view->control = new QWidget(parent);
            view->control->setStyleSheet(QStringLiteral("background: white"));
            return view;
        },
        &mainWindow, nullptr, NewsListEditing { { userList, defaultList }, &boxes });
    const QPixmap back = QPixmap::fromImage(skinLayout(defaultSkin().value()).configBack);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lbNewsList"));

    const auto open = [&] {
        dialog.prepare(mainWindow, back);
        dialog.open();
        return waitFor([&] { return dialog.currentPage() != TfrmNews::Page::Default; });
    };
    // The list, a row selected.
    if (!open())
        return 1;
    list->setCurrentRow(2);
    list->setFocus();
    shoot(dialog, prefix + QStringLiteral("-list.png"));
    dialog.reject();

    // Manual mode on an emptied list: the number box and "Dodaj…".
    writeOpmlFile(userList, OpmlDocument());
    open();
    shoot(dialog, prefix + QStringLiteral("-manual.png"));
    dialog.reject();

    // A list past the size limit.
    fixedAnswer = test::replyWithLength(test::newsBody(test::sampleSources(40000)));
    open();
    waitFor([&] { return dialog.sources().size() > 20000 && !list->isHidden(); });
    test::runFor(500);
    shoot(dialog, prefix + QStringLiteral("-cut.png"));
    dialog.reject();
    return 0;
}
