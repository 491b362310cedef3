/*
 * GoogleTest calls these PrintTo overloads when it reports a value, and finds them by
 * argument-dependent lookup, so the ones for Qt's types must stay in the global namespace.
 */
#pragma once

// Readable values of the program's types in test failures.
#include "core/content/NewsReplyParser.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QUrl>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QUrl &url, std::ostream *out)
{
    *out << '<' << url.toString().toStdString() << '>';
}

inline void PrintTo(const QPoint &point, std::ostream *out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

// Position first, then size: QRect(5, 6, 40, 30) prints as (5, 6, 40 x 30).
inline void PrintTo(const QRect &rect, std::ostream *out)
{
    *out << '(' << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ')';
}

namespace rz {

inline void PrintTo(const TNewsInfo &source, std::ostream *out)
{
    *out << '{' << source.index << ", \"" << source.name.toStdString() << "\"}";
}

} // namespace rz
