// Reading skin files against decoding the same PNG data alone: a folder of 10 skin files of 33
// pictures each (the built-in skin's pictures, the empty ones filled), read with the skin reader,
// beside QImage decoding the 330 PNG streams cut out of those very files. The difference is the
// reader's own cost: the file, the object stream and the work around the PNG decoder. The reader
// keeps pictures encoded until they are asked for, so the paired comparison asks for every one;
// ReadSkinFolder reads alone, as the skin list at the window's creation does.
//
// ReaderOverhead/paired times both sides inside each iteration, in turns (reader first on even
// iterations, decoder first on odd ones), and reports the overhead of the reader over the decoder
// in per cent, by the wall clock and by the thread's CPU time; the repetitions of all three benchmarks are
// interleaved at random (see BenchmarkDefaults.h). Usage: skin_read_bench [Google Benchmark flags]
#include "BenchmarkDefaults.h"
#include "core/skins/DefaultSkin.h"
#include "core/skins/SkinFileWriter.h"
#include "core/skins/TItemsCollection.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int FileCount = 10;

struct Fixture
{
    QTemporaryDir dir;
    QStringList files;
    QList<QByteArray> pngs;
};

// The PNG streams of a file, in file order: from each signature to the end of its IEND chunk.
QList<QByteArray> pngStreams(const QByteArray &file)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    static const QByteArray end("IEND");
    QList<QByteArray> out;
    for (qsizetype at = file.indexOf(signature); at >= 0; at = file.indexOf(signature, at + 1)) {
        const qsizetype iend = file.indexOf(end, at);
        if (iend < 0)
            break;
        out << file.mid(at, iend + 4 + 4 - at); // chunk type, then its CRC
    }
    return out;
}

const Fixture &fixture()
{
    static const std::unique_ptr<Fixture> made = [] {
        auto f = std::make_unique<Fixture>();
        rz::TItemsCollection skins;
        rz::TItemsCollectionItem &skin = skins.add();
        skin.assign(rz::defaultSkin().value());
        for (int i = 0; i < rz::TItemsCollectionItem::PictureCount; ++i) {
            if (skin.picture(i).isNull())
                skin.setPicture(i, skin.picture(i - 1));
        }
        for (int n = 0; n < FileCount; ++n) {
            skin.setName(QStringLiteral("Skórka %1").arg(n));
            const QByteArray bytes = rz::writeSkinFile(skins).value();
            const QString path = QDir(f->dir.path()).filePath(QStringLiteral("skin%1.qxskin").arg(n));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                std::abort();
            f->files << path;
            f->pngs += pngStreams(bytes);
        }
        if (f->pngs.size() != FileCount * rz::TItemsCollectionItem::PictureCount) {
            std::fprintf(stderr, "found %d PNG streams in the skin files, expected %d\n", int(f->pngs.size()),
                FileCount * rz::TItemsCollectionItem::PictureCount);
            std::abort();
        }
        return f;
    }();
    return *made;
}

void readFolder(const Fixture &f, bool decodePictures)
{
    for (const QString &path : f.files) {
        rz::TItemsCollection skins;
        if (!skins.loadFromFile(path, nullptr))
            std::abort();
        benchmark::DoNotOptimize(skins.count());
        if (!decodePictures)
            continue;
        for (int i = 0; i < skins.count(); ++i) {
            for (int p = 0; p < rz::TItemsCollectionItem::PictureCount; ++p)
                benchmark::DoNotOptimize(skins.item(i).picture(p).width());
        }
    }
}

void decodeAlone(const Fixture &f)
{
    for (const QByteArray &png : f.pngs) {
        QImage image;
        image.loadFromData(png, "PNG");
        benchmark::DoNotOptimize(image.width());
    }
}

void ReadSkinFolder(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state)
        readFolder(f, false);
    state.SetItemsProcessed(state.iterations() * FileCount);
}

void DecodePngDataAlone(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state)
        decodeAlone(f);
    state.SetItemsProcessed(state.iterations() * FileCount);
}

// CPU time of this thread: unlike the wall clock it does not count the time other programs of a
// shared machine had the processor.
std::chrono::nanoseconds threadCpuTime()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

void ReaderOverheadPaired(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const Fixture &f = fixture();
    Clock::duration readerWall {}, decoderWall {};
    std::chrono::nanoseconds readerCpu {}, decoderCpu {};
    bool readerFirst = true;
    for (auto _ : state) {
        const auto w0 = Clock::now();
        const auto c0 = threadCpuTime();
        readerFirst ? readFolder(f, true) : decodeAlone(f);
        const auto w1 = Clock::now();
        const auto c1 = threadCpuTime();
        readerFirst ? decodeAlone(f) : readFolder(f, true);
        const auto w2 = Clock::now();
        const auto c2 = threadCpuTime();
        readerWall += readerFirst ? w1 - w0 : w2 - w1;
        decoderWall += readerFirst ? w2 - w1 : w1 - w0;
        readerCpu += readerFirst ? c1 - c0 : c2 - c1;
        decoderCpu += readerFirst ? c2 - c1 : c1 - c0;
        readerFirst = !readerFirst;
    }
    const double n = double(state.iterations());
    const auto ms = [n](auto d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
    state.counters["reader_ms"] = ms(readerWall);
    state.counters["decode_ms"] = ms(decoderWall);
    state.counters["overhead_pct"] = (ms(readerWall) / ms(decoderWall) - 1) * 100;
    state.counters["reader_cpu_ms"] = ms(readerCpu);
    state.counters["decode_cpu_ms"] = ms(decoderCpu);
    state.counters["overhead_cpu_pct"] = (ms(readerCpu) / ms(decoderCpu) - 1) * 100;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace rz::bench;
    withSpread(benchmark::RegisterBenchmark("ReadSkinFolder", ReadSkinFolder))
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    withSpread(benchmark::RegisterBenchmark("DecodePngDataAlone", DecodePngDataAlone))
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    withSpread(benchmark::RegisterBenchmark("ReaderOverhead/paired", ReaderOverheadPaired))
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    return runInterleaved(argc, argv, 16);
}
