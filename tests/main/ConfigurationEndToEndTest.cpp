// Runs the real program on a virtual X display against the demo content server and works its
// configuration with the mouse and keyboard at the places the window puts its controls: a setting
// changed, a note added and deleted, a news source chosen; the stored files must show the result.
#include "CannedNews.h"
#include "DesktopEndToEnd.h"
#include "core/app/SettingsRecord.h"
#include "core/notes/NoteRecord.h"
#include "server/site/NewsSources.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

using namespace rz;

namespace {

// Places with the built-in skin, in the main window.
const QPoint ContentArea { 11, 130 }; // the configuration page's corner
const QPoint ConfigButton { 59 + 12, 438 + 10 };
const QPoint CloseButton { 483 + 12, 438 + 10 };
const QPoint InfoButton { 406 + 49, 101 + 12 };
// In the configuration page.
const QPoint PagesCorner { 110, 50 };
const QPoint OkButton { 429 + 14, 267 + 15 };
const QPoint CancelButton { 460 + 14, 267 + 15 };
// In the configuration's pages.
const QPoint WindowPosBox { 10 + 8, 110 + 8 };
const QPoint AlwaysTopBox { 10 + 8, 130 + 8 };
const QPoint ChooseNewsButton { 10 + 43, 54 + 10 };
const QPoint FirstServerField { 28 + 150, 32 + 10 };
const QPoint FirstNoteRow { 10 + 100, 15 + 7 };
const QPoint AddNoteButton { 10 + 28, 190 + 11 };
const QPoint DeleteNoteButton { 235 + 28, 190 + 11 };
// The dialogs stand at this offset from the main window.
const QPoint DialogOffset { 112, 172 };
const QPoint NoteOkButton { 125 + 38, 198 + 11 };
const QPoint FirstNewsRow { 15 + 7 + 60, 35 + 7 + 8 };
const QPoint NewsOkButton { 118 + 37, 198 + 12 };

enum ConfigRow
{
    GeneralRow = 0,
    ContentRow = 1,
    ServersRow = 2,
    NotesRow = 3,
};

QByteArray windows1250(const QString &text)
{
    QStringEncoder encoder("windows-1250");
    return encoder.encode(text);
}

// A note as the notes file holds it, put together from its byte layout.
QByteArray noteBytes(std::uint8_t type, const QString &title, QDate date)
{
    QByteArray bytes(int(NoteRecord::Size), '\0');
    bytes[NoteRecord::EventTypeAt] = char(type);
    const QByteArray text = windows1250(title);
    bytes[NoteRecord::TitleAt] = char(text.size());
    bytes.replace(NoteRecord::TitleAt + 1, text.size(), text);
    bytes[NoteRecord::MonthAt] = char(date.month());
    bytes[NoteRecord::DayAt] = char(date.day());
    qToLittleEndian<qint32>(date.year(), bytes.data() + NoteRecord::YearAt);
    bytes.replace(NoteRecord::SignatureAt, 4, QByteArray("\x03\x7C\x49\x45", 4));
    return bytes;
}

class ConfigurationEndToEndTest : public test::DesktopEndToEndTest
{
protected:
    void SetUp() override
    {
        startDisplay({ QStringLiteral("Xvfb"), QStringLiteral("xdotool") });
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(startServer());

        // Not the first day of use, and the window shows itself once its page is ready.
        m_settings.setVersion(SettingsRecord::CurrentVersion);
        m_settings.setFirstRunDate(45000.0);
        m_settings.setAutoShow(true);
        m_settings.setNewsName(SettingsRecord::defaultNewsName());
        m_settings.setNewsIndex(1);
    }

    void TearDown() override
    {
        if (m_run && m_run->state() != QProcess::NotRunning) {
            // Whatever is left in the program's namespace ends with it.
            m_run->kill();
            m_run->waitForFinished(5000);
        }
        if (HasFailure() && m_run)
            std::cerr << "program output:\n" << test::readFile(logPath()).right(4000).constData() << '\n';
    }

    QString serversPath() const { return m_home.configHome() + QStringLiteral("/Kalmora/QX/Servers"); }
    QString notesPath() const { return m_home.dataHome() + QStringLiteral("/rozbudzik/calendar.dat"); }
    QString logPath() const { return m_home.root() + QStringLiteral("/program.log"); }

