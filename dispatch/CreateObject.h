// Creation of late-bound objects by ProgID ("library.class", such as "svrKIRU.cKRDeclarante").
//
// The library part names the shared library "lib<library>.so" in the library folder (by default
// the folder of the running program); it is loaded once and stays loaded. A library that is
// missing or that does not know the class raises error 429 "ActiveX component can't create
// object".
#pragma once

#include <string>
#include <string_view>

#include "Object.h"

namespace dispatch {

ObjectPtr CreateObject(std::string_view progId);

// The folder libraries are loaded from; tests point it at the build folder.
void setLibraryFolder(const std::string& folder);
std::string libraryFolder();
// The folder of the running program file.
std::string programFolder();

}  // namespace dispatch
