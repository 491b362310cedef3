// The skin list of the skins page: its rows, a row chosen by the user, the labels and the drawing.
#include "gui/config/SkinListPage.h"

#include "Children.h"
#include "FakeServices.h"
#include "RecordingWindow.h"
#include "SkinTestFiles.h"
#include "core/skins/WindowSkins.h"
#include "gui/widgets/URLLabel.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rz;
using test::makeSkin;

namespace {

// Runs the page against real WindowSkins, with a recording window in place of the main one. The
// constructor sets up three skins, one built in and two read from a file in a temporary folder,
// then loads them, applies the chosen one and fills the list. Tests change the current row or draw
// single rows, and read the result from the shared state, the labels and the recorded window
// calls. Those calls are cleared at the end of the setup, so a test sees just its own.
class SkinListPageTest : public testing::Test
{
protected:
    SkinListPageTest()
    {
        state.paths.programFolder = folder.path() + u'/';
        TQXSkin builtIn;
        TItemsCollectionItem def = makeSkin(QStringLiteral("Domyślna"));
        // Skin colours keep red in the lowest byte: 0x00A5643E is blue A5, green 64, red 3E, which
        // is QColor(62, 100, 165) in the drawing test. Likewise 0x000000FF below is pure red.
        def.setColor(SkinColor::Config, 0x00A5643E);
        builtIn.items().add().assign(def);
        TItemsCollectionItem lato = makeSkin(QStringLiteral("Lato"));
        lato.setColor(SkinColor::Config, 0x000000FF);
        // The file must exist before the skins are loaded. Stara differs from Lato in its QX2
        // argument and serves as the incompatible skin. EXPECT is used because ASSERT returns from
        // its function, which a constructor does not allow.
        EXPECT_TRUE(test::writeFile(state.paths.programFolder + QStringLiteral("a.qxskin"),
            test::skinFile({ lato, makeSkin(QStringLiteral("Stara"), {}, QStringLiteral("QX2")) })));
        skins.loadAndChoose(builtIn);
        skins.showChosenSkin();
        page.fillSkinList();
        // Selects the row and then calls the click handler by hand, which leaves the labels
        // showing the applied skin.
        page.selectRow(state.skinIndex);
        page.lbSkinsClick();
        window.calls.clear();
    }

    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < test::child<QListWidget>(page, "lbSkins")->count(); ++i)
            out << test::child<QListWidget>(page, "lbSkins")->item(i)->text();
        return out;
    }
    QStringList labels() const
    {
        return { test::child<QLabel>(page, "lbSkinName")->text(),
            test::child<QLabel>(page, "lbSkinAuthor")->text(),
            test::child<QLabel>(page, "lbSkinDesc")->text() };
    }
    // One row drawn on white paper; the colour at its middle and at its text's first pixel row.
    QImage drawRow(int row, QStyle::State state) const
    {
        QImage image(120, SkinListPage::RowHeight, QImage::Format_RGB32);
        // Gray is neither the white nor a skin colour the tests expect, so a background the
        // drawing left unpainted is noticed.
        image.fill(Qt::gray);
        QPainter painter(&image);
        page.lbSkinsDrawItem(painter, row, image.rect(), state);
        return image;
    }

    QTemporaryDir folder;
    AppState state;
    test::RecordingWindow window;
    // Holds on to state and window, as page does to skins. Keep the members in this order: they
    // are built from top to bottom and destroyed in reverse.
    WindowSkins skins { state, window };
    SkinListPage page { skins };
};

TEST_F(SkinListPageTest, HasOneTwentyPixelRowPerSkinAndShowsTheAppliedSkin)
{
    // The built-in skin comes first, then those of the file in their order. The incompatible one
    // is listed as well.
    EXPECT_EQ(rows(), (QStringList { "Domyślna", "Lato", "Stara" }));
    page.resize(400, 300);
    // The list is laid out by showing the page, so that the row has its real height when measured.
    page.show();
    EXPECT_EQ(test::child<QListWidget>(page, "lbSkins")
                  ->visualItemRect(test::child<QListWidget>(page, "lbSkins")->item(1))
                  .height(),
        20);
    EXPECT_EQ(test::child<QListWidget>(page, "lbSkins")->currentRow(), 0);
    EXPECT_EQ(labels(), (QStringList { "Domyślna", "Autor Domyślna", "Opis Domyślna" }));
}

TEST_F(SkinListPageTest, ChoosingARowAppliesItsSkinAtOnce)
{
    // Changing the current row is enough; no click follows.
    test::child<QListWidget>(page, "lbSkins")->setCurrentRow(1);
    EXPECT_EQ(state.skinIndex, 1);
    EXPECT_EQ(state.settings.skinName(), QStringLiteral("Lato"));
    EXPECT_EQ(window.calls, (QStringList { "layout", "outline" }));
    EXPECT_EQ(labels(), (QStringList { "Lato", "Autor Lato", "Opis Lato" }));
}