    // Starts the program with the settings and waits until its page is ready and its window shows
    // itself where it belongs: the bottom-right corner, 5 pixels inside the screen. (Without a window
    // manager the window stands there from the start, still loading.)
    // Without the environment's servers, the program asks those the configuration names.
    void startProgram(bool serversFromEnvironment = true)
    {
        ASSERT_TRUE(test::writeFile(configPath(), m_settings.toBytes()));
        // The log gathers every run of the test: this run's lines come after what is there now.
        const qsizetype logBefore = test::readFile(logPath()).size();
        m_run = std::make_unique<QProcess>();
        QProcessEnvironment env = m_display->environment();
        if (serversFromEnvironment)
            env.insert(QStringLiteral("ROZBUDZIK_SERVERS"), m_server->serversVariable());
        else
            env.remove(QStringLiteral("ROZBUDZIK_SERVERS"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("rozbudzik.page.info=true"));
        m_run->setProcessEnvironment(env);
        m_run->setProcessChannelMode(QProcess::MergedChannels);
        m_run->setStandardOutputFile(logPath(), QIODevice::Append);
        test::startIsolated(*m_run, m_program);
        ASSERT_TRUE(m_run->waitForStarted(10000));
        bool ended = false;
        const bool shown = test::pollUntil(
            [this, logBefore, &ended] {
                // A program that ended at its start (a crash) shows nothing: say so instead of waiting on.
                if (m_run->waitForFinished(0))
                    return ended = true;
                if (!test::readFile(logPath()).mid(logBefore).contains("page ready"))
                    return false;
                for (const QString &window : m_user->visibleWindows(QStringLiteral("^Rozbudzik!$"))) {
                    const std::optional<QRect> place = m_user->geometry(window);
                    if (place && place->bottomRight() == QPoint(Screen.width() - 6, Screen.height() - 6)) {
                        m_window = place->topLeft();
                        return true;
                    }
                }
                return false;
            },
            60000, 200);
        ASSERT_FALSE(ended) << "the program ended at its start: "
                            << (m_run->exitStatus() == QProcess::CrashExit ? "signal " : "exit code ")
                            << m_run->exitCode();
        ASSERT_TRUE(shown) << "the window did not show itself at its place: " << windowsSeen().toStdString()
                           << "\nrequests: " << m_server->requestLog().join(u'\n').toStdString();
    }

    // The windows on the display, with their titles and places.
    QString windowsSeen() const
    {
        QStringList seen;
        for (const QString &window : m_user->visibleWindows(QStringLiteral("."))) {
            const QRect place = m_user->geometry(window).value_or(QRect());
            seen << QStringLiteral("\"%1\" at %2,%3 %4x%5")
                        .arg(m_user->title(window))
                        .arg(place.x())
                        .arg(place.y())
                        .arg(place.width())
                        .arg(place.height());
        }
        return seen.join(QStringLiteral("; "));
    }

    // Closes the program with its close button and waits for its end.
    void closeProgram()
    {
        click(CloseButton);
        ASSERT_TRUE(m_run->waitForFinished(30000)) << "the program did not end";
        EXPECT_EQ(m_run->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_run->exitCode(), 0);
    }

    void click(QPoint inWindow) { ASSERT_TRUE(m_user->click(m_window + inWindow)); }
    void clickInConfig(QPoint inPage) { click(ContentArea + inPage); }
    void clickInPages(QPoint inPages) { clickInConfig(PagesCorner + inPages); }
    // The page list's rows are 24 pixels high from 54 down.
    void openConfigPage(ConfigRow row)
    {
        click(ConfigButton);
        clickInConfig({ 48, 54 + 24 * row + 12 });
    }

    // Waits for a dialog whose title starts so, placed beside the main window; its place.
    std::optional<QRect> waitForDialog(const QString &titleStart, QString *window)
    {
        std::optional<QRect> place;
        test::pollUntil(
            [&] {
                const QStringList found
                    = m_user->visibleWindows(QStringLiteral("^") + QRegularExpression::escape(titleStart));
                if (found.isEmpty())
                    return false;
                *window = found.first();
                place = m_user->geometry(*window);
                return place.has_value();
            },
            15000);
        if (place) {
            EXPECT_EQ(place->topLeft(), m_window + DialogOffset) << titleStart.toStdString();
        }
        return place;
    }
    // Opens a configuration page, clicks the button that opens a dialog and waits for it.
    std::optional<QRect> openDialog(ConfigRow row, QPoint button, const QString &titleStart, QString *window)
    {
        openConfigPage(row);
        clickInPages(button);
        return waitForDialog(titleStart, window);
    }
    // One run: the first note deleted, then the configuration left with that button.
    void deleteFirstNote(QPoint leaveButton)
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        openConfigPage(NotesRow);
        clickInPages(FirstNoteRow);
        clickInPages(DeleteNoteButton);
        clickInConfig(leaveButton);
        ASSERT_NO_FATAL_FAILURE(closeProgram());
    }
    bool waitForDialogGone(const QString &window, int timeoutMs)
    {
        return test::pollUntil(
            [&] { return !m_user->visibleWindows(QStringLiteral(".")).contains(window); }, timeoutMs);
    }

