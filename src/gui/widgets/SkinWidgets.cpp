#include "gui/widgets/SkinWidgets.h"

#include "gui/widgets/GraphicButton.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>

namespace rz {

namespace {

// The label shows the picture and takes its size, also when a later skin's picture is smaller; an
// empty picture leaves nothing of the label.
void setPicture(QLabel *label, const QImage &picture)
{
    if (!label)
        return;
    label->setPixmap(QPixmap::fromImage(picture));
    label->resize(picture.size());
}

} // namespace

void applySkinToWidgets(const SkinLayout &layout, const SkinWidgets &parts, const QPalette &palette)
{
    if (parts.imBack) {
        setPicture(parts.imBack, layout.back);
        parts.imBack->move(0, 0);
    }
    if (parts.afterBackground)
        parts.afterBackground();
    if (parts.nbMain)
        parts.nbMain->move(layout.display);
    if (parts.pageBackground) {
        const QSize content = parts.nbMain ? parts.nbMain->size() : QSize(1, 1);
        parts.pageBackground(contentBackground(layout.back, QRect(layout.display, content)));
    }

    for (int b = 0; b < static_cast<int>(WindowButton::Count); ++b) {
        TGraphicButton *button = parts.buttons[b];
        if (!button)
            continue;
        const SkinButtonLayout &from = layout.buttons[b];
        // The plain copy: the layout gives the size, setting the normal picture would resize.
        button->setPictures(QPixmap::fromImage(from.normal), QPixmap::fromImage(from.selected),
            QPixmap::fromImage(from.hot), QPixmap::fromImage(from.disabled));
        button->setGeometry(from.geometry);
    }

    setPicture(parts.imConfig, layout.config);
    setPicture(parts.imConnecting, layout.connecting);
    if (parts.imProgress) {
        setPicture(parts.imProgress, layout.progress);
        parts.imProgress->move(layout.progressPos);
    }
    if (parts.pbProgress) {
        QPalette gauge = parts.pbProgress->palette();
        gauge.setColor(QPalette::Base, skinColor(layout.progressBack, palette));
        gauge.setColor(QPalette::Highlight, skinColor(layout.progressFore, palette));
        parts.pbProgress->setPalette(gauge);
    }
    if (parts.lbDate) {
        parts.lbDate->move(layout.datePos);
        setTextColor(parts.lbDate, skinColor(layout.dateColor, palette, palette.color(QPalette::WindowText)));
    }
    if (parts.spConfigMenu)
        setTextColor(parts.spConfigMenu, skinColor(layout.configColor, palette));
    setPicture(parts.imConfigBack, layout.configBack);
}

void setWidgetOutline(QWidget &window, const std::optional<QRegion> &outline)
{
    if (!outline)
        window.clearMask();
    else if (outline->isEmpty())
        // An empty mask would mean no mask at all: one pixel outside the window hides all of it.
        window.setMask(QRegion(-1, -1, 1, 1));
    else
        window.setMask(*outline);
    window.update();
}

bool masksShapeWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace rz
