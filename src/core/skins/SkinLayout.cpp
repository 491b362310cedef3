#include "core/skins/SkinLayout.h"

#include "core/skins/BitToFrm.h"
#include "core/skins/SkinColors.h"

#include <QPalette>

namespace rz {

namespace {

// The skin's buttons (in the order of their properties) behind each window button.
constexpr std::array<SkinButton, static_cast<int>(WindowButton::Count)> SkinButtonOf = {
    SkinButton::Humour,
    SkinButton::Info,
    SkinButton::Www,
    SkinButton::Close,
    SkinButton::Email,
    SkinButton::Help,
    SkinButton::Config,
};

QPoint position(const TItemsCollectionItem &skin, int slot)
{
    return QPoint(skin.posX(slot), skin.posY(slot));
}

// A system colour number as the nearest palette colour.
QColor systemColor(int number, const QPalette &p)
{
    switch (number) {
    case 1: // desktop background
    case 12: // application work space
        return p.color(QPalette::Dark);
    case 2: // active caption
    case 13: // highlight
    case 26: // hot-tracked item
    case 27: // gradient of the active caption
    case 29: // menu highlight
        return p.color(QPalette::Highlight);
    case 3:
    case 28:
        return p.color(QPalette::Inactive, QPalette::Highlight);
    case 9: // caption text
    case 14:
        return p.color(QPalette::HighlightedText);
    case 4: // menu
    case 15: // button face
    case 30: // menu bar
    case 0: // scroll bar
        return p.color(QPalette::Button);
    case 5:
        return p.color(QPalette::Base);
    case 6:
    case 21: // dark 3D shadow
        return p.color(QPalette::Shadow);
    case 7: // menu text
    case 8: // window text
        return p.color(QPalette::WindowText);
    case 16: // button shadow
        return p.color(QPalette::Mid);
    case 17:
    case 19:
        return p.color(QPalette::Disabled, QPalette::Text);
    case 18:
        return p.color(QPalette::ButtonText);
    case 10:
    case 11:
    case 22: // 3D light
        return p.color(QPalette::Midlight);
    case 20: // button highlight
        return p.color(QPalette::Light);
    case 23:
        return p.color(QPalette::ToolTipText);
    case 24:
        return p.color(QPalette::ToolTipBase);
    default:
        return p.color(QPalette::Window);
    }
}

} // namespace

SkinLayout skinLayout(const TItemsCollectionItem &skin)
{
    SkinLayout layout;
    layout.back = skin.picture(SkinPicture::Back);
    layout.display = position(skin, SkinPosition::Display);
    for (int b = 0; b < static_cast<int>(WindowButton::Count); ++b) {
        const SkinButton from = SkinButtonOf[b];
        SkinButtonLayout &to = layout.buttons[b];
        to.normal = skin.picture(skinButtonPicture(from, SkinButtonState::Normal));
        to.selected = skin.picture(skinButtonPicture(from, SkinButtonState::Selected));
        to.hot = skin.picture(skinButtonPicture(from, SkinButtonState::Hot));
        to.disabled = skin.picture(skinButtonPicture(from, SkinButtonState::Disabled));
        // An empty normal picture gives a 0 x 0 button.
        to.geometry = QRect(position(skin, skinButtonPosition(from)), to.normal.size());
    }
    layout.config = skin.picture(SkinPicture::Config);
    layout.connecting = skin.picture(SkinPicture::Connecting);
    layout.progress = skin.picture(SkinPicture::Progress);
    layout.progressPos = position(skin, SkinPosition::Progress);
    layout.progressBack = skin.color(SkinColor::ProgressB);
    layout.progressFore = skin.color(SkinColor::ProgressF);
    layout.datePos = position(skin, SkinPosition::Date);
    layout.dateColor = skin.color(SkinColor::Date);
    layout.configColor = skin.color(SkinColor::Config);
    layout.configBack = skin.picture(SkinPicture::ConfigBack);
    return layout;
}

QColor skinColor(std::uint32_t value, const QPalette &palette, const QColor &fallback)
{
    if (value == ClNone)
        return Qt::transparent;
    if (value == ClDefault)
        return fallback;
    if (value & SystemColorBase)
        return systemColor(int(value & 0xFF), palette);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor contentBackground(const QImage &back, const QRect &contentArea)
{
    const QPoint centre = contentArea.center();
    if (!back.valid(centre))
        return Qt::white;
    // As the outline reads the picture: laid over white, then the key colour is cut away.
    const QRgb pixel = back.pixel(centre);
    const auto overWhite
        = [alpha = qAlpha(pixel)](int channel) { return (channel * alpha + 255 * (255 - alpha)) / 255; };
    const QColor colour(overWhite(qRed(pixel)), overWhite(qGreen(pixel)), overWhite(qBlue(pixel)));
    return colour.rgb() == OutlineKey ? QColor(Qt::white) : colour;
}

} // namespace rz