    std::unique_ptr<QProcess> m_run;
    SettingsRecord m_settings;
    QPoint m_window;
};

TEST_F(ConfigurationEndToEndTest, ASettingTickedAndConfirmedIsStored)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    // The record as the program wrote it back at its start.
    const QByteArray before = test::readFile(configPath());
    ASSERT_EQ(before.size(), int(SettingsRecord::Size));

    openConfigPage(GeneralRow);
    clickInPages(WindowPosBox);
    clickInPages(AlwaysTopBox);
    clickInConfig(OkButton);
    ASSERT_NO_FATAL_FAILURE(closeProgram());

    const QByteArray after = test::readFile(configPath());
    ASSERT_EQ(after.size(), int(SettingsRecord::Size));
    EXPECT_EQ(after[SettingsRecord::WindowPosAt], 1) << "Pokaż okno na środku ekranu";
    EXPECT_EQ(after[SettingsRecord::AlwaysTopAt], 1) << "Zawsze na wierzchu";
    // Nothing else that the pages show changed on the way.
    for (const auto at : { SettingsRecord::VersionAt, SettingsRecord::StartAutoAt,
             SettingsRecord::StartWindowsAt, SettingsRecord::StartAtTimeAt, SettingsRecord::ShowHoroscopeAt,
             SettingsRecord::AutoShowAt, SettingsRecord::FirstGoAt })
        EXPECT_EQ(after[at], before[at]) << "byte " << at;
    EXPECT_EQ(after.mid(SettingsRecord::NewsNameAt, 65), before.mid(SettingsRecord::NewsNameAt, 65));
    EXPECT_EQ(after.mid(SettingsRecord::StartupTimeAt, 8), before.mid(SettingsRecord::StartupTimeAt, 8));
}

// A server named on the page "Serwery" is saved beside the settings on confirm, and the next start,
// without ROZBUDZIK_SERVERS, asks it for its page.
TEST_F(ConfigurationEndToEndTest, AServerNamedAndConfirmedIsAskedAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    openConfigPage(ServersRow);
    clickInPages(FirstServerField);
    const QString named = QStringLiteral("http://") + m_server->root(2);
    ASSERT_TRUE(m_user->type(named));
    clickInConfig(OkButton);
    ASSERT_NO_FATAL_FAILURE(closeProgram());
    EXPECT_EQ(test::readFile(serversPath()), named.toUtf8() + '\n');

    const qsizetype asked = m_server->requestTargets(2).size();
    ASSERT_NO_FATAL_FAILURE(startProgram(false));
    ASSERT_GT(m_server->requestTargets(2).size(), asked);
    EXPECT_TRUE(m_server->requestTargets(2).at(asked).startsWith(QLatin1String("/?p=humour&")))
        << m_server->requestTargets(2).at(asked).toStdString();
    ASSERT_NO_FATAL_FAILURE(closeProgram());
}

