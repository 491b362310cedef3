#include "core/skins/WindowSkins.h"

#include "base/Logging.h"
#include "core/skins/BitToFrm.h"
#include "core/skins/SkinListCache.h"
#include "core/skins/SkinPictureReader.h"

#include <QBuffer>
#include <QDirIterator>
#include <optional>
#include <utility>

namespace rz {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Adds a problem's message and clears it for the next step; no message (an index out of range is
// refused silently) adds nothing.
void addProblem(QStringList &problems, QString &message)
{
    if (!message.isEmpty())
        problems << std::exchange(message, QString());
}

const QString IncompatibleText = QStringLiteral("Selected skin is not compatible.");

} // namespace

WindowSkins::WindowSkins(AppState &state, SkinnedWindow &window)
    : m_state(state)
    , m_window(window)
{
}

bool WindowSkins::loadSkins(TQXSkin &builtIn, QString *error)
{
    // Nothing of the window shows until a skin has been applied.
    m_window.setOutline(QRegion());

    TItemsCollection &list = m_skins.items();
    if (builtIn.items().count() > 0) {
        list.add().assign(builtIn.items().item(0));
        m_sources.push_back({ QString(), 0, true });
    }
    builtIn.items().clear();

    // Every kind of entry, hidden ones and folders included, in the order the folder lists them.
    QDirIterator entries(m_state.paths.programFolder, { QStringLiteral("*.qxskin") },
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    TQXSkin read;
    // Files unchanged since an earlier start are listed from the cache of their listings.
    SkinListCache cache(SkinListCache::fileIn(m_state.paths.cacheFolder));
    while (entries.hasNext()) {
        entries.next();
        const QString path = m_state.paths.programFolder + entries.fileName();
        // A file that cannot be read ends the scan before its skins.
        if (!cache.list(path, read.items(), error))
            return false;
        for (int i = 0; i < read.items().count(); ++i) {
            list.add().assign(read.items().item(i));
            m_sources.push_back({ path, i, false });
        }
    }
    // Written on a worker: syncing the file can wait on a busy disk, and the start needs nothing of it.
    // The listings go with the worker's end, not with the future holding the task. A start that
    // found every file as cached starts no worker.
    if (!cache.needsSave())
        return true;
    m_cacheSaved = std::async(std::launch::async, [cache = std::move(cache)]() mutable {
        SkinListCache saving = std::move(cache);
        if (QString error; !saving.save(&error))
            qCWarning(lcApp) << "the skin list cache could not be written:" << error;
    });
    return true;
}

std::optional<TItemsCollectionItem> WindowSkins::completeSkin(int index, QString *error)
{
    SkinSource &source = m_sources.at(index);
    if (source.path.isEmpty())
        return m_skins.items().item(index);
    TQXSkin read;
    if (!read.items().loadFromFile(source.path, error))
        return std::nullopt;
    // A file changed since it was listed may hold fewer skins now.
    if (source.index >= read.items().count()) {
        setError(error, QStringLiteral("Stream read error"));
        return std::nullopt;
    }
    for (SkinSource &other : m_sources) {
        if (other.path == source.path)
            other.checked = true;
    }
    return read.items().item(source.index);
}

void WindowSkins::dropFileOf(int index)
{
    int first = index;
    while (first > 0 && m_sources.at(first - 1).path == m_sources.at(index).path)
        --first;
    m_skins.items().truncate(first);
    m_sources.resize(first);
    if (m_state.skinIndex >= first)
        m_state.skinIndex = -1;
}

bool WindowSkins::checkListedFiles(QString *error)
{
    for (int i = 0; i < int(m_sources.size()); ++i) {
        if (m_sources.at(i).checked)
            continue;
        TQXSkin read;
        if (!read.items().loadFromFile(m_sources.at(i).path, error)) {
            dropFileOf(i);
            return true;
        }
        for (int j = i; j < int(m_sources.size()) && m_sources.at(j).path == m_sources.at(i).path; ++j)
            m_sources.at(j).checked = true;
    }
    return false;
}

bool WindowSkins::applySkin(int index, QString *error)
{
    if (index < 0 || index >= m_skins.items().count())
        return false;
    // An incompatible skin gets its message without its file being read.
    if (m_skins.items().item(index).version() != compatibleSkinVersion())
        return chooseSkin(index, error);
    const std::optional<TItemsCollectionItem> skin = completeSkin(index, error);
    if (!skin || !chooseSkin(index, error))
        return false;
    showLayout(skinLayout(*skin));
    return true;
}

bool WindowSkins::chooseSkin(int index, QString *error)
{
    const TItemsCollection &list = m_skins.items();
    if (index < 0 || index >= list.count())
        return false;
    const TItemsCollectionItem &skin = list.item(index);
    if (skin.version() != compatibleSkinVersion()) {
        setError(error, IncompatibleText);
        return false;
    }
    m_state.skinIndex = index;
    m_state.settings.setSkinName(skin.name().left(SettingsRecord::SkinNameCapacity));
    m_state.skinStyle = skin.style();
    m_chosenShown = false;
    // A layout decoded ahead for an earlier choice is not this skin's.
    m_chosenLayout = {};
    return true;
}

bool WindowSkins::showChosenSkin(QString *error)
{
    const TItemsCollection &list = m_skins.items();
    if (m_chosenShown || m_state.skinIndex < 0 || m_state.skinIndex >= list.count())
        return true;
    if (m_chosenLayout.valid()) {
        showLayout(m_chosenLayout.get());
        return true;
    }
    const std::optional<TItemsCollectionItem> skin = completeSkin(m_state.skinIndex, error);
    if (!skin)
        return false;
    showLayout(skinLayout(*skin));
    return true;
}

void WindowSkins::showLayout(const SkinLayout &layout)
{
    m_window.applySkinLayout(layout);
    m_selectionColor = layout.configColor;
    applyWindowRegion(layout.back);
    m_chosenShown = true;
}

int WindowSkins::indexOfName(const QString &name) const
{
    int index = 0;
    if (!name.isEmpty()) {
        const TItemsCollection &list = m_skins.items();
        for (int i = 0; i < list.count(); ++i) {
            if (list.item(i).name() == name) {
                index = i;
                break;
            }
        }
    }
    return index;
}

bool WindowSkins::selectSkinByName(const QString &name, QString *error)
{
    return applySkin(indexOfName(name), error);
}

QStringList WindowSkins::loadAndChoose(TQXSkin &builtIn)
{
    QStringList problems;
    // A damaged skin file ends the scan, not the window: its message is kept for the window and
    // the window goes on with the skins read so far.
    if (QString damaged; !loadSkins(builtIn, &damaged))
        problems << damaged;
    // An incompatible skin named in the settings (a file chosen long ago) gets its message, and the
    // window goes on with the first skin, the built-in one: without a skin it would never show, nor
    // could its configuration be reached to choose another.
    // The chosen skin's file is read whole now, for its pictures: when that fails, the list ends
    // before that file, as a scan that had read it would have ended, and the choice is made again.
    std::optional<TItemsCollectionItem> skin;
    for (;;) {
        const int named = indexOfName(m_state.settings.skinName());
        QString refused;
        if (!chooseSkin(named, &refused)) {
            addProblem(problems, refused);
            if (named == 0 || !chooseSkin(0, &refused)) {
                addProblem(problems, refused);
                return problems;
            }
        }
        QString damaged;
        skin = completeSkin(m_state.skinIndex, &damaged);
        if (skin)
            break;
        problems << damaged;
        dropFileOf(m_state.skinIndex);
    }
    // The first picture read of a run looks up Qt's image format plugins, which reads the
    // environment. The web engine changes the environment as it starts, on this thread, and a
    // read on another thread meanwhile can crash: the look-up is done here, before the worker.
    // (A reader told its format reads the plugins' descriptions only, and loads no plugin for a
    // format Qt reads itself.)
    {
        QBuffer nothing;
        QImageReader reader(&nothing, "png");
        readOnlyInGivenFormat(reader);
        reader.canRead();
    }
    // Decoding the pictures takes a while (tens of milliseconds for a large skin) and the window
    // shows the skin only later: a worker decodes them meanwhile, from a copy of its own, so the
    // list's skin is never touched from two threads.
    m_chosenLayout = std::async(std::launch::async, [skin = std::move(*skin)] { return skinLayout(skin); });
    return problems;
}

int WindowSkins::chooseRow(int row, QString *error)
{
    if (row != m_state.skinIndex && !applySkin(row, error))
        return 0;
    return row;
}

void WindowSkins::applyWindowRegion(const QImage &background)
{
    m_window.setOutline(regionFromBitmap(background, OutlineKey, OutlineTolerance));
}

} // namespace rz
