// The configuration page in the main window with a scripted view: what opening it shows, the
// enabling rules, confirming and cancelling with the page buttons they restore, the error of a
// confirmation that cannot save the notes, and the links that leave the program.
#include "gui/config/ConfigPage.h"

#include "AccessibleView.h"
#include "EventWait.h"
#include "MainWindowFixture.h"
#include "SkinTestFiles.h"
#include "core/notes/Calendar.h"
#include "core/notes/NoteRecord.h"
#include "core/skins/WindowSkins.h"
#include "gui/config/ContentPage.h"
#include "gui/dialogs/CalendarEdit.h"
#include "gui/dialogs/DialogPlacement.h"
#include "gui/widgets/GraphicButton.h"
#include "gui/widgets/URLLabel.h"
#include "gui/window/ConfigurationFlow.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTransform>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace rz {
namespace {

const QColor DisabledPicker(250, 250, 248);

class ConfigPageTest : public test::MainWindowFixture
{
protected:
    ConfigPageTest()
    {
        SettingsRecord &s = m_state.settings;
        s.setStartAuto(true);
        s.setStartAtTime(true);
        s.setStartupTime((6 * 60 + 30) / 1440.0);
        s.setShowHoroscope(false);
        s.setBornDate(toDateValue(QDate(1985, 5, 17)));
        s.setAutoShow(true);
        s.setFirstGo(1);
        s.setNewsName(QStringLiteral("rano24.pl - Wiadomości"));
        s.setNewsIndex(1);
    }
    bool configurationShown() const { return part<QStackedWidget>("nbMain")->currentIndex() == 1; }
    TGraphicButton *button(const char *name) const { return part<TGraphicButton>(name); }
    bool selected(const char *name) const { return button(name)->state() == TGraphicButton::gbSelected; }
    QColor pickerBackground(const char *name) const
    {
        return part<QDateTimeEdit>(name)->palette().color(QPalette::Base);
    }
};

TEST_F(ConfigPageTest, OpeningShowsTheSettingsOnTheFirstPage)
{
    create();
    m_window->btConfigClick();
    EXPECT_TRUE(configurationShown());
    EXPECT_EQ(part<QListWidget>("lbConfig")->currentRow(), 0);
    EXPECT_EQ(part<QStackedWidget>("nbConfig")->currentIndex(), 0);
    EXPECT_TRUE(part<QCheckBox>("cbStartAuto")->isChecked());
    EXPECT_TRUE(part<QRadioButton>("rbStartTime")->isChecked());
    EXPECT_FALSE(part<QRadioButton>("rbStartWindows")->isChecked());
    EXPECT_EQ(part<QTimeEdit>("dtpAStartup")->time(), QTime(6, 30));
    EXPECT_TRUE(part<QTimeEdit>("dtpAStartup")->isEnabled());
    EXPECT_EQ(part<QDateEdit>("dtpBornDate")->date(), QDate(1985, 5, 17));
    EXPECT_FALSE(part<QDateEdit>("dtpBornDate")->isEnabled());
    EXPECT_EQ(pickerBackground("dtpBornDate"), DisabledPicker);
    EXPECT_TRUE(part<QCheckBox>("cbAutoShow")->isChecked());
    EXPECT_EQ(part<QComboBox>("cbFirstGo")->currentText(), QStringLiteral("Informacje"));
    EXPECT_EQ(part<QLineEdit>("edNews")->text(), QStringLiteral("rano24.pl - Wiadomości"));
    EXPECT_EQ(part<QLabel>("lbVersion")->text(), QStringLiteral("Wersja: 3.0.2"));
    EXPECT_EQ(
        part<QLabel>("lbVersionDate")->text(), QStringLiteral("Data publikacji: Piątek, 25 marca 2005"));
    EXPECT_EQ(part<QListWidget>("lbSkins")->currentRow(), m_state.skinIndex);
    EXPECT_EQ(part<QLabel>("lbSkinName")->text(), QStringLiteral("Domyślna"));
    EXPECT_TRUE(selected("btConfig"));
    EXPECT_FALSE(selected("btInfo"));

    const QStringList rows { "Ogólne", "Zawartość", "Serwery", "Notatki", "Powłoka", "Informacje" };
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(part<QListWidget>("lbConfig")->item(i)->text(), rows[i]);
    part<QListWidget>("lbConfig")->setCurrentRow(ConfigPage::Skins);
    EXPECT_EQ(part<QStackedWidget>("nbConfig")->currentIndex(), ConfigPage::Skins);

    // The notes and skins pages fill their page of the configuration: the notes list and its three buttons
    // at their pixel places, and no control reaches out of its page.
    m_window->trayIconClick();
    auto *pages = part<QStackedWidget>("nbConfig");
    struct Case
    {
        int page;
        const char *name;
        QRect geometry;
    };
    const Case cases[] = {
        { ConfigPage::Notes, "notesPage", { 0, 0, 376, 213 } },
        { ConfigPage::Notes, "lbEvents", { 10, 15, 281, 166 } },
        { ConfigPage::Notes, "btEventAdd", { 10, 190, 56, 22 } },
        { ConfigPage::Notes, "btEventEdit", { 70, 190, 56, 22 } },
        { ConfigPage::Notes, "btEventDel", { 235, 190, 56, 22 } },
        { ConfigPage::Skins, "lbSkins", {} },
        { ConfigPage::Servers, "edServer1", { 28, 32, 300, 21 } },
        { ConfigPage::Servers, "edServer3", { 28, 84, 300, 21 } },
    };
    for (const Case &c : cases) {
        pages->setCurrentIndex(c.page);
        QCoreApplication::processEvents();
        const auto *widget = part<QWidget>(c.name);
        const QRect inPage(widget->mapTo(pages, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(pages->rect().contains(inPage)) << c.name << " reaches out of its page";
        if (c.geometry.isValid())
            EXPECT_EQ(inPage, c.geometry) << c.name;
        else
            EXPECT_GE(inPage.height(), pages->height() / 2) << c.name << " squeezed";
    }
}

// The page is made when the configuration first opens, after the skin went on and the notes were
// read: it shows both as if it had been there from the start.
TEST_F(ConfigPageTest, OpenedForTheFirstTimeItShowsTheStoredNotesAndTheAppliedSkin)
{
    {
        TCalendar stored(
            nullptr, m_state.paths.ensureProgramFolder() + QStringLiteral("calendar.dat"), *m_platform.clock);
        NoteRecord note;
        note.setEventType(ntBirthday);
        note.setTitle(QStringLiteral("Urodziny Ani"));
        note.setDay(24);
        note.setMonth(12);
        note.setYear(0);
        stored.insert(note);
        ASSERT_TRUE(stored.write());
    }
    create();
    m_window->btConfigClick();
    const QAbstractItemModel *notes = part<QListView>("lbEvents")->model();
    ASSERT_EQ(notes->rowCount(), 1);
    EXPECT_EQ(notes->index(0, 0).data().toString(), QStringLiteral("Urodziny Ani"));
    EXPECT_FALSE(part<QLabel>("imConfig")->pixmap().isNull());
    EXPECT_EQ(part<QWidget>("spConfigMenu")->palette().color(QPalette::WindowText), QColor(62, 100, 165));
}

// What goes wrong on the skins page is shown by the window, in a box captioned with the program's
// name: a skin file whose pictures are found damaged as the list fills, a skin that cannot be applied.
TEST_F(ConfigPageTest, TheSkinsPageProblemsAreShownInBoxes)
{
    QByteArray damaged = test::skinFile({ test::makeSkin(QStringLiteral("Zepsuta")) });
    damaged.replace(damaged.indexOf("\x89PNG"), 4, "XXXX");
    const QByteArray old
        = test::skinFile({ test::makeSkin(QStringLiteral("Stara"), {}, QStringLiteral("QX1")) });
    struct Case
    {
        const char *what;
        QByteArray file;
        bool chooseRow;
        QString text;
    };
    const Case cases[] = {
        { "damaged picture", damaged, false,
            QStringLiteral("Error reading TItemsCollectionItem.Back.Data: ") },
        { "incompatible skin", old, true, QStringLiteral("Selected skin is not compatible.") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = m_state.paths.ensureProgramFolder() + QStringLiteral("powloka.qxskin");
        ASSERT_TRUE(test::writeFile(file, c.file));
        create();
        test::runFor(10);
        ASSERT_TRUE(m_messages.shown.isEmpty()) << "only listed at start";
        m_window->btConfigClick();
        if (c.chooseRow)
            part<QListWidget>("lbSkins")->setCurrentRow(1);
        ASSERT_EQ(m_messages.shown.size(), 1);
        EXPECT_TRUE(m_messages.shown[0].text.startsWith(c.text)) << m_messages.shown[0].text.toStdString();
        EXPECT_EQ(m_messages.shown[0].caption, QStringLiteral("Rozbudzik!"));
        EXPECT_EQ(m_messages.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(part<QListWidget>("lbSkins")->currentRow(), 0);
        m_window.reset();
        m_messages.shown.clear();
        QFile::remove(file);
    }
}

TEST_F(ConfigPageTest, EnablingRulesFollowTheClicks)
{
    create();
    m_window->btConfigClick();
    auto *startAuto = part<QCheckBox>("cbStartAuto");
    auto *startWindows = part<QRadioButton>("rbStartWindows");
    auto *startTime = part<QRadioButton>("rbStartTime");
    auto *horoscope = part<QCheckBox>("cbShowHoroscope");

    startAuto->click(); // off
    EXPECT_FALSE(startWindows->isEnabled());
    EXPECT_FALSE(startTime->isEnabled());
    EXPECT_FALSE(part<QTimeEdit>("dtpAStartup")->isEnabled());
    EXPECT_EQ(pickerBackground("dtpAStartup"), DisabledPicker);

    startAuto->click(); // on, at a set time
    EXPECT_TRUE(startWindows->isEnabled());
    EXPECT_TRUE(part<QTimeEdit>("dtpAStartup")->isEnabled());
    EXPECT_NE(pickerBackground("dtpAStartup"), DisabledPicker);

    startWindows->click();
    EXPECT_FALSE(startTime->isChecked());
    EXPECT_FALSE(part<QTimeEdit>("dtpAStartup")->isEnabled()) << "the time goes with the other choice";
    startTime->click();
    EXPECT_TRUE(part<QTimeEdit>("dtpAStartup")->isEnabled());

    horoscope->click();
    EXPECT_TRUE(part<QDateEdit>("dtpBornDate")->isEnabled());
    horoscope->click();
    EXPECT_FALSE(part<QDateEdit>("dtpBornDate")->isEnabled());
}

// A source name wider than its field shows cut with "…", whole in the field's tooltip, and is kept
// whole; a name that fits shows as it is.
TEST_F(ConfigPageTest, ALongNewsSourceNameEndsInAnEllipsisAndIsKeptWhole)
{
    create();
    m_window->btConfigClick();
    ContentPage *content = m_window->findChild<ContentPage *>();
    QLineEdit *field = part<QLineEdit>("edNews");
    const QString name = QStringLiteral("Wiadomości z kraju i ze świata – serwis informacyjny regionu");
    content->setNewsSource(name, 7);
    EXPECT_TRUE(field->text().endsWith(u'…')) << field->text().toStdString();
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->width() - 4);
    EXPECT_EQ(field->toolTip(), name);
    EXPECT_EQ(content->newsName(), name);

    content->setNewsSource(QStringLiteral("rano24.pl - Wiadomości"), 1);
    EXPECT_EQ(field->text(), QStringLiteral("rano24.pl - Wiadomości"));
    EXPECT_TRUE(field->toolTip().isEmpty());
}

TEST_F(ConfigPageTest, ConfirmingCopiesTheSettingsStoresThemAndSavesTheNotes)
{
    create();
    m_window->btConfigClick();
    part<QCheckBox>("cbAlwaysTop")->click();
    part<QCheckBox>("cbShowHoroscope")->click();
    part<QDateEdit>("dtpBornDate")->setDate(QDate(2000, 1, 2));
    part<QComboBox>("cbFirstGo")->setCurrentIndex(0);
    ContentPage *content = m_window->findChild<ContentPage *>();
    content->setNewsSource(QString(70, u'ą'), 42);
    EXPECT_EQ(content->newsName().size(), 70) << "kept whole";
    const int writes = m_platform.store->writes;

    button("btCfgOK")->click();
    EXPECT_FALSE(configurationShown());
    const SettingsRecord &s = m_state.settings;
    EXPECT_TRUE(s.alwaysTop());
    EXPECT_TRUE(s.showHoroscope());
    EXPECT_EQ(s.bornDate(), toDateValue(QDate(2000, 1, 2)));
    EXPECT_EQ(s.firstGo(), 0);
    EXPECT_EQ(s.newsName(), QString(60, u'ą'));
    EXPECT_EQ(s.newsIndex(), 42);
    // Stored at once, not only at the end.
    EXPECT_EQ(m_platform.store->writes, writes + 1);
    EXPECT_EQ(m_platform.store->value, s.toBytes());
    EXPECT_TRUE(QFileInfo::exists(m_state.paths.programFolder + QStringLiteral("calendar.dat")));
    EXPECT_TRUE(m_messages.shown.isEmpty());
}

TEST_F(ConfigPageTest, LeavingTheConfigurationSelectsThePageButtonAgainAndReloadsOnlyTheInfoPage)
{
    struct Case
    {
        int firstGo;
        bool confirm;
        bool pressTwice;
        const char *selectedAfter;
        const char *reloaded;
    };
    const Case cases[] = {
        { 1, true, false, "btInfo", "info" },
        { 0, true, false, "btHumour", nullptr },
        { 1, false, false, "btInfo", nullptr },
        { 0, false, false, "btHumour", nullptr },
        // A second press forgets the page: none is selected afterwards and nothing reloads.
        { 1, true, true, nullptr, nullptr },
    };
    for (const Case &c : cases) {
        m_state.settings.setFirstGo(std::uint8_t(c.firstGo));
        create();
        m_view->deliver(test::Ok);
        const qsizetype before = m_view->navigations.size();
        m_window->btConfigClick();
        if (c.pressTwice)
            m_window->btConfigClick();
        button(c.confirm ? "btCfgOK" : "btCfgCancel")->click();
        EXPECT_FALSE(configurationShown());
        EXPECT_FALSE(selected("btConfig"));
        for (const char *name : { "btHumour", "btInfo", "btHelp" })
            EXPECT_EQ(selected(name), c.selectedAfter && qstrcmp(name, c.selectedAfter) == 0)
                << name << " firstGo " << c.firstGo << " confirm " << c.confirm;
        if (c.reloaded) {
            ASSERT_EQ(m_view->navigations.size(), before + 1);
            EXPECT_TRUE(
                m_view->lastAddress().contains(QStringLiteral("?p=%1&").arg(QLatin1String(c.reloaded))));
        } else {
            EXPECT_EQ(m_view->navigations.size(), before)
                << "firstGo " << c.firstGo << " confirm " << c.confirm;
        }
    }
}

TEST_F(ConfigPageTest, ASecondPressKeepsTheValuesBeingEdited)
{
    create();
    m_window->btConfigClick();
    part<QCheckBox>("cbWindowPos")->click();
    part<QListWidget>("lbConfig")->setCurrentRow(ConfigPage::Skins);
    m_window->btConfigClick();
    EXPECT_TRUE(part<QCheckBox>("cbWindowPos")->isChecked());
    EXPECT_EQ(part<QStackedWidget>("nbConfig")->currentIndex(), ConfigPage::Skins);
    // Cancelled, then opened again from the page view: filled afresh.
    button("btCfgCancel")->click();
    EXPECT_FALSE(m_state.settings.windowCentred());
    m_window->btConfigClick();
    EXPECT_FALSE(part<QCheckBox>("cbWindowPos")->isChecked());
    EXPECT_EQ(part<QStackedWidget>("nbConfig")->currentIndex(), 0);
}

// The notes cannot be saved: the message says so and why (it is not the user's input), and the
// configuration stays open with everything the user did.
TEST_F(ConfigPageTest, NotesThatCannotBeSavedKeepTheConfigurationOpen)
{
    const QString notesFile = m_state.paths.programFolder + QStringLiteral("calendar.dat");
    const QString folder = m_state.paths.programFolder;
    const struct
    {
        const char *what;
        std::function<void()> spoil;
        std::function<void()> mend;
        QString reason;
        bool asAUser;
    } cases[] = {
        { "a folder where the notes file goes", [&] { ASSERT_TRUE(QDir().mkpath(notesFile)); },
            [&] { QDir(notesFile).removeRecursively(); }, QStringLiteral("w miejscu pliku jest folder"),
            false },
        { "a folder without write permission", [&] { ::chmod(QFile::encodeName(folder).constData(), 0500); },
            [&] { ::chmod(QFile::encodeName(folder).constData(), 0700); },
            QStringLiteral("folder %1 jest tylko do odczytu").arg(QDir::cleanPath(folder)), true },
        { "a notes file that cannot be read",
            [&] {
                ASSERT_TRUE(test::writeFile(notesFile, QByteArray()));
                ::chmod(QFile::encodeName(notesFile).constData(), 0200);
            },
            [&] { QFile::remove(notesFile); },
            QStringLiteral("nie można odczytać pliku, który jest na dysku (brak uprawnień), a zapis "
                           "zastąpiłby notatki, których program nie zna"),
            true },
    };
    create();
    for (const auto &c : cases) {
        m_messages.shown.clear();
        c.spoil();
        m_window->btConfigClick();
        part<QCheckBox>("cbAlwaysTop")->setChecked(!m_state.settings.alwaysTop());
        const bool wanted = part<QCheckBox>("cbAlwaysTop")->isChecked();
        const int writes = m_platform.store->writes;
        {
            std::optional<test::ScopedPermissionChecks> asAUser;
            if (c.asAUser)
                asAUser.emplace();
            button("btCfgOK")->click();
        }
        c.mend();
        ASSERT_EQ(m_messages.shown.size(), 1) << c.what;
        EXPECT_EQ(m_messages.shown[0].text,
            ConfigurationFlow::NotesNotSavedText.arg(QDir::toNativeSeparators(notesFile), c.reason))
            << c.what << m_messages.shown[0].text.toStdString();
        EXPECT_TRUE(m_messages.shown[0].text.startsWith(QStringLiteral("Nie można zapisać notatek")));
        EXPECT_EQ(m_messages.shown[0].caption, QStringLiteral("Rozbudzik!"));
        EXPECT_EQ(m_messages.shown[0].icon, MessageIcon::Error);
        EXPECT_TRUE(configurationShown()) << c.what;
        EXPECT_EQ(part<QCheckBox>("cbAlwaysTop")->isChecked(), wanted) << "nothing the user did is lost";
        EXPECT_EQ(m_state.settings.alwaysTop(), wanted) << "copied before the failing step";
        EXPECT_EQ(m_platform.store->writes, writes) << c.what;
        button("btCfgCancel")->click();
    }
}

TEST_F(ConfigPageTest, TheHelpButtonLeavesTheConfigurationForTheHelpPage)
{
    create();
    m_view->deliver(test::Ok);
    m_window->btConfigClick();
    m_window->btHelpClick();
    EXPECT_FALSE(configurationShown());
    EXPECT_TRUE(m_view->lastAddress().startsWith(QStringLiteral("http://a.test/?p=help&")));
    EXPECT_TRUE(selected("btHelp"));
    EXPECT_FALSE(selected("btConfig"));
    // A second press while the help page is selected does nothing.
    const qsizetype navigations = m_view->navigations.size();
    m_view->deliver(test::Ok);
    m_window->btHelpClick();
    EXPECT_EQ(m_view->navigations.size(), navigations);
}

TEST_F(ConfigPageTest, EveryDatePickerAndItsCalendarIsPolishOnAnEnglishDesktop)
{
    // Made before the start makes Polish the default locale (ProgramLanguageTest), they are Polish
    // all the same.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    create();
    m_window->btConfigClick();
    TfrmCalendar noteEditor;
    QList<QDateTimeEdit *> pickers = m_window->findChildren<QDateTimeEdit *>();
    pickers += noteEditor.findChildren<QDateTimeEdit *>();
    ASSERT_EQ(pickers.size(), 3) << "the start time, the birth date, the note's date";
    for (QDateTimeEdit *picker : std::as_const(pickers)) {
        const std::string name = picker->objectName().toStdString();
        EXPECT_EQ(picker->locale().language(), QLocale::Polish) << name;
        if (!picker->calendarPopup())
            continue;
        const QCalendarWidget *calendar = picker->calendarWidget();
        EXPECT_EQ(calendar->locale().standaloneMonthName(12), QStringLiteral("grudzień")) << name;
        EXPECT_EQ(calendar->locale().dayName(1, QLocale::ShortFormat), QStringLiteral("pon.")) << name;
    }
    EXPECT_EQ(part<QDateEdit>("dtpBornDate")->displayFormat(), QStringLiteral("d.MM.yyyy"));
    QLocale::setDefault(before);
}

TEST_F(ConfigPageTest, LinksLeaveForTheCurrentServerTheMakerAndTheLicence)
{
    // An installed program: the licence lies in the documentation folder of its prefix, not beside it.
    const QTemporaryDir prefix;
    ASSERT_TRUE(test::writeFile(prefix.path() + QStringLiteral("/share/doc/rozbudzik/licencja.txt"), "GPL"));
    m_state.paths.executableFolder = prefix.path() + QStringLiteral("/bin/");
    create();
    m_view->refuse(); // fail-over: the second server is the current one now
    ASSERT_EQ(m_state.serverIndex, 1);
    button("btMail")->click();
    button("btWeb")->click();
    m_window->btConfigClick();
    for (const char *link : { "URLLabel1", "urlWeb", "urlMail", "urlLicense" })
        Q_EMIT part<TURLLabel>(link)->clicked();
    ASSERT_TRUE(m_view->newWindows);
    m_view->newWindows(QUrl(QStringLiteral("http://example.org/strona")));

    const QList<QUrl> expected {
        QUrl(QStringLiteral("http://b.test/go.php?to=sendfriend")),
        QUrl(QStringLiteral("http://b.test/go.php?to=qx")),
        QUrl(QStringLiteral("http://b.test/go.php?to=skins")),
        QUrl(QStringLiteral("http://b.test/go.php?to=kalmora")),
        QUrl(QStringLiteral("mailto:qx@kalmora.pl")),
        QUrl::fromLocalFile(prefix.path() + QStringLiteral("/share/doc/rozbudzik/licencja.txt")),
        QUrl(QStringLiteral("http://example.org/strona")),
    };
    EXPECT_EQ(m_platform.opener->opened, expected);
}

TEST_F(ConfigPageTest, ThePageListRampsFromWhiteIntoTheSelectionColourAndNamesEndSixPixelsFromTheRight)
{
    create();
    m_window->btConfigClick();
    auto *list = part<QListWidget>("lbConfig");
    list->resize(96, 216);
    const QImage shot = list->grab().toImage();
    const QColor selection(62, 100, 165); // the built-in skin's ColorConfig
    EXPECT_EQ(shot.pixelColor(0, 12), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(80, 2), selection);
    const QColor middle = shot.pixelColor(32, 2);
    EXPECT_GT(middle.red(), selection.red());
    EXPECT_LT(middle.red(), 255);
    // The unselected rows are white; the selected name is white text ending before the last 6 pixels.
    EXPECT_EQ(shot.pixelColor(80, 24 + 2), QColor(Qt::white));
    int rightmostText = -1;
    for (int x = 64; x < 96; ++x)
        for (int y = 0; y < 24; ++y)
            if (shot.pixelColor(x, y) != selection)
                rightmostText = std::max(rightmostText, x);
    EXPECT_GE(rightmostText, 80);
    EXPECT_LE(rightmostText, 96 - 6);
}

// At the pixel ratios of laptop screens, with the list where it is in the window (11 pixels from
// its left edge), a row fills exactly the screen pixels the window system gives it: all of them,
// and none below or beside it, which would stay on the screen when only that row is painted again
// after the selection moves.
TEST_F(ConfigPageTest, APageListRowFillsExactlyItsOwnScreenPixels)
{
    create();
    m_window->btConfigClick();
    const ConfigPage *config = m_window->findChild<ConfigPage *>();
    const QRect row(0, 24, 96, 24);
    const QPoint inWindow(11, 130 + 54);
    for (const qreal ratio : { 1.0, 1.25, 1.5, 1.75, 2.0 }) {
        SCOPED_TRACE(testing::Message() << "pixel ratio " << ratio);
        const QRect window(QPoint(0, 0), inWindow + QPoint(120, 60));
        QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(ratio);
        {
            QPainter painter(&image);
            painter.translate(inWindow);
            config->lbConfigDrawItem(painter, 1, row, QStyle::State_Enabled | QStyle::State_Selected);
        }
        const QRegion own = QTransform::fromScale(ratio, ratio).map(QRegion(row.translated(inWindow)));
        int missing = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool painted = qAlpha(image.pixel(x, y)) != 0;
                if (own.contains(QPoint(x, y)))
                    missing += !painted;
                else
                    outside += painted;
            }
        }
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(outside, 0);
    }
}

// The line between the page list and the pages shows at the pixel ratio the test program runs at
// (CTest runs this case at QT_SCALE_FACTOR 1 and 1.5), where its edges fall between two pixels.
TEST_F(ConfigPageTest, TheMenuLineShowsAtThePixelRatio)
{
    create();
    m_window->btConfigClick();
    const QImage shot = m_window->grab().toImage();
    const qreal ratio = m_window->devicePixelRatio();
    SCOPED_TRACE(testing::Message() << "pixel ratio " << ratio);
    const QColor line = part<QWidget>("spConfigMenu")->palette().color(QPalette::WindowText);
    const int y = qRound((130 + 54 + 100) * ratio);
    int found = 0;
    for (int x = int((11 + 96) * ratio) - 2; x <= int((11 + 97) * ratio) + 2; ++x)
        found += shot.pixelColor(x, y) == line;
    EXPECT_GE(found, 1);
}

TEST_F(ConfigPageTest, AHugeHeaderPictureLeavesEveryControlReachable)
{
    create();
    m_window->btConfigClick();
    QPixmap huge(2000, 2000);
    huge.fill(Qt::magenta);
    auto *header = part<QLabel>("imConfig");
    header->setPixmap(huge);
    header->adjustSize();
    QWidget *page = part<QStackedWidget>("nbMain")->currentWidget();
    for (const char *name : { "lbConfig", "btCfgOK", "btCfgCancel" }) {
        QWidget *control = part<QWidget>(name);
        const QPoint centre = control->mapTo(page, control->rect().center());
        EXPECT_EQ(page->childAt(centre), control) << name;
    }
}

// The window shown and active, as the user has it in front of them.
class ConfigKeyboardTest : public ConfigPageTest
{
protected:
    void showActive()
    {
        create();
        // The page is in, so the page buttons can be pressed.
        m_view->deliver(test::Ok);
        m_window->showMainWindow(true);
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    // Presses the key in the control that has the focus.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
    static QString focusName()
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }
    // The names of the controls Tab (or Shift+Tab) stops at, from the current one round to it. A
    // control with sections (the time) takes one key per section and is named once.
    static QStringList round(bool forward = true)
    {
        QStringList names { focusName() };
        for (int i = 0; i < 40; ++i) {
            key(forward ? Qt::Key_Tab : Qt::Key_Backtab);
            if (focusName() == names.first())
                break;
            if (focusName() != names.last())
                names << focusName();
        }
        return names;
    }
};

struct TabCase
{
    int page;
    QStringList controls;
};

TEST_F(ConfigKeyboardTest, TabWalksTheWindowAndEachConfigurationPageInReadingOrder)
{
    showActive();
    m_window->btConfigClick();
    const QStringList top { "btHumour", "btInfo", "lbConfig" };
    const QStringList bottom { "btCfgOK", "btCfgCancel", "btMail", "btWeb", "btConfig", "btHelp", "btClose" };
    // Controls that are disabled (the news name, the born date without a horoscope, the note buttons
    // without a selection) are passed over; the two start choices are one stop, as a group of radio
    // buttons is (the arrows choose within it).
    const std::vector<TabCase> cases = {
        { 0,
            { "cbStartAuto", "rbStartWindows", "dtpAStartup", "cbAutoShow", "cbWindowPos", "cbAlwaysTop",
                "cbFirstGo" } },
        { ConfigPage::Content, { "btNewsEdit", "cbShowHoroscope" } },
        { ConfigPage::Servers, { "edServer1", "edServer2", "edServer3" } },
        { ConfigPage::Notes, { "lbEvents", "btEventAdd", "icalendarButton" } },
        { ConfigPage::Skins, { "lbSkins", "URLLabel1" } },
        { ConfigPage::About, { "urlWeb", "urlMail", "urlLicense" } },
    };
    for (const TabCase &c : cases) {
        SCOPED_TRACE(c.page);
        part<QListWidget>("lbConfig")->setCurrentRow(c.page);
        part<TGraphicButton>("btHumour")->setFocus(Qt::TabFocusReason);
        const QStringList expected = top + c.controls + bottom;
        EXPECT_EQ(round(), expected);
        QStringList backwards = expected.mid(1);
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(round(false), QStringList { "btHumour" } + backwards);
    }
}

TEST_F(ConfigKeyboardTest, TheConfigurationOpensChangesAndConfirmsFromTheKeyboard)
{
    showActive();
    part<TGraphicButton>("btClose")->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab); // round to the first page button
    EXPECT_EQ(focusName(), QStringLiteral("btHumour"));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Backtab);
    ASSERT_EQ(focusName(), QStringLiteral("btConfig"));
    EXPECT_TRUE(part<TGraphicButton>("btConfig")->showsFocusFrame());

