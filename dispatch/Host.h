// What a late-bound library may ask of the program that loaded it.
//
// A library has no screen of its own; where it would show the busy mouse pointer it asks the
// host. The program installs its host before it creates objects; a library loaded by a test or a
// tool without one gets the default host, which does nothing.
#pragma once

namespace dispatch {

class Host {
public:
    virtual ~Host() = default;
    // Shows (true) or restores (false) the busy mouse pointer.
    virtual void setBusyPointer(bool busy) { (void)busy; }
};

// The host of this module (the program, or a loaded library once the loader attached it).
Host& host();
void setHost(Host* host);  // nullptr restores the default host

// Shows the busy pointer for a scope and restores the default pointer when the scope ends
// normally or by an error.
class BusyPointer {
public:
    BusyPointer() { host().setBusyPointer(true); }
    ~BusyPointer() { host().setBusyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace dispatch
