#pragma once

#include <QString>

namespace rz {

// The file type of skin files made known to the desktop, so that opening such a file runs the
// program with the install switch and the file.
struct FileTypeInfo
{
    QString extension; // without the dot
    QString typeName;
    QString verbCaption; // may carry "&" before its accelerator letter
    QString programPath;
    QString commandSwitch;
    QString iconPath; // may be empty
    QString description;
};

// Registers a file type with the desktop. Nothing is registered when the extension or the type name
// is empty; a step that cannot be written is skipped and the others still run. Nobody waits for the
// registration: it returns nothing, and a step that fails is logged (rozbudzik.app).
class FileTypeRegistration
{
public:
    virtual ~FileTypeRegistration() = default;
    virtual void registerFileType(const FileTypeInfo &type) = 0;
};

} // namespace rz
