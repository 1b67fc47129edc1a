/*
 * Checks that CreateObject builds a late-bound object from a "Library.Class" name found in the
 * library folder, and that each failure to do so raises a ComError numbered
 * err::CannotCreateObject. The fixture sets the folder before each test and clears it afterwards,
 * so a test that changes the folder does not affect the next one.
 */
#include "dispatch/CreateObject.h"

#include <gtest/gtest.h>

#include "support/Fixtures.h"

using dispatch::ComError;

namespace {

class CreateObjectTest : public testing::Test {
protected:
    void SetUp() override { dispatch::setLibraryFolder(testsupport::libraryDir()); }
    void TearDown() override { dispatch::setLibraryFolder({}); }
};

// Gives the number of the ComError raised while creating progId, or 0 when creation succeeds; any
// other exception escapes and fails the test.
int32_t creationError(const std::string& progId) {
    try {
        dispatch::CreateObject(progId);
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}

TEST_F(CreateObjectTest, CreatesADataServerClassAndCallsIt) {
    auto traspaso = dispatch::CreateObject("svrKIRU.cKRTraspaso");
    ASSERT_TRUE(traspaso);
    traspaso->put("mdbPath", "/nowhere/");
    // With an mdbPath that leads nowhere, Traspaso is expected to return the Variant false rather
    // than raise.
    EXPECT_EQ(traspaso->call("Traspaso"), dispatch::Variant(false));
}

TEST_F(CreateObjectTest, ClassNamesIgnoreLetterCase) {
    EXPECT_TRUE(dispatch::CreateObject("svrKIRU.ckrtraspaso"));
}

TEST_F(CreateObjectTest, UnknownClassOrLibraryRaises429) {
    EXPECT_EQ(creationError("svrKIRU.cKRNoExiste"), dispatch::err::CannotCreateObject);
    EXPECT_EQ(creationError("NoLibrary.cKRTraspaso"), dispatch::err::CannotCreateObject);
    // A name with no dot fails the same way as an unknown class, an unknown library or a missing
    // folder.
    EXPECT_EQ(creationError("NoDot"), dispatch::err::CannotCreateObject);
    dispatch::setLibraryFolder("/nonexistent-folder");
    EXPECT_EQ(creationError("svrKIRU.cKRTraspaso"), dispatch::err::CannotCreateObject);
}

TEST_F(CreateObjectTest, ErrorsRaisedInsideTheLibraryReachTheCaller) {
    auto datos = dispatch::CreateObject("svrKIRU.cKRDatosGeneral");
    try {
        datos->call("NoSuchMember");
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), dispatch::err::MemberNotSupported);
        EXPECT_EQ(e.source(), "cKRDatosGeneral");
    }
}

}  // namespace
