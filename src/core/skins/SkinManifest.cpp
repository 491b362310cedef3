/*
 * Converts a collection of skins to indented JSON and reads such JSON back into a collection.
 * Writing walks the property table, so the table sets the order of the entries; reading goes from
 * array to skin to section and looks each key up in the same table. The reading helpers report a
 * problem by throwing SkinFileError with the place in front, and readSkinManifest turns that into
 * false and a message. One picture budget is passed down through the whole reading, so the
 * pictures of all skins count against it.
 */
#include "core/skins/SkinManifest.h"

#include "base/RegularFile.h"
#include "core/skins/SkinColors.h"
#include "core/skins/SkinFileError.h"
#include "core/skins/SkinPictureBudget.h"
#include "core/skins/TItemsCollection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace rz {

namespace {

// The index of a name here is the section number that inSection, readSection and skinsToJson test
// for, so reordering the names means changing those tests too. It is also the order in which the
// sections are written.
const char *const Sections[] = { "positions", "colors", "pictures" };

// Texts and QXVer belong to no section: they stand directly in the skin's object, so they give
// false for every section number.
bool inSection(const SkinProperty &property, int section)
{
    switch (property.kind) {
    case SkinPropertyKind::PositionX:
    case SkinPropertyKind::PositionY:
        return section == 0;
    case SkinPropertyKind::Color:
        return section == 1;
    case SkinPropertyKind::Picture:
        return section == 2;
    case SkinPropertyKind::Text:
    case SkinPropertyKind::QXVer:
        return false;
    }
    return false;
}

// Pads to eight digits, so 255 becomes "0x000000FF". Only the digits are turned to upper case; the
// prefix keeps its small x.
QByteArray colorJson(std::uint32_t value)
{
    return jsonString(
        QStringLiteral("0x") + QString::number(value, 16).rightJustified(8, QLatin1Char('0')).toUpper());
}

// Being noreturn, it lets colorValue end in a call to it without returning a value.
[[noreturn]] void manifestError(const QString &where, const QString &what)
{
    throw SkinFileError(QStringLiteral("%1: %2").arg(where, what));
}

std::int64_t integerValue(const QJsonValue &value, std::int64_t low, std::int64_t high, const QString &where)
{
    // A value that is not a number becomes NaN and is refused by the isDouble test, which has to
    // stay ahead of the conversion to an integer. A fraction fails the comparison after it: 1.5
    // converts to 1, which differs from 1.5.
    const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
    if (!value.isDouble() || number != double(std::int64_t(number)) || number < double(low)
        || number > double(high))
        manifestError(where, QStringLiteral("expected a whole number from %1 to %2").arg(low).arg(high));
    return std::int64_t(number);
}

std::uint32_t colorValue(const QJsonValue &value, const QString &where)
{
    // The range joins those of signed and unsigned 32-bit numbers, so a colour may be written
    // either way: -1 and 4294967295 both give 0xFFFFFFFF.
    if (value.isDouble())
        return std::uint32_t(integerValue(value, std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::uint32_t>::max(), where));
    const QString text = value.toString();
    // A length of 3 to 10 leaves one to eight characters after the prefix, which cannot overflow
    // 32 bits; "0xFF" gives 255. Text that does not parse goes on to the identifier look-up.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && text.size() > 2 && text.size() <= 10) {
        bool ok = false;
        const std::uint32_t parsed = text.mid(2).toUInt(&ok, 16);
        if (ok)
            return parsed;
    }
    // The conversion to Latin-1 replaces characters it cannot hold, so the text is compared with
    // its converted form: a name that was altered on the way must not pass for an identifier.
    if (const auto named = colorFromIdentifier(text.toLatin1());
        named && text == QString::fromLatin1(text.toLatin1()))
        return *named;
    manifestError(where, QStringLiteral("expected \"0x\" and 8 hex digits or a colour identifier"));
}

