// The program's engine page: a page's own alert, confirm and prompt boxes.
#include "gui/web/ProgramPage.h"

#include "EventWait.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace rz {
namespace {

// Alert, confirm and prompt boxes of a page are shown, modal to the view's window only (the
// program's other windows and its exit stay reachable), and the pages of one request of the program
// get three of them: later ones are answered at once as if cancelled, so a loop of them cannot go on
// for ever, nor can a page that loads itself again.
TEST(ProgramPage, APagesOwnBoxesAreModalToItsWindowAndLimitedPerRequest)
{
    const struct
    {
        const char *call;
        QString answers;
    } cases[] = {
        { "alert('a' + i)", QStringLiteral("[null,null,null,null,null,null,null,null]") },
        { "confirm('c' + i)", QStringLiteral("[true,true,true,false,false,false,false,false]") },
        { "prompt('p' + i, 'x' + i)", QStringLiteral("[\"x0\",\"x1\",\"x2\",null,null,null,null,null]") },
    };
    QWidget window;
    window.resize(400, 300);
    auto *view = new QWebEngineView(&window);
    auto *page = new ProgramPage(QWebEngineProfile::defaultProfile(), view, {});
    view->setPage(page);
    window.show();
    QWidget other; // another window of the program
    other.show();
    int round = 0;
    for (const auto &c : cases) {
        for (const bool newRequest : { true, false }) {
            const QString html = QStringLiteral(
                "<html><body><script>setTimeout(function () { var r = []; for (var i = 0; i < 8; ++i) "
                "{ var v = %1; r.push(v === undefined ? null : v); } document.title = 'answers %2 ' + "
                "JSON.stringify(r); }, 0);</script></body></html>")
                                     .arg(QLatin1String(c.call), QString::number(++round));
            int shown = 0;
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [&] {
                auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                ++shown;
                EXPECT_EQ(box->windowModality(), Qt::WindowModal) << c.call;
                EXPECT_EQ(box->parentWidget() ? box->parentWidget()->window() : nullptr, &window);
                if (auto *message = qobject_cast<QMessageBox *>(box))
                    message->button(QMessageBox::Ok)->click();
                else
                    box->accept();
            });
            answer.start(5);
            if (newRequest)
                page->startRequest();
            page->setHtml(html, QUrl(QStringLiteral("file:///boxes.html")));
            const QString prefix = QStringLiteral("answers %1 ").arg(round);
            const bool finished = test::waitUntil([&] { return page->title().startsWith(prefix); }, 10000);
            answer.stop();
            ASSERT_TRUE(finished) << c.call;
            if (newRequest) {
                EXPECT_EQ(shown, 3) << c.call;
                EXPECT_EQ(page->title(), prefix + c.answers) << c.call;
            } else {
                EXPECT_EQ(shown, 0) << c.call << ": the request's share was used";
            }
        }
    }
}

} // namespace
} // namespace rz
