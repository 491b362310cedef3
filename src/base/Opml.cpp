/*
 * Keeps an OPML list of news sources as a tree of nodes, so that elements and attributes with no
 * meaning here survive a change. parse builds the tree, sources, addSource and removeSource work
 * on it, and toBytes writes it out. They agree on the number of a source because each gets it from
 * numberSources, which works it out from the tree anew on every call. The functions at the end
 * wrap this in reading a file, changing the list and replacing the user's file; the caller sees to
 * it that no other writer comes between the read and the write.
 */
#include "base/Opml.h"

#include "base/RegularFile.h"
#include "base/SaveFile.h"

#include <QFile>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <vector>

namespace rz {

// One piece of the document: an element with its attributes as written, a text or a comment.
struct OpmlDocument::Node
{
    enum class Kind
    {
        Element,
        Text,
        Comment,
    };
    Kind kind = Kind::Element;
    QString name; // element name as written, prefix included
    QList<std::pair<QString, QString>> attributes;
    QString text;
    std::vector<std::unique_ptr<Node>> children;

    // A deep copy that shares no node with the original: toBytes changes its copy and relies on
    // this.
    std::unique_ptr<Node> clone() const
    {
        auto copy = std::make_unique<Node>();
        copy->kind = kind;
        copy->name = name;
        copy->attributes = attributes;
        copy->text = text;
        for (const auto &child : children)
            copy->children.push_back(child->clone());
        return copy;
    }

