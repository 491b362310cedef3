// Qt's own texts in the program's windows (standard buttons, the text fields' context menus, the
// file dialogs) and its calendars are Polish on a desktop whose language is not.
#include "gui/widgets/ProgramLanguage.h"

#include "Printers.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace rz {
namespace {

QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    }
    return texts;
}

TEST(ProgramLanguage, QtsOwnTextsAndCalendarsArePolishOnAnEnglishDesktop)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(usePolish(*QCoreApplication::instance())) << "Qt's Polish catalogue (qt6-translations-l10n)";

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
        | QDialogButtonBox::No | QDialogButtonBox::Close);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Tak"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Nie"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Close)->text(), QStringLiteral("Zamknij"));

    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    EXPECT_EQ(actionTexts(*menu).join(u'|'),
        QStringLiteral("&Cofnij|&Przywróć|W&ytnij|S&kopiuj|&Wklej|Usuń|Zaznacz wszystko"));

    // Qt's own file dialog, as the desktops without a file dialog service of their own show it.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    ASSERT_TRUE(lookIn);
    EXPECT_EQ(lookIn->text(), QStringLiteral("Szukaj w:"));

    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().language(), QLocale::Polish);
    EXPECT_EQ(calendar.firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(calendar.locale().standaloneMonthName(12), QStringLiteral("grudzień"));
}

} // namespace
} // namespace rz
