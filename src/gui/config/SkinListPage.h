#pragma once

#include <QStyle>
#include <QWidget>

class QLabel;
class QListWidget;
class QPainter;

namespace rz {

class TURLLabel;
class WindowSkins;

// The controls of the skins page of the configuration: the list of skins (one 20-pixel row per skin
// of the working list, drawn by the program), the applied or chosen skin's name, author and
// description, and the link to more skins. Choosing a row applies its skin at once.
class SkinListPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SkinListPage)

public:
    static constexpr int RowHeight = 20;

    explicit SkinListPage(WindowSkins &skins, QWidget *parent = nullptr);
    ~SkinListPage() override;

    // Empties the list and adds the Name of every skin of the working list, in list order.
    void fillSkinList();
    // A row chosen in the list: a row other than the applied skin's is applied; when that fails
    // (skinRefused tells why) the list goes back to row 0 (the applied skin stays). Then the labels
    // follow the selected row.
    void lbSkinsClick();
    // The three labels from the selected row, or empty when no valid row is selected.
    void showSkinInfo();
    // Draws one row: the selected row in the applied skin's selection colour with white text, the
    // others white with the window-text colour; a disabled list in button colours.
    void lbSkinsDrawItem(QPainter &painter, int row, const QRect &rect, QStyle::State state) const;
    // Selects a row without running lbSkinsClick.
    void selectRow(int row);

Q_SIGNALS:
    // The link "Pobierz dodatkowe powłoki" was clicked.
    void moreSkinsClicked();
    // The chosen skin could not be applied: the message for the user (incompatible, or its file
    // unreadable now).
    void skinRefused(const QString &message);

private:
    WindowSkins &m_skins;
    QListWidget *m_skinList;
    QLabel *m_nameLabel;
    QLabel *m_authorLabel;
    QLabel *m_descriptionLabel;
    TURLLabel *m_moreSkins;
};

} // namespace rz
