#pragma once

#include "Printers.h"

#include <QAccessible>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace rz::test {

// What assistive technology reads of the program's controls through Qt's accessibility interfaces.

// The control's name, or the text of the label tied to it (the "labelled by" relation), which a
// screen reader reads for it.
inline QString accessibleLabel(QWidget *control)
{
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(control);
    if (!read)
        return {};
    QString name = read->text(QAccessible::Name);
    for (const auto &[label, relation] : read->relations(QAccessible::Label))
        name = label->text(QAccessible::Name);
    return name;
}

// A list as assistive technology reads it: its role and name, each row's name, and the rows it
// reports selected.
struct AccessibleRows
{
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QStringList rows;
    QList<int> selected;
};

inline AccessibleRows accessibleRows(QWidget *list)
{
    AccessibleRows read;
    // Qt brings what it keeps of a list's rows up to date with the list only while assistive
    // technology listens, and none does in a test: the rows are read afresh each time.
    if (QAccessibleInterface *kept = QAccessible::queryAccessibleInterface(list))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(list);
    if (!control)
        return read;
    read.role = control->role();
    read.name = control->text(QAccessible::Name);
    for (int i = 0; i < control->childCount(); ++i) {
        QAccessibleInterface *row = control->child(i);
        if (!row)
            continue;
        read.rows << row->text(QAccessible::Name);
        if (row->state().selected)
            read.selected << i;
    }
    return read;
}

} // namespace rz::test
