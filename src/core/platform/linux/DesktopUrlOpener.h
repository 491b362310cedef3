/*
 * Opens addresses with the desktop's own handler through Qt's QDesktopServices.
 */
#pragma once

#include "core/platform/UrlOpener.h"

namespace rz {

class DesktopUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override;
};

} // namespace rz
