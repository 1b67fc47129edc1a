// The two entry points every late-bound library exports, and the helper that defines them.
//
// A library lists its creatable classes once:
//
//     DISPATCH_LIBRARY_CLASSES({"cKRDatosGeneral", [] { return new cKRDatosGeneral; }}, ...)
//
// and the loader (CreateObject) finds them by name, without regard to letter case.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "Host.h"
#include "Object.h"

namespace dispatch {

using ClassFactory = Object* (*)();

inline constexpr const char* kCreateObjectSymbol = "dispatch_create_object";
inline constexpr const char* kAttachHostSymbol = "dispatch_attach_host";

using CreateObjectFunction = Object* (*)(const char* className);
using AttachHostFunction = void (*)(Host* host);

// Finds `className` among `classes` (letter case ignored) and creates it; nullptr when unknown.
Object* createListed(std::initializer_list<std::pair<std::string_view, ClassFactory>> classes,
                     const char* className);

}  // namespace dispatch

#define DISPATCH_EXPORT extern "C" __attribute__((visibility("default")))

#define DISPATCH_LIBRARY_CLASSES(...)                                                 \
    DISPATCH_EXPORT dispatch::Object* dispatch_create_object(const char* className) { \
        return dispatch::createListed({__VA_ARGS__}, className);                      \
    }                                                                                 \
    DISPATCH_EXPORT void dispatch_attach_host(dispatch::Host* host) { dispatch::setHost(host); }