    // Space opens the configuration and the keys go on in its page list.
    key(Qt::Key_Space);
    EXPECT_TRUE(configurationShown());
    EXPECT_EQ(focusName(), QStringLiteral("lbConfig"));
    // Down arrow to "Zawartość", Tab to the horoscope, Space ticks it and enables the date.
    key(Qt::Key_Down);
    EXPECT_EQ(part<QStackedWidget>("nbConfig")->currentIndex(), 1);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("cbShowHoroscope"));
    key(Qt::Key_Space);
    EXPECT_TRUE(part<QDateEdit>("dtpBornDate")->isEnabled());
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("dtpBornDate"));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("btCfgOK"));
    EXPECT_TRUE(part<TGraphicButton>("btCfgOK")->showsFocusFrame());

    // Enter confirms: the setting is taken, the page view is back with the focus on the button that
    // opened the configuration.
    key(Qt::Key_Return);
    EXPECT_FALSE(configurationShown());
    EXPECT_TRUE(m_state.settings.showHoroscope());
    EXPECT_EQ(focusName(), QStringLiteral("btConfig"));
    EXPECT_TRUE(part<TGraphicButton>("btConfig")->showsFocusFrame());

    // Opened again and cancelled with Space on "Cancel": nothing is taken.
    key(Qt::Key_Space);
    ASSERT_TRUE(configurationShown());
    key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("cbStartAuto"));
    key(Qt::Key_Space);
    part<TGraphicButton>("btCfgCancel")->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_FALSE(configurationShown());
    EXPECT_TRUE(m_state.settings.startAuto());
    EXPECT_EQ(focusName(), QStringLiteral("btConfig"));
}

