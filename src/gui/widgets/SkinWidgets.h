#pragma once

#include "core/skins/SkinLayout.h"

#include <QRegion>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QWidget;

namespace rz {

class TGraphicButton;

// The parts of the main window a skin goes to. A null part is left alone.
struct SkinWidgets
{
    QLabel *imBack = nullptr; // background, sized to its picture, at 0, 0
    QWidget *nbMain = nullptr; // content area
    std::array<TGraphicButton *, static_cast<int>(WindowButton::Count)> buttons {}; // by WindowButton
    QLabel *imConfig = nullptr;
    QLabel *imConnecting = nullptr;
    QLabel *imProgress = nullptr;
    QProgressBar *pbProgress = nullptr; // background and filled colours
    QLabel *lbDate = nullptr;
    QWidget *spConfigMenu = nullptr; // the line beside the configuration menu
    QLabel *imConfigBack = nullptr; // hidden holder of the dialogs' background
    // Runs after the background is in place: the window re-applies its shown or hidden state.
    std::function<void()> afterBackground;
    // Takes the colour the page view shows until a page paints (the background under the content area).
    std::function<void(const QColor &)> pageBackground;
};

// Puts a skin's layout onto the window parts, in the order the window needs: background, shown
// state, content area, buttons, panel pictures, gauge, date, menu line, dialogs' background.
// The skin's system colours are read from the palette given: the window passes its date label's,
// taken before this layout changes it.
void applySkinToWidgets(const SkinLayout &layout, const SkinWidgets &parts, const QPalette &palette);

// Gives a top-level window its outline: none removes the mask, an empty region hides every pixel.
void setWidgetOutline(QWidget &window, const std::optional<QRegion> &outline);

// Whether the window system cuts a window to its mask on the screen. X11 does; a Wayland compositor
// takes the mask for input only, and the window's transparent pixels give it its shape.
bool masksShapeWindows();

} // namespace rz
