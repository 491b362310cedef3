#pragma once

namespace rz {

// Tells assistive technology (screen readers, through AT-SPI on Linux) what the program's own
// controls are, which it cannot tell from their pictures: a picture button is a push button named by
// its accessible name or else its hint, pressable, with its disabled state and, for a button that
// stays selected while its page is shown, a checked state; a link label is a link named by its text
// that can be pressed. Installed once, by the first control made; later calls do nothing.
void installAccessibleControls();

} // namespace rz
