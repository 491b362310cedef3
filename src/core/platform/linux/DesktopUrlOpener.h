#pragma once

#include "core/platform/UrlOpener.h"

#include <QDesktopServices>

namespace rz {

class DesktopUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

} // namespace rz
