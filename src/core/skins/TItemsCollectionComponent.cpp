/*
 * Guards the root name of a skin file: a bad name throws before the stored one changes, and an
 * empty one is accepted and displayed as the class name.
 */
#include "core/skins/TItemsCollectionComponent.h"

#include "core/skins/SkinFileError.h"

namespace rz {

void TItemsCollectionComponent::setName(const QString &name)
{
    if (!name.isEmpty() && !isValidIdentifier(name))
        throw SkinFileError(QStringLiteral("''%1'' is not a valid component name").arg(name));
    m_name = name;
}

QString TItemsCollectionComponent::displayName() const
{
    return m_name.isEmpty() ? QString::fromLatin1(ClassName) : m_name;
}

bool TItemsCollectionComponent::isValidIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Plain ASCII ranges, so an accented letter such as "é" is refused.
    const auto letter
        = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
    if (!letter(name.front()))
        return false;
    // Digits pass here because the first character was already checked above: "a1" is valid, "1a"
    // is not.
    for (QChar c : name) {
        if (!letter(c) && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

} // namespace rz