TEST_F(ConfigKeyboardTest, ADialogShownInsideTheWindowKeepsTabAmongItsControls)
{
    showActive();
    // As on Wayland, where the window system places the windows itself.
    QDialog dialog(m_window.get());
    auto *first = new QLineEdit(&dialog);
    auto *second = new QLineEdit(&dialog);
    second->move(0, 30);
    placeDialog(dialog, *m_window, { 112, 172 }, true);
    dialog.show();
    first->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(first->hasFocus());
    key(Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    key(Qt::Key_Backtab);
    EXPECT_TRUE(first->hasFocus());
}

TEST_F(ConfigKeyboardTest, OpenedAndClosedWithTheMouseNoFocusIsDrawn)
{
    showActive();
    for (const char *name : { "btConfig", "btCfgOK" }) {
        auto *button = part<TGraphicButton>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    }
    EXPECT_FALSE(configurationShown());
    EXPECT_EQ(focusName(), QStringLiteral("btConfig"));
    EXPECT_FALSE(part<TGraphicButton>("btConfig")->showsFocusFrame());
    for (const char *name : { "btHumour", "btInfo", "btMail", "btWeb", "btHelp", "btClose", "btCfgOK" })
        EXPECT_FALSE(part<TGraphicButton>(name)->showsFocusFrame()) << name;
}

// The lists whose rows the program draws take the focus with a click too, and the arrows then move
// their selection: the row with the focus shows it however the focus came, as dots of black over
// white, seen on the selection colour as on white.
TEST_F(ConfigKeyboardTest, AListClickedWithTheMouseDrawsItsFocus)
{
    showActive();
    QTest::mouseClick(part<TGraphicButton>("btConfig"), Qt::LeftButton, {}, QPoint(5, 5));
    struct Case
    {
        const char *list;
        int page;
    };
    for (const Case c : { Case { "lbConfig", 1 }, Case { "lbSkins", 3 } }) {
        SCOPED_TRACE(c.list);
        auto *pages = part<QListWidget>("lbConfig");
        pages->setCurrentRow(c.page);
        auto *list = part<QListWidget>(c.list);
        const auto focusDots = [list] {
            const QImage shot = list->viewport()->grab().toImage();
            const QRect row = list->visualRect(list->currentIndex());
            int black = 0;
            for (int x = row.left(); x <= row.right(); ++x)
                black += shot.pixelColor(x, row.top()) == QColor(Qt::black);
            return black;
        };
        EXPECT_EQ(focusDots(), 0) << "a mark without the focus";
        const QRect row = list->visualRect(list->currentIndex());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_TRUE(list->hasFocus());
        EXPECT_GT(focusDots(), 10);
    }
}

TEST_F(ConfigPageTest, AssistiveTechnologyReadsThePageListAndItsSelection)
{
    create();
    m_window->btConfigClick();
    test::AccessibleRows read = test::accessibleRows(part<QListWidget>("lbConfig"));
    EXPECT_EQ(read.role, QAccessible::List);
    EXPECT_EQ(read.name, QStringLiteral("Strony konfiguracji"));
    EXPECT_EQ(
        read.rows, (QStringList { "Ogólne", "Zawartość", "Serwery", "Notatki", "Powłoka", "Informacje" }));
    EXPECT_EQ(read.selected, QList<int> { 0 });
    part<QListWidget>("lbConfig")->setCurrentRow(3);
    EXPECT_EQ(test::accessibleRows(part<QListWidget>("lbConfig")).selected, QList<int> { 3 });

    read = test::accessibleRows(part<QListWidget>("lbSkins"));
    EXPECT_EQ(read.name, QStringLiteral("Powłoki"));
    EXPECT_EQ(read.rows.value(m_state.skinIndex), QStringLiteral("Domyślna"));
    EXPECT_EQ(read.selected, QList<int> { m_state.skinIndex });
}

struct NameCase
{
    const char *control;
    const char *name;
};

TEST_F(ConfigPageTest, EveryControlHasANameOrALabelThatNamesIt)
{
    create();
    m_window->btConfigClick();
    const std::vector<NameCase> cases = {
        { "btHumour", "Humor" },
        { "btInfo", "Informacje" },
        { "btMail", "Wyślij do znajomego!" },
        { "btWeb", "Odwiedź stronę domową programu" },
        { "btConfig", "Konfiguracja programu" },
        { "btHelp", "Pomoc programu" },
        { "btClose", "Zamknij" },
        { "btCfgOK", "Apply" },
        { "btCfgCancel", "Cancel" },
        { "cbStartAuto", "Uruchom program automatycznie:" },
        { "rbStartWindows", "wraz z systemem" },
        { "rbStartTime", "o określonej porze:" },
        { "dtpAStartup", "Godzina uruchomienia" },
        { "cbFirstGo", "Domyślna zakładka:" },
        { "edNews", "Źródło wiadomości (RSS):" },
        { "btNewsEdit", "Wybierz źródło wiadomości" },
        { "dtpBornDate", "Data urodzenia" },
        { "edServer2", "Serwer 2" },
        { "lbEvents", "Notatki" },
        { "btEventAdd", "Dodaj" },
        { "icalendarButton", "iCalendar" },
        { "urlWeb", "www.kalmora.pl" },
        { "pbProgress", "Wyszukiwanie serwera..." },
        { "btConnError", "Więcej informacji" },
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(test::accessibleLabel(part<QWidget>(c.control)), QString::fromUtf8(c.name));
    }
    // The button that changes the news source tells which one the field shows.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(part<QWidget>("btNewsEdit"))->text(QAccessible::Description),
        QStringLiteral("rano24.pl - Wiadomości"));
}

} // namespace
} // namespace rz
