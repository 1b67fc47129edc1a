// Base of the data server's public classes: the two write-only path properties that every
// service class has, which write the library-wide paths of KRGeneral.
#pragma once

#include <string>

#include "KRGeneral.h"
#include "dispatch/Object.h"

template <class T>
class Service : public dispatch::Dispatchable<T> {
public:
    std::string className() const override { return T::kClassName; }

    void setMdbmod(const dispatch::Variant& path) { KRGeneral::mdbmod() = path.toString(); }
    void setMdblec(const dispatch::Variant& path) { KRGeneral::mdblec() = path.toString(); }

protected:
    // The bindings of the two path properties, listed first in every service class's table.
    static dispatch::MemberTable::Binding mdbmodBinding() { return dispatch::setter(&Service::setMdbmod); }
    static dispatch::MemberTable::Binding mdblecBinding() { return dispatch::setter(&Service::setMdblec); }
};
