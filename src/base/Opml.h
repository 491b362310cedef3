#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace rz {

// One news source of an OPML list: an outline with a feed address.
struct OpmlSource
{
    int number = 0;
    QString name; // the outline's text, or its title, or the feed address when it has neither
    QString feedUrl;
};

// An OPML list of news sources, read so that writing it back keeps what it does not understand
// (other outlines, their attributes, the head, comments).
//
// Every outline with an xmlUrl, at any depth, is a source. Its number is its number attribute (a
// whole number from 1 to MaxNumber) where it has one; otherwise its position from 1 among the
// sources. The numbers stay unique by this rule, taken in the order of the file:
//  - a number attribute already claimed by an earlier source's number attribute (or not a whole
//    number in range) counts as absent;
//  - a source without a number takes its position when no source claims it by attribute and no
//    earlier source has it, and otherwise the number after the highest one in use so far (the
//    lowest number not in use once that would pass MaxNumber).
// Writing the list back gives every source its number as an attribute, so that removing or
// inserting a source later moves no other source's number.
class OpmlDocument final
{
public:
    static constexpr int MaxNumber = 999999;
    // A list file larger than this is not a list of news sources.
    static constexpr qsizetype MaxFileBytes = 4 * 1024 * 1024;

    OpmlDocument();
    ~OpmlDocument();
    OpmlDocument(const OpmlDocument &other);
    OpmlDocument &operator=(const OpmlDocument &other);
    OpmlDocument(OpmlDocument &&) noexcept;
    OpmlDocument &operator=(OpmlDocument &&) noexcept;

    // The document of bytes, or nullopt with the reason in Polish in error.
    static std::optional<OpmlDocument> parse(const QByteArray &bytes, QString *error = nullptr);

    // The sources in the order of the file, each with its number.
    QList<OpmlSource> sources() const;

    // Adds a source with the feed address (http or https) at the end of the body, under the next
    // number after the highest in use; its name is name, or the address when name is empty.
    // Returns its number, or nullopt with the reason in Polish (a bad address, one already listed).
    std::optional<int> addSource(const QString &feedUrl, const QString &name = {}, QString *error = nullptr);
    // Removes the source with that number (its outline and what it holds); false when none has it.
    bool removeSource(int number);

    // The document as OPML 2.0 in UTF-8, every source with its number attribute.
    QByteArray toBytes() const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

// What reading a list file gave: the document, or why there is none.
struct OpmlFile
{
    enum class Status
    {
        Read,
        Missing, // no file at the path
        Damaged, // a file that is not a readable list: error says why; never overwrite it unasked
    };
    Status status = Status::Missing;
    OpmlDocument document;
    QString error;
};

// Reads the list file at path.
OpmlFile readOpmlFile(const QString &path);
// Writes document to path through the program's save helper; false with the reason in Polish.
bool writeOpmlFile(const QString &path, const OpmlDocument &document, QString *error = nullptr);

// Adds a source to the user's list file at path and saves it. Without that file the list starts as
// the default list at defaultPath, so the sources offered so far keep their numbers. A damaged
// list is refused and left as it is. Returns the new source's number, or nullopt with the reason
// in Polish.
std::optional<int> addSourceToFile(const QString &path, const QString &defaultPath, const QString &feedUrl,
    const QString &name = {}, QString *error = nullptr);
// Removes the source with that number the same way; false with the reason in Polish.
bool removeSourceFromFile(
    const QString &path, const QString &defaultPath, int number, QString *error = nullptr);

} // namespace rz