    // The attribute's value; attribute names are matched ignoring case, as list writers differ.
    QString attribute(QStringView key) const
    {
        for (const auto &[name, value] : attributes) {
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                return value;
        }
        // An absent attribute reads like an empty one; isSource and the name fallback in sources()
        // count on that.
        return {};
    }
    bool hasAttribute(QStringView key) const
    {
        for (const auto &attribute : attributes) {
            if (attribute.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    // Changes the first match in place and keeps its spelling, so an outline written with
    // Number="4" does not gain a second attribute named number.
    void setAttribute(const QString &key, const QString &value)
    {
        for (auto &[name, old] : attributes) {
            if (name.compare(key, Qt::CaseInsensitive) == 0) {
                old = value;
                return;
            }
        }
        attributes.append({ key, value });
    }
    Node *child(QStringView childName) const
    {
        for (const auto &c : children) {
            if (c->kind == Kind::Element && c->name.compare(childName, Qt::CaseInsensitive) == 0)
                return c.get();
        }
        return nullptr;
    }
};

namespace {

using Node = OpmlDocument::Node;

// An outline without an address, such as one that only groups others, is no source and takes no
// number, but collectSources still looks inside it.
bool isSource(const Node &node)
{
    return node.kind == Node::Kind::Element && node.name.compare(u"outline", Qt::CaseInsensitive) == 0
        && !node.attribute(u"xmlUrl").trimmed().isEmpty();
}

// A parent comes before its children, so the result is in document order, which the numbering by
// position depends on.
void collectSources(Node &node, std::vector<Node *> &out)
{
    if (isSource(node))
        out.push_back(&node);
    for (const auto &child : node.children)
        collectSources(*child, out);
}

// A number attribute that counts: a whole number from 1 to MaxNumber; 0 otherwise.
int givenNumber(const Node &node)
{
    bool ok = false;
    // Text such as "7a" or a value too large for an int fails the conversion and ends as 0, like a
    // missing attribute.
    const int number = node.attribute(u"number").trimmed().toInt(&ok);
    return ok && number >= 1 && number <= OpmlDocument::MaxNumber ? number : 0;
}

// The node belongs to the tree given to numberSources, so an entry must not be used after its
// outline is removed or the tree replaced.
struct NumberedSource
{
    Node *node;
    int number;
};

// The numbers of the sources by the rule the header describes.
std::vector<NumberedSource> numberSources(Node &root)
{
    std::vector<Node *> nodes;
    collectSources(root, nodes);
    std::vector<NumberedSource> numbered;
    numbered.reserve(nodes.size());
    QSet<int> claimed;
    // First pass: the first source to state a number keeps it. A later one stating the same number
    // falls back to 0 and is numbered below, as if it had stated none.
    for (Node *node : nodes) {
        int number = givenNumber(*node);
        if (claimed.contains(number))
            number = 0;
        if (number)
            claimed.insert(number);
        numbered.push_back({ node, number });
    }
    QSet<int> used = claimed;
    int highest = 0;
    for (int n : claimed)
        highest = std::max(highest, n);
    // Past MaxNumber the lowest free number instead, so that every number survives being written;
    // the lowest free one only grows, as numbers are only added.
    int lowestFree = 1;
    const auto nextNumber = [&] {
        if (highest < OpmlDocument::MaxNumber)
            return highest + 1;
        while (used.contains(lowestFree))
            ++lowestFree;
        return lowestFree;
    };
    // Second pass, after all stated numbers are known, so that no position takes a number stated
    // further down. Sources stating none, 3, none, 3 become 1, 3, 4, 5: the third finds its
    // position 3 taken and gets 3 + 1, the fourth lost its duplicate 3 and finds position 4 just
    // handed out. This is why the test is against used and not claimed.
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        if (numbered[i].number)
            continue;
        const int position = int(i) + 1;
        const int number = used.contains(position) ? nextNumber() : position;
        numbered[i].number = number;
        used.insert(number);
        highest = std::max(highest, number);
    }
    return numbered;
}

std::unique_ptr<Node> element(const QString &name)
{
    auto node = std::make_unique<Node>();
    node->name = name;
    return node;
}

QString readError(const QXmlStreamReader &reader)
{
    if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("plik listy źródeł urywa się w wierszu %1").arg(reader.lineNumber());
    return QStringLiteral("plik listy źródeł jest uszkodzony (wiersz %1, kolumna %2)")
        .arg(reader.lineNumber())
        .arg(reader.columnNumber());
}

void writeNode(QXmlStreamWriter &writer, const Node &node)
{
    switch (node.kind) {
    case Node::Kind::Text:
        // The reader has already resolved entities in the text; writeCharacters escapes it again.
        writer.writeCharacters(node.text);
        return;
    case Node::Kind::Comment:
        writer.writeComment(node.text);
        return;
    case Node::Kind::Element:
        break;
    }
    writer.writeStartElement(node.name);
    for (const auto &[name, value] : node.attributes)
        writer.writeAttribute(name, value);
    for (const auto &child : node.children)
        writeNode(writer, *child);
    writer.writeEndElement();
}

} // namespace

// Starts a list with a titled head and an empty body. The body has to be there, since addSource
// appends to it without a check.
OpmlDocument::OpmlDocument()
    : m_root(element(QStringLiteral("opml")))
{
    m_root->attributes.append({ QStringLiteral("version"), QStringLiteral("2.0") });
    auto head = element(QStringLiteral("head"));
    auto title = element(QStringLiteral("title"));
    auto text = std::make_unique<Node>();
    text->kind = Node::Kind::Text;
    text->text = QStringLiteral("Źródła wiadomości");
    title->children.push_back(std::move(text));
    head->children.push_back(std::move(title));
    m_root->children.push_back(std::move(head));
    m_root->children.push_back(element(QStringLiteral("body")));
}

// The destructor and the moves are defaulted here because Node is a complete type only in this
// file, and deleting one needs that.
OpmlDocument::~OpmlDocument() = default;
OpmlDocument::OpmlDocument(const OpmlDocument &other)
    : m_root(other.m_root->clone())
{
}
OpmlDocument &OpmlDocument::operator=(const OpmlDocument &other)
{
    // The clone is finished before the old tree is let go, so a copy that throws leaves this list
    // as it was.
    if (this != &other)
        m_root = other.m_root->clone();
    return *this;
}
// A moved-from document has no root, and the other methods use the root unchecked: it may only be
// destroyed or assigned to.
OpmlDocument::OpmlDocument(OpmlDocument &&) noexcept = default;
OpmlDocument &OpmlDocument::operator=(OpmlDocument &&) noexcept = default;

std::optional<OpmlDocument> OpmlDocument::parse(const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &why) -> std::optional<OpmlDocument> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.size() > MaxFileBytes)
        return fail(QStringLiteral("plik listy źródeł jest za duży"));
    QXmlStreamReader reader(bytes);
    // Prefixes and xmlns attributes stay as written, so that writing back keeps them.
    reader.setNamespaceProcessing(false);
    std::unique_ptr<Node> root;
    // The chain of elements from the root to the one being read. The pointers stay good while the
    // tree grows, as a growing children vector moves the owning pointers and not the nodes.
    std::vector<Node *> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto node = element(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute &a : reader.attributes())
                node->attributes.append({ a.qualifiedName().toString(), a.value().toString() });
            // Taken before node is moved into the tree, where it is empty afterwards.
            Node *raw = node.get();
            if (open.empty()) {
                if (raw->name.compare(u"opml", Qt::CaseInsensitive) != 0)
                    return fail(QStringLiteral("to nie jest lista źródeł OPML"));
                root = std::move(node);
            } else {
                open.back()->children.push_back(std::move(node));
            }
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            // The reader reports an end only for an element it has started, so open is not empty
            // here.
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Whitespace between elements is dropped, because toBytes lays the document out
            // afresh; keeping it would add to the new indentation.
            if (!open.empty() && !reader.isWhitespace()) {
                auto text = std::make_unique<Node>();
                text->kind = Node::Kind::Text;
                text->text = reader.text().toString();
                open.back()->children.push_back(std::move(text));
            }
            break;
        case QXmlStreamReader::Comment:
            // A comment before or after the root element has no parent to hang from and is not
            // kept.
            if (!open.empty()) {
                auto comment = std::make_unique<Node>();
                comment->kind = Node::Kind::Comment;
                comment->text = reader.text().toString();
                open.back()->children.push_back(std::move(comment));
            }
            break;
        // Processing instructions and a document type have no node kind, so they are not written
        // back.
        default:
            break;
        }
    }
    // Comes before the tests of root, because a file that breaks off halfway leaves a root as
    // well, holding only the sources read so far.
    if (reader.hasError())
        return fail(readError(reader));
    if (!root)
        return fail(QStringLiteral("to nie jest lista źródeł OPML"));
    // addSource relies on this refusal when it uses the body unchecked.
    if (!root->child(u"body"))
        return fail(QStringLiteral("w liście źródeł brakuje części body"));
    OpmlDocument document;
    document.m_root = std::move(root);
    return document;
}