// A picture file, refused by its header when it would take the skin over the limits the reader
// keeps: a packed skin is one the program reads.
QImage pictureFile(
    const QDir &folder, const QJsonValue &value, const QString &where, SkinPictureBudget &budget)
{
    if (value.isNull())
        return {};
    if (!value.isString() || value.toString().isEmpty())
        manifestError(where, QStringLiteral("expected the file name of a picture or null"));
    const QString path = folder.filePath(value.toString());
    QImageReader reader(path);
    const QSize claimed = reader.size();
    // By the budget's count of 4 bytes a pixel, a 3840 x 2160 picture takes 33,177,600 of the
    // skin's 33,554,432 bytes, so a second one in the same skin is refused.
    if (claimed.isValid() && !budget.take(claimed))
        manifestError(where,
            QStringLiteral(
                "picture %1 is too large: the pictures of a skin may take %2 MiB, of a file %3 MiB")
                .arg(path)
                .arg(SkinPictureBudget::MaxSkinBytes >> 20)
                .arg(SkinPictureBudget::MaxFileBytes >> 20));
    QImage image = reader.read();
    if (image.isNull())
        manifestError(where, QStringLiteral("cannot read picture %1: %2").arg(path, reader.errorString()));
    return image;
}

void readSection(const QJsonValue &value, int section, TItemsCollectionItem &item, const QDir &folder,
    const QString &where, SkinPictureBudget &budget)
{
    if (!value.isObject())
        manifestError(where, QStringLiteral("expected an object"));
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Each level adds its key to the place, giving messages such as "skins.json: skin
        // 2.pictures: expected an object".
        const QString at = where + QLatin1Char('.') + it.key();
        const SkinProperty *property = findSkinProperty(it.key().toLatin1());
        // The look-up ignores letter case, but a manifest must spell a name exactly as the table
        // does, hence the second comparison. A property placed in the wrong section is reported as
        // unknown too.
        if (!property || !inSection(*property, section) || it.key() != QLatin1String(property->name))
            manifestError(at, QStringLiteral("unknown property"));
        switch (property->kind) {
        case SkinPropertyKind::PositionX:
        case SkinPropertyKind::PositionY:
            item.setInteger(*property,
                integerValue(it.value(), std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max(), at));
            break;
        case SkinPropertyKind::Color:
            item.setColor(property->slot, colorValue(it.value(), at));
            break;
        case SkinPropertyKind::Picture:
            item.setPicture(property->slot, pictureFile(folder, it.value(), at, budget));
            break;
        // Not reached, since inSection has already refused both kinds; the cases keep the switch
        // complete.
        case SkinPropertyKind::Text:
        case SkinPropertyKind::QXVer:
            break;
        }
    }
}

void readSkin(const QJsonValue &value, TItemsCollectionItem &item, const QDir &folder, const QString &where,
    SkinPictureBudget &budget)
{
    // Only the skin's share starts again; the total of the file goes on growing.
    budget.startSkin();
    if (!value.isObject())
        manifestError(where, QStringLiteral("expected an object"));
    const QJsonObject object = value.toObject();
    // QJsonObject hands out its keys sorted, not in the order of the file, so of several bad
    // entries the first by key is the one reported.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString at = where + QLatin1Char('.') + it.key();
        // When no name matches, the result is 3, the number of sections, and the key is then tried
        // as a text or QXVer.
        const int section
            = int(std::find(std::begin(Sections), std::end(Sections), it.key()) - std::begin(Sections));
        if (section < int(std::size(Sections))) {
            readSection(it.value(), section, item, folder, at, budget);
            continue;
        }
        const SkinProperty *property = findSkinProperty(it.key().toLatin1());
        if (!property || it.key() != QLatin1String(property->name))
            manifestError(at, QStringLiteral("unknown key"));
        if (property->kind == SkinPropertyKind::QXVer) {
            item.setQXVer(std::uint8_t(integerValue(it.value(), 0, 255, at)));
        } else if (property->kind == SkinPropertyKind::Text && it.value().isString()) {
            item.setText(property->slot, it.value().toString());
        } else {
            // Reached by a text property whose value is not a string, and by a position, colour or
            // picture written outside its section.
            manifestError(at,
                property->kind == SkinPropertyKind::Text ? QStringLiteral("expected a text")
                                                         : QStringLiteral("belongs in its section"));
        }
    }
}

