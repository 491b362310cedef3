#pragma once

class QLabel;
class QWidget;

namespace rz {

// The look the program's small borderless dialogs share.

// The program font on a white background.
void setDialogLook(QWidget &dialog);
// The dialog's heading: bold white text at 14, 11 over the background picture.
void setHeadingLook(QLabel &heading);

} // namespace rz
