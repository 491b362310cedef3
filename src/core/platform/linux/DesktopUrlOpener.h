#pragma once

#include "core/platform/UrlOpener.h"

namespace rz {

// QDesktopServices; an address the desktop does not take is false and logged (rozbudzik.links).
class DesktopUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override;
};

} // namespace rz