// Throws SkinFileError.
void readManifest(const QString &path, TItemsCollection &into)
{
    QFile file;
    if (openRegularFile(path, file) != RegularFileOpen::Opened)
        throw SkinFileError(QStringLiteral("Cannot open file %1").arg(path));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        manifestError(
            path, QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isArray())
        manifestError(path, QStringLiteral("expected an array of skins"));
    // Taken from the manifest's absolute path, so picture names do not depend on the current
    // directory.
    const QDir folder = QFileInfo(path).absoluteDir();
    const QJsonArray skins = document.array();
    SkinPictureBudget budget;
    // The item is added before it is read, so a skin that fails halfway stays in the collection
    // with the properties set until then. Messages count skins from 1.
    for (qsizetype i = 0; i < skins.size(); ++i)
        readSkin(skins.at(i), into.add(), folder, QStringLiteral("%1: skin %2").arg(path).arg(i + 1), budget);
}

} // namespace

QByteArray jsonString(const QString &text)
{
    // QJsonDocument takes an array or object, not a bare string, so the text is wrapped in an
    // array for Qt to escape and the two brackets are cut off again.
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// A 120 x 80 picture gives [120, 80]. This form is for listings: pictureFile accepts only a file
// name or null.
QByteArray pictureSizeJson(const QImage &picture)
{
    if (picture.isNull())
        return "null";
    return QByteArray("[") + QByteArray::number(picture.width()) + ", " + QByteArray::number(picture.height())
        + "]";
}

QByteArray skinsToJson(const TItemsCollection &skins, const PictureToJson &picture)
{
    QByteArray out = "[";
    for (int i = 0; i < skins.count(); ++i) {
        const TItemsCollectionItem &skin = skins.item(i);
        out += i == 0 ? "\n  {" : ",\n  {";
        // Starts as a plain line break and becomes a comma with a break after the first entry, so
        // no comma precedes the first or follows the last.
        const char *separator = "\n";
        for (const SkinProperty &property : skinProperties()) {
            if (property.kind == SkinPropertyKind::Text)
                out += separator + QByteArray("    \"") + property.name
                    + "\": " + jsonString(skin.text(property.slot));
            else if (property.kind == SkinPropertyKind::QXVer)
                out += separator + QByteArray("    \"QXVer\": ") + QByteArray::number(skin.qxVer());
            else
                continue;
            separator = ",\n";
        }
        // Each section opens with a comma, which relies on the loop above having written at least
        // one entry.
        for (int section = 0; section < int(std::size(Sections)); ++section) {
            out += QByteArray(",\n    \"") + Sections[section] + "\": {";
            const char *entrySeparator = "\n";
            for (const SkinProperty &property : skinProperties()) {
                if (!inSection(property, section))
                    continue;
                QByteArray value;
                if (section == 0)
                    value = QByteArray::number(qlonglong(skin.integer(property)));
                else if (section == 1)
                    value = colorJson(skin.color(property.slot));
                else
                    value = picture(i, property.name, skin.picture(property.slot));
                out += entrySeparator + QByteArray("      \"") + property.name + "\": " + value;
                entrySeparator = ",\n";
            }
            out += "\n    }";
        }
        out += "\n  }";
    }
    // An empty collection gives "[]" on one line.
    out += skins.count() > 0 ? "\n]\n" : "]\n";
    return out;
}

bool readSkinManifest(const QString &path, TItemsCollection &into, QString *error)
{
    // Cleared outside the guarded call, so even when the file cannot be opened no earlier skins
    // remain.
    into.clear();
    return catchSkinFileError([&] { readManifest(path, into); }, error);
}

} // namespace rz