QList<OpmlSource> OpmlDocument::sources() const
{
    QList<OpmlSource> list;
    for (const NumberedSource &s : numberSources(*m_root)) {
        QString name = s.node->attribute(u"text").simplified();
        if (name.isEmpty())
            name = s.node->attribute(u"title").simplified();
        const QString url = s.node->attribute(u"xmlUrl").trimmed();
        // The name is never empty: text comes first, then title, then the address, which isSource
        // has found not to be blank.
        list.append({ s.number, name.isEmpty() ? url : name, url });
    }
    return list;
}

std::optional<int> OpmlDocument::addSource(const QString &feedUrl, const QString &name, QString *error)
{
    const auto fail = [error](const QString &why) -> std::optional<int> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QUrl url(feedUrl.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return fail(QStringLiteral("to nie jest adres kanału (http:// lub https://)"));
    const QString address = url.toString(QUrl::FullyEncoded);
    int highest = 0;
    for (const NumberedSource &s : numberSources(*m_root)) {
        // Compared as QUrl and not as text, so an address that differs only in the letter case of
        // its host still counts as the same feed.
        if (QUrl(s.node->attribute(u"xmlUrl").trimmed()) == url)
            return fail(QStringLiteral("ten kanał już jest na liście"));
        highest = std::max(highest, s.number);
    }
    if (highest >= MaxNumber)
        return fail(QStringLiteral("na liście nie ma już wolnego numeru"));
    // Every refusal lies above this point, so a failed call leaves the tree unchanged. Gaps are
    // not filled: with 1, 2 and 5 in the list the new source gets 6.
    const int number = highest + 1;
    // Sources numbered by position get their numbers written, so the new one moves none of them.
    for (const NumberedSource &s : numberSources(*m_root))
        s.node->setAttribute(QStringLiteral("number"), QString::number(s.number));
    const QString title = name.simplified().isEmpty() ? address : name.simplified();
    auto outline = element(QStringLiteral("outline"));
    outline->attributes = {
        { QStringLiteral("text"), title },
        { QStringLiteral("type"), QStringLiteral("rss") },
        { QStringLiteral("xmlUrl"), address },
        { QStringLiteral("number"), QString::number(number) },
    };
    // The constructor makes a body and parse refuses a list without one, so child() finds it.
    m_root->child(u"body")->children.push_back(std::move(outline));
    return number;
}

bool OpmlDocument::removeSource(int number)
{
    const std::vector<NumberedSource> numbered = numberSources(*m_root);
    const auto found = std::find_if(
        numbered.begin(), numbered.end(), [number](const auto &s) { return s.number == number; });
    if (found == numbered.end())
        return false;
    // The numbers are written down before the outline goes, or sources numbered by position would
    // move up. Of three sources without numbers, removing 2 leaves 1 and 3 instead of 1 and 2.
    for (const NumberedSource &s : numbered)
        s.node->setAttribute(QStringLiteral("number"), QString::number(s.number));
    // The outline's parent is found from the root: nodes keep no parent links.
    std::vector<Node *> stack { m_root.get() };
    while (!stack.empty()) {
        Node *node = stack.back();
        stack.pop_back();
        auto &children = node->children;
        for (auto it = children.begin(); it != children.end(); ++it) {
            if (it->get() == found->node) {
                // Destroys the outline with everything nested in it, other sources included. The
                // iterator and found->node are dead after this, hence the immediate return.
                children.erase(it);
                return true;
            }
            stack.push_back(it->get());
        }
    }
    return false;
}

QByteArray OpmlDocument::toBytes() const
{
    // Numbers go into a copy, so that writing does not change the document. The bytes state a
    // number for each source, and a later parse no longer depends on positions.
    std::unique_ptr<Node> copy = m_root->clone();
    for (const NumberedSource &s : numberSources(*copy))
        s.node->setAttribute(QStringLiteral("number"), QString::number(s.number));
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writeNode(writer, *copy);
    writer.writeEndDocument();
    return bytes;
}

OpmlFile readOpmlFile(const QString &path)
{
    OpmlFile result;
    QFile file;
    switch (openRegularFile(path, file)) {
    case RegularFileOpen::Opened:
        break;
    case RegularFileOpen::Missing:
        result.status = OpmlFile::Status::Missing;
        return result;
    case RegularFileOpen::NotRegular:
        result.status = OpmlFile::Status::Damaged;
        result.error = QStringLiteral("w miejscu listy źródeł %1 nie ma zwykłego pliku").arg(path);
        return result;
    // A file that is there but cannot be read counts as Damaged, not Missing: Missing would let
    // listToChange start from the default list and the user's own would be overwritten.
    case RegularFileOpen::Denied:
    case RegularFileOpen::Failed:
        result.status = OpmlFile::Status::Damaged;
        result.error = QStringLiteral("nie można odczytać listy źródeł %1").arg(path);
        return result;
    }
    const QByteArray bytes = readBounded(file, OpmlDocument::MaxFileBytes);
    QString why;
    std::optional<OpmlDocument> document = OpmlDocument::parse(bytes, &why);
    // Tested before the parse result, since a read that fails partway can also leave bytes that do
    // not parse, and the read error is the real cause.
    if (file.error() != QFileDevice::NoError) {
        result.status = OpmlFile::Status::Damaged;
        result.error = QStringLiteral("nie można odczytać listy źródeł %1").arg(path);
    } else if (!document) {
        result.status = OpmlFile::Status::Damaged;
        result.error = why;
    } else {
        result.status = OpmlFile::Status::Read;
        result.document = std::move(*document);
    }
    return result;
}

bool writeOpmlFile(const QString &path, const OpmlDocument &document, QString *error)
{
    return saveFileAtomically(path, document.toBytes(), error);
}

namespace {

// The list a change of the user's list starts from: the user's own, or the default one when the
// user has none yet (or an empty list when neither is there). nullopt when the user's is damaged.
std::optional<OpmlDocument> listToChange(const QString &path, const QString &defaultPath, QString *error)
{
    OpmlFile file = readOpmlFile(path);
    // Only a missing list takes the default one. A default that is missing or damaged is passed
    // over without an error, and the change then starts from the empty document.
    if (file.status == OpmlFile::Status::Missing && !defaultPath.isEmpty()) {
        OpmlFile fallback = readOpmlFile(defaultPath);
        if (fallback.status == OpmlFile::Status::Read)
            file = std::move(fallback);
    }
    if (file.status == OpmlFile::Status::Damaged) {
        if (error)
            *error = file.error;
        return std::nullopt;
    }
    return std::move(file.document);
}

} // namespace

std::optional<int> addSourceToFile(const QString &path, const QString &defaultPath, const QString &feedUrl,
    const QString &name, QString *error)
{
    std::optional<OpmlDocument> document = listToChange(path, defaultPath, error);
    if (!document)
        return std::nullopt;
    const std::optional<int> number = document->addSource(feedUrl, name, error);
    // A refused source stops here before anything is written. The result goes to path even when
    // the list came from defaultPath, so the first change gives the user a full copy of the
    // default list plus the new source.
    if (!number || !writeOpmlFile(path, *document, error))
        return std::nullopt;
    return number;
}

// Works before the user has a list too: the default sources without the removed one then become
// the user's file.
bool removeSourceFromFile(const QString &path, const QString &defaultPath, int number, QString *error)
{
    std::optional<OpmlDocument> document = listToChange(path, defaultPath, error);
    if (!document)
        return false;
    if (!document->removeSource(number)) {
        if (error)
            *error = QStringLiteral("na liście nie ma źródła numer %1").arg(number);
        return false;
    }
    return writeOpmlFile(path, *document, error);
}

} // namespace rz
