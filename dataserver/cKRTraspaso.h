// The transfer call the program makes at start-up and after a restore. It keeps its three paths
// in the object itself (not in the library-wide paths) and does nothing: the data files need no
// transfer, so it answers False and the program goes on.
#pragma once

#include <string>

#include "dispatch/Object.h"

class cKRTraspaso : public dispatch::Dispatchable<cKRTraspaso> {
public:
    static constexpr const char* kClassName = "cKRTraspaso";
    static const dispatch::MemberTable& members();
    std::string className() const override { return kClassName; }

    void setMdblec(const dispatch::Variant& path) { mdblec_ = path.toString(); }
    void setMdbmod(const dispatch::Variant& path) { mdbmod_ = path.toString(); }
    void setMdbPath(const dispatch::Variant& path) { mdbPath_ = path.toString(); }
    dispatch::Variant Traspaso(const dispatch::Args& args);

private:
    std::string mdblec_, mdbmod_, mdbPath_;
};
