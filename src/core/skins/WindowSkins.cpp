#include "core/skins/WindowSkins.h"

#include "core/skins/BitToFrm.h"
#include "core/skins/SkinFileError.h"
#include "core/skins/SkinPictureReader.h"

#include <QBuffer>
#include <QDirIterator>

namespace rz {

namespace {

const QString Caption = QStringLiteral("Rozbudzik!");

} // namespace

WindowSkins::WindowSkins(AppState &state, MessageBoxes &messages, SkinnedWindow &window)
    : m_state(state)
    , m_messages(messages)
    , m_window(window)
{
}

void WindowSkins::loadSkins(TQXSkin &builtIn)
{
    // Nothing of the window shows until a skin has been applied.
    m_window.setOutline(QRegion());

    TItemsCollection &list = m_skins.items();
    if (builtIn.items().count() > 0)
        list.add().assign(builtIn.items().item(0));
    builtIn.items().clear();

    // Every kind of entry, hidden ones and folders included, in the order the folder lists them.
    QDirIterator entries(m_state.paths.programFolder, { QStringLiteral("*.qxskin") },
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    TQXSkin read;
    while (entries.hasNext()) {
        entries.next();
        read.items().loadFromFile(m_state.paths.programFolder + entries.fileName());
        for (int i = 0; i < read.items().count(); ++i)
            list.add().assign(read.items().item(i));
    }
}

bool WindowSkins::applySkin(int index)
{
    if (!chooseSkin(index))
        return false;
    showChosenSkin();
    return true;
}

bool WindowSkins::chooseSkin(int index)
{
    const TItemsCollection &list = m_skins.items();
    if (index < 0 || index >= list.count())
        return false;
    const TItemsCollectionItem &skin = list.item(index);
    if (skin.version() != compatibleSkinVersion()) {
        m_messages.show(QStringLiteral("Selected skin is not compatible."), Caption, MessageIcon::Error);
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

void WindowSkins::showChosenSkin()
{
    const TItemsCollection &list = m_skins.items();
    if (m_chosenShown || m_state.skinIndex < 0 || m_state.skinIndex >= list.count())
        return;
    // Decoded from a copy either way: the list keeps every skin's pictures encoded.
    const SkinLayout layout = m_chosenLayout.valid()
        ? m_chosenLayout.get()
        : skinLayout(TItemsCollectionItem(list.item(m_state.skinIndex)));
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

bool WindowSkins::selectSkinByName(const QString &name)
{
    return applySkin(indexOfName(name));
}

void WindowSkins::loadAndChoose(TQXSkin &builtIn)
{
    // A damaged skin file ends the scan, not the window: its message is shown and the window goes
    // on with the skins read so far.
    try {
        loadSkins(builtIn);
    } catch (const SkinFileError &error) {
        m_messages.show(error.message(), Caption, MessageIcon::Error);
    }
    // An incompatible skin named in the settings (a file chosen long ago) gets its message, and the
    // window goes on with the first skin, the built-in one: without a skin it would never show, nor
    // could its configuration be reached to choose another.
    const int named = indexOfName(m_state.settings.skinName());
    if (!chooseSkin(named) && (named == 0 || !chooseSkin(0)))
        return;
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
    const TItemsCollectionItem skin = m_skins.items().item(m_state.skinIndex);
    m_chosenLayout = std::async(std::launch::async, [skin] { return skinLayout(skin); });
}

int WindowSkins::chooseRow(int row)
{
    if (row != m_state.skinIndex && !applySkin(row))
        return 0;
    return row;
}

void WindowSkins::applyWindowRegion(const QImage &background)
{
    m_window.setOutline(regionFromBitmap(background, OutlineKey, OutlineTolerance));
}

} // namespace rz
