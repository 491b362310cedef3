#pragma once

#include <QString>

namespace rz {

class TItemsCollection;

// Root object of a skin file while it is read: carries the file's root name and refers to the
// collection the file's List is read into.
class TItemsCollectionComponent final
{
public:
    explicit TItemsCollectionComponent(TItemsCollection &list)
        : m_list(list)
    {
    }

    static constexpr const char *ClassName = "TItemsCollectionComponent";

    TItemsCollection &list() const { return m_list; }
    QString name() const { return m_name; }
    // Throws SkinFileError when the name is neither empty nor a valid identifier.
    void setName(const QString &name);
    // The name used in error messages: the root's name, or its class name when it has none.
    QString displayName() const;

    // A letter or "_" followed by letters, digits or "_".
    static bool isValidIdentifier(const QString &name);

private:
    TItemsCollection &m_list;
    QString m_name;
};

} // namespace rz