TEST_F(ConfigurationEndToEndTest, ANoteAddedIsSavedOnConfirmAndADeletionOnlyOnConfirm)
{
    const QString title = QStringLiteral("Jan Kowalski, sala 12");
    const QDate firstDay = QDate::currentDate();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    QString editor;
    const std::optional<QRect> place
        = openDialog(NotesRow, AddNoteButton, QStringLiteral("Dodanie nowej notatki"), &editor);
    ASSERT_TRUE(place) << "no note editor";
    ASSERT_TRUE(m_user->focus(editor));
    ASSERT_TRUE(m_user->type(title));
    ASSERT_TRUE(m_user->click(place->topLeft() + NoteOkButton));
    ASSERT_TRUE(waitForDialogGone(editor, 10000)) << "the editor stayed open";
    clickInConfig(OkButton);
    ASSERT_NO_FATAL_FAILURE(closeProgram());

    // A meeting, the type the editor offers first, dated the day it was added.
    const QByteArray saved = test::readFile(notesPath());
    const QDate lastDay = QDate::currentDate();
    EXPECT_TRUE(saved == noteBytes(1, title, firstDay) || saved == noteBytes(1, title, lastDay))
        << "calendar.dat: " << saved.toHex(' ').constData();

    // Deleted and cancelled: the file stays as the last confirmation left it.
    ASSERT_NO_FATAL_FAILURE(deleteFirstNote(CancelButton));
    EXPECT_EQ(test::readFile(notesPath()), saved);

    // The same clicks confirmed: the deletion reaches the file.
    ASSERT_NO_FATAL_FAILURE(deleteFirstNote(OkButton));
    EXPECT_TRUE(QFileInfo::exists(notesPath()));
    EXPECT_EQ(test::readFile(notesPath()).size(), 0);
}

TEST_F(ConfigurationEndToEndTest, AChosenNewsSourceIsStoredAndAskedForWithTheInfoPage)
{
    // The source whose name is longer than the record keeps.
    const server::DemoNewsSource *longest = nullptr;
    for (const server::DemoNewsSource &source : server::demoNewsSources()) {
        if (!longest || source.name.size() > longest->name.size())
            longest = &source;
    }
    ASSERT_GT(longest->name.size(), SettingsRecord::NewsNameCapacity);
    ASSERT_EQ(longest, &server::demoNewsSources().constLast()) << "the list's last row is chosen";

    ASSERT_NO_FATAL_FAILURE(startProgram());
    QString picker;
    const std::optional<QRect> place
        = openDialog(ContentRow, ChooseNewsButton, QStringLiteral("Wiadomości RSS"), &picker);
    ASSERT_TRUE(place) << "no news-source picker";
    // The list comes from the server while the picker shows: a row, then the last one, then
    // "Zastosuj", until the picker closes (it stays open while no row is chosen).
    bool manual = false;
    const bool closed = test::pollUntil(
        [&] {
            manual = m_user->title(picker).contains(QStringLiteral("Tryb ręczny"));
            if (manual)
                return true;
            m_user->click(place->topLeft() + FirstNewsRow);
            m_user->focus(picker);
            m_user->key(QStringLiteral("End"));
            m_user->click(place->topLeft() + NewsOkButton);
            return waitForDialogGone(picker, 1000);
        },
        20000, 0);
    ASSERT_FALSE(manual) << "the picker could not fetch the list";
    ASSERT_TRUE(closed) << "the picker stayed open";
    clickInConfig(OkButton);
    // The info page asks for the chosen source.
    click(InfoButton);
    QString infoRequest;
    const bool asked = test::pollUntil(
        [&] {
            for (const QString &target : m_server->requestTargets(0)) {
                if (target.contains(QStringLiteral("p=info")))
                    infoRequest = target;
            }
            return !infoRequest.isEmpty();
        },
        20000);
    ASSERT_TRUE(asked) << "no info page request";
    EXPECT_TRUE(infoRequest.contains(QStringLiteral("&ni=%1&").arg(longest->number)))
        << infoRequest.toStdString();
    ASSERT_NO_FATAL_FAILURE(closeProgram());

    const QByteArray stored = test::readFile(configPath());
    ASSERT_EQ(stored.size(), int(SettingsRecord::Size));
    const QByteArray name = windows1250(longest->name.left(SettingsRecord::NewsNameCapacity));
    EXPECT_EQ(stored[SettingsRecord::NewsNameAt], char(SettingsRecord::NewsNameCapacity));
    EXPECT_EQ(stored.mid(SettingsRecord::NewsNameAt + 1, SettingsRecord::NewsNameCapacity), name);
    EXPECT_EQ(qFromLittleEndian<qint32>(stored.constData() + SettingsRecord::NewsIndexAt), longest->number);
}

} // namespace
