#pragma once

#include "core/skins/TItemsCollectionItem.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>

class QPalette;

namespace rz {

// The picture buttons of the main window in the order a skin is put onto them.
enum class WindowButton : int
{
    Humour = 0, // btHumour
    Info, // btInfo
    Web, // btWeb
    Close, // btClose
    Mail, // btMail
    Help, // btHelp
    Config, // btConfig
    Count
};

// The four pictures of one button, its place and its size (that of the normal picture).
struct SkinButtonLayout
{
    QImage normal;
    QImage selected;
    QImage hot;
    QImage disabled;
    QRect geometry;
};

// What one skin puts where on the main window. Positions are in the parent's coordinates: the
// window for the background, the content area, the date label and the buttons; the progress panel
// for the progress picture. Colours are skin colour values (0x00BBGGRR or a system colour).
struct SkinLayout
{
    QImage back; // imBack at 0, 0, sized to the picture; the outline is cut from it
    QPoint display; // nbMain
    std::array<SkinButtonLayout, static_cast<int>(WindowButton::Count)> buttons;
    QImage config; // imConfig
    QImage connecting; // imConnecting
    QImage progress; // imProgress
    QPoint progressPos;
    std::uint32_t progressBack = 0; // pbProgress background
    std::uint32_t progressFore = 0; // pbProgress filled part
    QPoint datePos; // lbDate
    std::uint32_t dateColor = 0;
    std::uint32_t configColor = 0; // spConfigMenu's line and the selection colour of the lists
    QImage configBack; // imConfigBack, the dialogs' background

    const SkinButtonLayout &button(WindowButton b) const { return buttons[static_cast<int>(b)]; }
};

// The layout of a skin item.
SkinLayout skinLayout(const TItemsCollectionItem &skin);

// A skin colour value as a colour to draw with: system colours from the palette, "no colour" as
// transparent, the default colour as the given fallback.
QColor skinColor(std::uint32_t value, const QPalette &palette, const QColor &fallback = QColor());

// The colour the skin's background picture has where the content area lies (at its centre): what the
// page view shows before a page paints and where a page paints nothing. White where the centre is
// outside the picture or cut away (the key colour).
QColor contentBackground(const QImage &back, const QRect &contentArea);

} // namespace rz
