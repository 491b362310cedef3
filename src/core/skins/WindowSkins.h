#pragma once

#include "core/app/AppState.h"
#include "core/skins/SkinLayout.h"
#include "core/skins/SkinnedWindow.h"
#include "core/skins/TQXSkin.h"

#include <QStringList>
#include <cstdint>
#include <future>
#include <optional>
#include <vector>

namespace rz {

// The skins of the main window: the working list the user chooses from (the built-in skin first,
// then the skins of the skin files in the program folder), applying one of them to the window, and
// the choice recorded in the settings and the program state. It shows nothing itself: what went
// wrong comes back as the text of the box the window shows, captioned programCaption().
class WindowSkins final
{
public:
    WindowSkins(AppState &state, SkinnedWindow &window);

    // Builds the working list: the window gets an empty outline, the built-in skin is copied from
    // its container (which is emptied), then every entry of the program folder matching *.qxskin, in
    // the order the folder lists them, adds its skins in file order. A file that cannot be read
    // ends the scan there (false, the reader's message in error); the skins listed before stay. The files are
    // listed, not read whole: the list holds their skins' texts, numbers and colours, and a skin's
    // pictures are read from its file when it is applied (a thousand skin files would otherwise cost
    // every start their reading and their pictures' memory). checkListedFiles reads the rest. A file
    // unchanged since an earlier start is listed from the cache of listings in the cache folder
    // (SkinListCache), which is written again, on a worker thread, when it changed.
    bool loadSkins(TQXSkin &builtIn, QString *error = nullptr);

    // Reads whole the skin files that were only listed, in list order, as the skin list is about to
    // show: a file that fails now (a damaged picture) ends the list at its first skin, as a scan
    // that had read it whole would have, its reader's message in error. When the applied skin is
    // among the skins dropped, no row is the applied one any more (SkinIndex -1); the window keeps
    // it. True when the list changed. Reads each file once.
    bool checkListedFiles(QString *error = nullptr);

    // Puts the skin at index onto the window and records it. False, with error left alone, for an
    // index out of range; false with the incompatibility message in error for a skin whose Version
    // is not "QX3.0", or the reader's message for a skin whose file cannot be read now, and nothing
    // changes.
    bool applySkin(int index, QString *error = nullptr);

    // Applies the first skin whose Name is exactly name, else the first skin of the list.
    bool selectSkinByName(const QString &name, QString *error = nullptr);

    // The skins step of the window's creation, in two halves, so that the window's first page
    // request, which carries the chosen skin's style, can go out before the pictures are decoded.
    // loadAndChoose loads the list, going on with the skins read so far past a damaged skin file,
    // then chooses the skin named in the settings, or, when that one is incompatible, the first
    // skin of the list; it records the choice (SkinIndex, SkinName, SkinStyle). It returns the
    // messages of what went wrong (the damaged file's, the incompatible skin's), in the order they
    // happened, for the window to show. showChosenSkin puts the chosen skin onto the window; it
    // does nothing when no skin was chosen or it shows already, and is false with the reader's
    // message in error when the chosen skin's file cannot be read now. The chosen skin's pictures
    // are decoded on a worker thread meanwhile; showing waits for them.
    QStringList loadAndChoose(TQXSkin &builtIn);
    bool showChosenSkin(QString *error = nullptr);

    // A click on a row of the skin list: a row other than the applied skin's is applied. Returns the
    // row the list is to select: the clicked one, or 0 when the skin could not be applied (why in
    // error, as applySkin says it).
    int chooseRow(int row, QString *error = nullptr);

    // Cuts the window's outline from a background picture: magenta, exactly, is cut away.
    void applyWindowRegion(const QImage &background);

    // The working list; the pictures of a skin read from a file are empty here.
    const TItemsCollection &skins() const { return m_skins.items(); }
    // The row of the applied skin, -1 for none.
    int appliedIndex() const { return m_state.skinIndex; }
    // ColorConfig of the applied skin: the background of selected rows in the owner-drawn lists.
    std::uint32_t selectionColor() const { return m_selectionColor; }

private:
    // Where a skin of the list comes from: its file (empty for the built-in skin) and its place
    // there; whether that file has been read whole without a fault.
    struct SkinSource
    {
        QString path;
        int index = 0;
        bool checked = false;
    };

    // Checks and records the choice of the skin at index (applySkin's first half).
    bool chooseSkin(int index, QString *error);
    int indexOfName(const QString &name) const;
    // The skin at index with its pictures, read again from its file; marks the file checked.
    // None when the file cannot be read now, the reader's message in error.
    std::optional<TItemsCollectionItem> completeSkin(int index, QString *error);
    // Drops the skin at index, the other skins of its file and every skin after them.
    void dropFileOf(int index);
    void showLayout(const SkinLayout &layout);

    AppState &m_state;
    SkinnedWindow &m_window;
    TQXSkin m_skins;
    std::vector<SkinSource> m_sources;
    std::uint32_t m_selectionColor = 0;
    bool m_chosenShown = false;
    // The chosen skin's layout, decoded from a copy of the skin on a worker thread.
    std::future<SkinLayout> m_chosenLayout;
    // The skin list cache being written on a worker thread; waited for when the skins go.
    std::future<void> m_cacheSaved;
};

// The version text a skin must carry to be applied.
inline QString compatibleSkinVersion()
{
    return QStringLiteral("QX3.0");
}

} // namespace rz
