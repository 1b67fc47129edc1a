/*
 * Publishes the three path setters and Traspaso under their names for late-bound calls; Traspaso
 * checks it got no arguments and always answers False.
 */
#include "cKRTraspaso.h"

const dispatch::MemberTable& cKRTraspaso::members() {
    static const dispatch::MemberTable table{
        {"mdblec", dispatch::setter(&cKRTraspaso::setMdblec)},
        {"mdbmod", dispatch::setter(&cKRTraspaso::setMdbmod)},
        {"mdbPath", dispatch::setter(&cKRTraspaso::setMdbPath)},
        {"Traspaso", dispatch::method(&cKRTraspaso::Traspaso)},
    };
    return table;
}

dispatch::Variant cKRTraspaso::Traspaso(const dispatch::Args& args) {
    args.expect(0);
    return false;
}
