/*
 * Draws the five note icons in memory, so no picture files are needed. A name is looked up in the
 * list from noteIconNames(), and its position there picks the branch that paints the 12 by 12
 * image. The order of that list and the case numbers in drawNoteIcon() must therefore change
 * together.
 */
#include "server/site/NoteIcons.h"

#include <QPainter>
#include <QPolygon>

namespace rz::server {

namespace {

// Takes x and y in turn: { 5, 0, 7, 4 } gives the points (5,0) and (7,4). A last number without a
// partner is dropped.
QPolygon points(std::initializer_list<int> coordinates)
{
    QPolygon polygon;
    for (auto it = coordinates.begin(); it + 1 < coordinates.end(); it += 2)
        polygon << QPoint(*it, *(it + 1));
    return polygon;
}

} // namespace

QStringList noteIconNames()
{
    return { QStringLiteral("ev_event.gif"), QStringLiteral("ev_meet.gif"), QStringLiteral("ev_ann.gif"),
        QStringLiteral("ev_birth.gif"), QStringLiteral("ev_task.gif") };
}

QImage drawNoteIcon(const QString &name)
{
    const int type = int(noteIconNames().indexOf(name));
    // indexOf() gives -1 for a name not in the list; the comparison is case-sensitive.
    if (type < 0)
        return {};
    QImage image(12, 12, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Hard edges: the pictures are small and go out as GIF with a handful of colours.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor outline(60, 60, 60);
    switch (type) {
    case 0: { // event: a yellow star
        p.setPen(QColor(200, 120, 0));
        p.setBrush(QColor(255, 210, 0));
        p.drawPolygon(points({ 5, 0, 7, 4, 11, 4, 8, 7, 9, 11, 6, 9, 2, 11, 3, 7, 0, 4, 4, 4 }));
        break;
    }
    case 1: { // meeting: two people
        p.setPen(outline);
        p.setBrush(QColor(80, 140, 220));
        p.drawEllipse(0, 1, 4, 4);
        p.drawPolygon(points({ 0, 11, 0, 8, 1, 6, 4, 6, 5, 8, 5, 11 }));
        p.setBrush(QColor(90, 180, 90));
        p.drawEllipse(6, 1, 4, 4);
        p.drawPolygon(points({ 6, 11, 6, 8, 7, 6, 10, 6, 11, 8, 11, 11 }));
        break;
    }
    case 2: { // anniversary: a red heart
        p.setPen(QColor(150, 0, 0));
        p.setBrush(QColor(230, 30, 40));
        p.drawPolygon(points({ 5, 3, 7, 1, 9, 1, 11, 3, 11, 5, 6, 10, 5, 10, 0, 5, 0, 3, 2, 1, 3, 1 }));
        break;
    }
    case 3: { // birthday: a cake with a candle
        p.setPen(outline);
        p.setBrush(QColor(160, 100, 50));
        // With a one-pixel outline a rectangle covers one pixel more than its size: x 1 to 10 and
        // y 6 to 11 here, which still fits the image's 0 to 11.
        p.drawRect(1, 6, 9, 5);
        p.setBrush(QColor(255, 170, 200));
        p.drawRect(1, 5, 9, 2);
        p.setPen(QColor(60, 90, 200));
        p.drawLine(5, 2, 5, 4);
        p.setPen(QColor(255, 140, 0));
        p.drawPoint(5, 1);
        p.drawPoint(5, 0);
        break;
    }
    case 4: { // task: a box with a green tick
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(0, 1, 10, 10);
        p.setPen(QPen(QColor(0, 150, 0), 2));
        p.drawPolyline(points({ 2, 6, 4, 8, 9, 2 }));
        break;
    }
    }
    return image;
}

} // namespace rz::server
