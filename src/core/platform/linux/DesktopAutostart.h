#pragma once

#include "core/platform/AutostartEntry.h"

namespace rz {

// An XDG autostart entry (a desktop entry under $XDG_CONFIG_HOME/autostart).
class DesktopAutostart final : public AutostartEntry
{
public:
    explicit DesktopAutostart(QString path);
    bool setCommand(const QString &program, const QStringList &arguments) override;
    bool remove() override;

    // The Exec value for program and arguments: each part quoted when it needs it, following the
    // desktop entry rules, so a path with blanks, quotes or dollar signs runs as given.
    static QString execLine(const QString &program, const QStringList &arguments);

private:
    QString m_path;
};

} // namespace rz
