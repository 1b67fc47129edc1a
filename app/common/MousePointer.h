// The mouse pointer as the windows set it: the hourglass while they work, the default pointer
// when they are done. The default pointer clears every hourglass still shown, also those shown
// by the data server's busy pointer.
#pragma once

class QDialog;

namespace MousePointer {

void setBusy();
void setDefault();
// Sets the default pointer whenever `dialog` closes, however it is closed.
void setDefaultWhenClosed(QDialog* dialog);

// The hourglass while it lives, the default pointer when it goes (also when an error leaves the
// scope).
class Reloj {
public:
    Reloj() { setBusy(); }
    ~Reloj() { setDefault(); }
    Reloj(const Reloj&) = delete;
    Reloj& operator=(const Reloj&) = delete;
};

}  // namespace MousePointer
