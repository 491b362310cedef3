#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

namespace rz::test {

// The child of parent (at any depth) of type T named name. Throws when there is none, which fails
// the running test with the name and the parent's name instead of a crash on a null pointer.
template <typename T> T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found) {
        throw std::logic_error(std::string("no ") + T::staticMetaObject.className() + " named " + name
            + " in " + parent.metaObject()->className() + " " + parent.objectName().toStdString());
    }
    return found;
}

} // namespace rz::test
