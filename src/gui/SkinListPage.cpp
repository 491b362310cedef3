/*
 * Lists the skins, passes the user's choice to WindowSkins and shows the details of the current
 * row. WindowSkins answers each choice with the row to show, and the list follows it. The
 * program's own changes to the list are made with its signals blocked, so that they do not count
 * as a choice. Row numbers index the skin collection directly, so the list must be filled again
 * when the collection changes.
 */
#include "gui/SkinListPage.h"

#include "core/skins/WindowSkins.h"
#include "gui/OwnerDrawnList.h"
#include "gui/URLLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>

namespace rz {

namespace {

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

SkinListPage::SkinListPage(WindowSkins &skins, QWidget *parent)
    : QWidget(parent)
    , m_skins(skins)
    , m_lbSkins(new QListWidget(this))
    , m_lbSkinName(new QLabel(this))
    , m_lbSkinAuthor(new QLabel(this))
    , m_lbSkinDesc(new QLabel(this))
    , m_moreSkins(new TURLLabel(QStringLiteral("Pobierz dodatkowe powłoki"), this))
{
    m_lbSkins->setObjectName(QStringLiteral("lbSkins"));
    m_lbSkinName->setObjectName(QStringLiteral("lbSkinName"));
    m_lbSkinAuthor->setObjectName(QStringLiteral("lbSkinAuthor"));
    m_lbSkinDesc->setObjectName(QStringLiteral("lbSkinDesc"));
    makeOwnerDrawn(
        *m_lbSkins, RowHeight, [this](QPainter &painter, int row, const QRect &rect, QStyle::State state) {
            lbSkinsDrawItem(painter, row, rect, state);
        });
    m_lbSkinDesc->setWordWrap(true);
    m_lbSkinDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // The list spans rows 0 to 6 beside the captions and values in rows 0 to 5. Row 6 is empty and
    // takes the spare height, which keeps the texts together at the top, and the link lies below
    // both columns in row 7.
    grid->addWidget(m_lbSkins, 0, 0, 7, 1);
    grid->addWidget(caption(QStringLiteral("Nazwa:"), this), 0, 1);
    grid->addWidget(m_lbSkinName, 1, 1);
    grid->addWidget(caption(QStringLiteral("Autor:"), this), 2, 1);
    grid->addWidget(m_lbSkinAuthor, 3, 1);
    grid->addWidget(caption(QStringLiteral("Opis:"), this), 4, 1);
    grid->addWidget(m_lbSkinDesc, 5, 1);
    grid->addWidget(m_moreSkins, 7, 0, 1, 2);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // Rows the user chooses, by pointer or keyboard; rows set by the program go through selectRow.
    connect(m_lbSkins, &QListWidget::currentRowChanged, this, [this] { lbSkinsClick(); });
    connect(m_moreSkins, &TURLLabel::clicked, this, &SkinListPage::moreSkinsClicked);
}

SkinListPage::~SkinListPage() = default;

// Signals stay blocked to the end of the function, since clearing and adding can move the current
// row and so choose a skin. The earlier row and the labels are not restored here; selectRow and
// showSkinInfo do that.
void SkinListPage::fillSkinList()
{
    const QSignalBlocker quiet(m_lbSkins);
    m_lbSkins->clear();
    const TItemsCollection &list = m_skins.skins();
    for (int i = 0; i < list.count(); ++i)
        m_lbSkins->addItem(list.item(i).name());
}

// Moves the selection only: no skin is chosen and the labels keep their text until showSkinInfo is
// called.
void SkinListPage::selectRow(int row)
{
    const QSignalBlocker quiet(m_lbSkins);
    m_lbSkins->setCurrentRow(row);
}

void SkinListPage::lbSkinsClick()
{
    const int row = m_lbSkins->currentRow();
    // The row shown may differ from the row clicked. If the user picks row 4 and chooseRow returns
    // 2, the list goes back to row 2 without a second choice.
    const int shown = m_skins.chooseRow(row);
    if (shown != row)
        selectRow(shown);
    // The selected row takes the new skin's selection colour.
    m_lbSkins->viewport()->update();
    // Comes after any correction of the row, because it reads the list's current row.
    showSkinInfo();
}

void SkinListPage::showSkinInfo()
{
    const int row = m_lbSkins->currentRow();
    const TItemsCollection &list = m_skins.skins();
    // The current row is -1 when there is none. With three skins rows 0 to 2 are valid, and any
    // other value empties the labels.
    const bool valid = row >= 0 && row < list.count();
    m_lbSkinName->setText(valid ? list.item(row).name() : QString());
    m_lbSkinAuthor->setText(valid ? list.item(row).author() : QString());
    m_lbSkinDesc->setText(valid ? list.item(row).description() : QString());
}

void SkinListPage::lbSkinsDrawItem(QPainter &painter, int row, const QRect &rect, QStyle::State state) const
{
    const RowColours colours = rowColours(*m_lbSkins, state, m_skins.selectionColor(), Qt::white);
    painter.save();
    painter.fillRect(rect, colours.background);
    painter.setFont(m_lbSkins->font());
    painter.setPen(colours.text);
    const QListWidgetItem *item = m_lbSkins->item(row);
    // The text is inset by 3 pixels at the left and top only; taking 3 off the width and height
    // keeps the right and bottom edges on the row's own.
    const QRect textRect(rect.left() + 3, rect.top() + 3, rect.width() - 3, rect.height() - 3);
    painter.drawText(
        textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item ? item->text() : QString());
    drawRowFocus(painter, *m_lbSkins, rect, state, colours.background);
    painter.restore();
}

} // namespace rz
