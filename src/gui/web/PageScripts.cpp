#include "gui/web/PageScripts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace rz {

QString javaScriptString(const QString &text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact))
        + QStringLiteral("[0]");
}

QString replaceFirstInBodyScript(const QString &marker, const QString &text)
{
    // A function replacer inserts the text verbatim: a replacement string would expand "$&" and "$1".
    return QStringLiteral("(function(m,t){var b=document.body;if(!b)return;"
                          "var h=b.innerHTML;if(h.indexOf(m)<0)return;"
                          "b.innerHTML=h.replace(m,function(){return t;});})(%1,%2)")
        .arg(javaScriptString(marker), javaScriptString(text));
}

} // namespace rz
