/*
 * Shows the skins by name and applies the one the user picks, with its name, author and
 * description beside the list. A user's choice arrives as currentRowChanged, goes through
 * lbSkinsClick to WindowSkins, and the row that comes back decides what stays selected. Changes
 * made by the program block the list's signals, so filling or selecting never applies a skin. Row
 * N of the list stands for skin N of the collection throughout.
 */
#include "gui/config/SkinListPage.h"

#include "core/skins/WindowSkins.h"
#include "gui/widgets/OwnerDrawnList.h"
#include "gui/widgets/URLLabel.h"
#include "gui/widgets/WidgetHelpers.h"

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
    setBold(label);
    return label;
}

} // namespace

SkinListPage::SkinListPage(WindowSkins &skins, QWidget *parent)
    : QWidget(parent)
    , m_skins(skins)
    , m_skinList(new QListWidget(this))
    , m_nameLabel(new QLabel(this))
    , m_authorLabel(new QLabel(this))
    , m_descriptionLabel(new QLabel(this))
    , m_moreSkins(new TURLLabel(QStringLiteral("Pobierz dodatkowe powłoki"), this))
{
    m_skinList->setObjectName(QStringLiteral("lbSkins"));
    m_skinList->setAccessibleName(QStringLiteral("Powłoki"));
    m_nameLabel->setObjectName(QStringLiteral("lbSkinName"));
    m_authorLabel->setObjectName(QStringLiteral("lbSkinAuthor"));
    m_descriptionLabel->setObjectName(QStringLiteral("lbSkinDesc"));
    m_moreSkins->setObjectName(QStringLiteral("URLLabel1"));
    makeOwnerDrawn(
        *m_skinList, RowHeight, [this](QPainter &painter, int row, const QRect &rect, QStyle::State state) {
            lbSkinsDrawItem(painter, row, rect, state);
        });
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // The list spans rows 0 to 6 beside the labels in rows 0 to 5. Row 6 has the only row stretch
    // and takes the spare height, which keeps the labels together at the top. The link lies below
    // both columns in row 7.
    grid->addWidget(m_skinList, 0, 0, 7, 1);
    grid->addWidget(caption(QStringLiteral("Nazwa:"), this), 0, 1);
    grid->addWidget(m_nameLabel, 1, 1);
    grid->addWidget(caption(QStringLiteral("Autor:"), this), 2, 1);
    grid->addWidget(m_authorLabel, 3, 1);
    grid->addWidget(caption(QStringLiteral("Opis:"), this), 4, 1);
    grid->addWidget(m_descriptionLabel, 5, 1);
    grid->addWidget(m_moreSkins, 7, 0, 1, 2);
    grid->setRowStretch(6, 1);
    // Equal stretch shares spare width evenly between the list and the texts.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // Rows the user chooses, by pointer or keyboard; rows set by the program go through selectRow.
    connect(m_skinList, &QListWidget::currentRowChanged, this, [this] { lbSkinsClick(); });
    setLinkLook(*m_moreSkins);
    connect(m_moreSkins, &TURLLabel::clicked, this, &SkinListPage::moreSkinsClicked);
}

SkinListPage::~SkinListPage() = default;

void SkinListPage::fillSkinList()
{
    // clear() changes the current row, which would otherwise run lbSkinsClick and choose a skin in
    // the middle of filling. No row is current afterwards, so the caller has to follow with
    // selectRow.
    const QSignalBlocker quiet(m_skinList);
    m_skinList->clear();
    const TItemsCollection &list = m_skins.skins();
    // Items are added in the collection's order and must not be sorted, because chooseRow and
    // showSkinInfo use the row as the skin's index.
    for (int i = 0; i < list.count(); ++i)
        m_skinList->addItem(list.item(i).name());
}

void SkinListPage::selectRow(int row)
{
    // With the signals blocked neither the skin nor the labels change; a caller that wants the
    // labels to match calls showSkinInfo as well.
    const QSignalBlocker quiet(m_skinList);
    m_skinList->setCurrentRow(row);
}

void SkinListPage::lbSkinsClick()
{
    const int row = m_skinList->currentRow();
    QString refused;
    // chooseRow returns the row that is to be shown, which may differ from the one clicked. If row
    // 4 is clicked and 1 comes back, the list returns to row 1, and selectRow does it quietly so
    // that this method is not entered again.
    const int shown = m_skins.chooseRow(row, &refused);
    if (!refused.isEmpty())
        Q_EMIT skinRefused(refused);
    if (shown != row)
        selectRow(shown);
    // The selected row takes the new skin's selection colour.
    m_skinList->viewport()->update();
    // Comes last, so the texts describe the row finally selected and not one that was refused.
    showSkinInfo();
}

void SkinListPage::showSkinInfo()
{
    const int row = m_skinList->currentRow();
    const TItemsCollection &list = m_skins.skins();
    // Without a current row currentRow() is -1. That case, and a row past the end of the
    // collection, empties all three labels.
    const bool valid = row >= 0 && row < list.count();
    m_nameLabel->setText(valid ? list.item(row).name() : QString());
    m_authorLabel->setText(valid ? list.item(row).author() : QString());
    m_descriptionLabel->setText(valid ? list.item(row).description() : QString());
}

void SkinListPage::lbSkinsDrawItem(QPainter &painter, int row, const QRect &rect, QStyle::State state) const
{
    // The selection colour is asked for at each painting and not stored, so a repaint is enough
    // after the skin changes. Rows that are not selected are given white.
    const RowColours colours = rowColours(*m_skinList, state, m_skins.selectionColor(), Qt::white);
    painter.save();
    painter.fillRect(rect, colours.background);
    painter.setFont(m_skinList->font());
    painter.setPen(colours.text);
    const QListWidgetItem *item = m_skinList->item(row);
    const QRect textRect(rect.left() + 3, rect.top() + 3, rect.width() - 3, rect.height() - 3);
    // The name comes from the list's own item, not from the collection; a row without an item is
    // drawn with no text.
    painter.drawText(
        textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item ? item->text() : QString());
    drawRowFocus(painter, rect, state);
    painter.restore();
}

} // namespace rz
