#pragma once

#include "core/skins/SkinnedWindow.h"

#include <QStringList>
#include <vector>

namespace rz::test {

// A main window that records what the skin code puts on it, in order.
class RecordingWindow final : public SkinnedWindow
{
public:
    void applySkinLayout(const SkinLayout &layout) override
    {
        calls << QStringLiteral("layout");
        layouts.push_back(layout);
    }
    void setOutline(const std::optional<QRegion> &outline) override
    {
        calls << (outline ? (outline->isEmpty() ? QStringLiteral("outline empty") : QStringLiteral("outline"))
                          : QStringLiteral("outline none"));
        outlines.push_back(outline);
    }
    QStringList calls;
    std::vector<SkinLayout> layouts;
    std::vector<std::optional<QRegion>> outlines;
};

} // namespace rz::test