TEST_F(SkinListPageTest, AnIncompatibleRowSelectsRowZeroAndKeepsTheAppliedSkin)
{
    // Applies Lato first, so that the applied skin (1) differs from the row selected after a
    // refusal (0). With Domyślna applied the two could not be told apart.
    test::child<QListWidget>(page, "lbSkins")->setCurrentRow(1);
    window.calls.clear();
    QSignalSpy refused(&page, &SkinListPage::skinRefused);
    test::child<QListWidget>(page, "lbSkins")->setCurrentRow(2);
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused[0][0].toString(), QStringLiteral("Selected skin is not compatible."));
    EXPECT_EQ(test::child<QListWidget>(page, "lbSkins")->currentRow(), 0);
    EXPECT_EQ(state.skinIndex, 1) << "the skin applied before stays";
    EXPECT_TRUE(window.calls.isEmpty()) << "row 0 is selected, not applied";
    EXPECT_EQ(labels(), (QStringList { "Domyślna", "Autor Domyślna", "Opis Domyślna" }));
}

TEST_F(SkinListPageTest, LabelsAreEmptyWithoutAValidRow)
{
    // The setup left the labels filled, so empty ones show that they were cleared.
    page.selectRow(-1);
    page.showSkinInfo();
    EXPECT_EQ(labels(), (QStringList { "", "", "" }));
}

TEST_F(SkinListPageTest, RowsAreDrawnInTheColoursOfTheirState)
{
    const QColor windowText
        = test::child<QListWidget>(page, "lbSkins")->palette().color(QPalette::Active, QPalette::WindowText);

    // Selected: the applied skin's ColorConfig behind white text.
    QImage selected = drawRow(0, QStyle::State_Selected | QStyle::State_Enabled);
    // x = 110 lies near the right edge of the 120 pixel row, beyond these short names, so this
    // pixel is pure background.
    EXPECT_EQ(selected.pixelColor(110, 10), QColor(62, 100, 165));
    bool whiteText = false;
    // One bright pixel in the text area is enough, as smoothed glyph edges vary with the font. The
    // background cannot pass for it: its lightness is about 113, well below 230.
    for (int y = 3; y < 17; ++y)
        for (int x = 3; x < 60; ++x)
            whiteText = whiteText || selected.pixelColor(x, y).lightness() > 230;
    EXPECT_TRUE(whiteText);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 3; ++x)
            ASSERT_EQ(selected.pixelColor(x, y), QColor(62, 100, 165)) << "text starts at x = 3";

    // Other rows: white behind the window-text colour.
    QImage other = drawRow(1, QStyle::State_Enabled);
    EXPECT_EQ(other.pixelColor(110, 10), QColor(Qt::white));
    bool darkText = false;
    // The margin of 60 allows for smoothed glyphs that never reach the full text colour. With
    // black text, a pixel darker than 60 counts.
    for (int y = 3; y < 17; ++y)
        for (int x = 3; x < 60; ++x)
            darkText = darkText || other.pixelColor(x, y).lightness() < windowText.lightness() + 60;
    EXPECT_TRUE(darkText);

    // After another skin is applied, its ColorConfig is the selection colour.
    test::child<QListWidget>(page, "lbSkins")->setCurrentRow(1);
    EXPECT_EQ(drawRow(1, QStyle::State_Selected).pixelColor(110, 10), QColor(255, 0, 0));

    // A disabled list: button face whatever the selection.
    test::child<QListWidget>(page, "lbSkins")->setEnabled(false);
    // Read after the list is disabled, because the palette then answers with the colours of the
    // disabled state.
    const QColor face = test::child<QListWidget>(page, "lbSkins")->palette().color(QPalette::Button);
    EXPECT_EQ(drawRow(1, QStyle::State_Selected).pixelColor(110, 10), face);
    EXPECT_EQ(drawRow(2, QStyle::State_None).pixelColor(110, 10), face);
}

TEST_F(SkinListPageTest, TheLinkReportsItsClick)
{
    QSignalSpy spy(&page, &SkinListPage::moreSkinsClicked);
    // Emits the label's signal directly, so this checks the page's forwarding and not the mouse
    // handling of the label.
    emit test::child<TURLLabel>(page, "URLLabel1")->clicked();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(test::child<TURLLabel>(page, "URLLabel1")->text(), QStringLiteral("Pobierz dodatkowe powłoki"));
}

} // namespace
