/*
 * Tests the miscellaneous library object against a FakeHost that records what it is shown. Each
 * test gets a fresh object with the host installed, sets "idioma" (0 Spanish, 1000 Basque), calls
 * a method, then checks the answer or what the host recorded.
 */
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "dispatch/CreateObject.h"
#include "support/Fixtures.h"

namespace {

class MiscelaneosTest : public testing::Test {
protected:
    FakeHost host;
    dispatch::ObjectPtr miscelaneos;

    void SetUp() override {
        dispatch::setLibraryFolder(testsupport::libraryDir());
        dispatch::setHost(&host);
        miscelaneos = dispatch::CreateObject("SvrVenkaLib.cMiscelaneos");
    }
    // Clearing the host keeps the library from holding a pointer to this fixture's host after it
    // is destroyed.
    void TearDown() override { dispatch::setHost(nullptr); }
};

TEST_F(MiscelaneosTest, TaxDepartmentNameFollowsTheLanguageSet) {
    // Both names come from the same object, so the answer follows each put of "idioma" rather than
    // being fixed at creation.
    miscelaneos->put("idioma", int16_t{1000});
    const std::string basque = miscelaneos->get("HaciendaFiscalidad").toString();
    miscelaneos->put("idioma", int16_t{0});
    const std::string spanish = miscelaneos->get("HaciendaFiscalidad").toString();
    EXPECT_EQ(spanish, "Departamento de Hacienda y Finanzas");
    EXPECT_EQ(basque, "Ogasun eta Finantza Saila");
}

TEST_F(MiscelaneosTest, OnlineAssistanceOpensItsAddressOrSaysWhereItIs) {
    miscelaneos->call("AccesoAyuOnline");
    ASSERT_EQ(host.openedUrls.size(), 1u);
    EXPECT_NE(host.openedUrls[0].find(".invalid"), std::string::npos);
    EXPECT_TRUE(host.messages.empty());

    // With the browser failing, the message must name the address the first call opened.
    host.browserWorks = false;
    miscelaneos->put("idioma", int16_t{1000});
    miscelaneos->call("AccesoAyuOnline");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(host.openedUrls[0]), std::string::npos);
    EXPECT_NE(host.messages[0].find("nabigatzailea"), std::string::npos);
}

TEST_F(MiscelaneosTest, ServiceDescriptionInTheLanguageSet) {
    miscelaneos->put("idioma", int16_t{1000});
    miscelaneos->put("Parent", 0);
    miscelaneos->call("MostrarOnlineInfo");
    ASSERT_EQ(host.messages.size(), 1u);
    // rfind at position 0 checks that the message starts with the Basque title.
    EXPECT_EQ(host.messages[0].rfind("On-line laguntza: ", 0), 0u);
}

}  // namespace
