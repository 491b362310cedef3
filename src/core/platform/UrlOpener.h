#pragma once

#include <QUrl>

namespace rz {

// Opens an address or a file in the desktop's default application (browser, mail program, viewer).
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl &url) = 0;
};

} // namespace rz
