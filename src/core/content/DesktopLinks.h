#pragma once

#include <QUrl>

namespace rz {

// Whether an address that a page hands on (a link opened outside, target="_blank", window.open)
// may go to the desktop's handler: web pages (http, https, with a host) and mail (mailto) only.
// Pages come over plain HTTP, so anyone on the way can add a link; any other scheme (ssh:, smb:,
// apt:, file:, ...) would start whatever program the desktop registered for it.
bool mayGoToDesktop(const QUrl &url);

} // namespace rz
