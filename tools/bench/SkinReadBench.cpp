// Reading skin files against decoding the same PNG data alone: a folder of 10 skin files of 33
// pictures each (the built-in skin's pictures, the empty ones filled), read with the skin reader,
// beside QImage decoding the 330 PNG streams those files hold. The difference is the reader's
// own cost: the file, the object stream and the copies around the PNG decoder.
#include "core/skins/DefaultSkin.h"
#include "core/skins/SkinFileWriter.h"
#include "core/skins/TItemsCollection.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int FileCount = 10;

struct Fixture
{
    QTemporaryDir dir;
    QStringList files;
    QList<QByteArray> pngs;
};

const Fixture &fixture()
{
    static const std::unique_ptr<Fixture> made = [] {
        auto f = std::make_unique<Fixture>();
        rz::TItemsCollection skins;
        rz::TItemsCollectionItem &skin = skins.add();
        skin.assign(rz::defaultSkin());
        for (int i = 0; i < rz::TItemsCollectionItem::PictureCount; ++i) {
            if (skin.picture(i).isNull())
                skin.setPicture(i, skin.picture(i - 1));
        }
        for (int n = 0; n < FileCount; ++n) {
            skin.setName(QStringLiteral("Skórka %1").arg(n));
            const QString path = QDir(f->dir.path()).filePath(QStringLiteral("skin%1.qxskin").arg(n));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(rz::writeSkinFile(skins)) < 0)
                std::abort();
            f->files << path;
            // The writer encodes each picture the same way every time: these are the files' PNG streams.
            for (int i = 0; i < rz::TItemsCollectionItem::PictureCount; ++i) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                QImageWriter(&buffer, "png").write(skin.picture(i));
                f->pngs << png;
            }
        }
        return f;
    }();
    return *made;
}

void ReadSkinFolder(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        for (const QString &path : f.files) {
            rz::TItemsCollection skins;
            skins.loadFromFile(path);
            benchmark::DoNotOptimize(skins.count());
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}

void DecodePngDataAlone(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        for (const QByteArray &png : f.pngs) {
            QImage image;
            image.loadFromData(png, "PNG");
            benchmark::DoNotOptimize(image.width());
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}

} // namespace

BENCHMARK(ReadSkinFolder)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DecodePngDataAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
