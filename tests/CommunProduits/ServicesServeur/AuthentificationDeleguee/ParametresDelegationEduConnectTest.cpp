/*
 * Exercises the EduConnect hub parameters, which hold a second, inner set of CAS parameters
 * pointing at the hub. The inner object comes from a global factory: the fixture tests register a
 * CAS instanciator there and look at the hub address, identity and binary round trip, while the
 * plain tests leave the factory without one and expect everything else to keep working. The
 * deployment environment picks the address unless the global test option replaces it.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationEduConnect.h"

#include <gtest/gtest.h>

#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/CommunProduits/ServicesServeur/AuthentificationDeleguee/FauxDelegation.h"

namespace {

// Two calls give two objects with the same identifier, name and source, so a round-trip test can
// write one and read into the other. Production is the default environment, which matters when a
// test reads back another one.
IPtr<IParametresDelegationAuthentificationEduConnect> EduConnect(
    TypeEnvironnementDeploiement AEnvironnement = TypeEnvironnementDeploiement::ED_Production) {
  return CreerReference<IParametresDelegationAuthentificationEduConnect,
                        TParametresDelegationEduConnect>(kId, u"Hub", kSource, nullptr,
                                                         AEnvironnement);
}

// A CAS instanciator in the factory for the test's life, and the hub option restored after.
class ParametresDelegationEduConnect : public ::testing::Test {
 protected:
  // The option is global to the process, so its value is copied here, before a test body can
  // change it.
  ParametresDelegationEduConnect()
      : FOption(OptionsCommunProduits().HubDelegationAuthentification) {
    TFabriqueDelegationAuthentification::Recenser(
        daCAS, CreerReference<IInstanciateurParametresDelegationAuthentification,
                              TInstanciateurParametresDelegationCas>(
                   TParametresDelegationCas::Classe(), nullptr));
  }
  // Registering nullptr empties the CAS entry again. The SansFabrique tests rely on it, since they
  // expect no inner parameters at all.
  ~ParametresDelegationEduConnect() override {
    TFabriqueDelegationAuthentification::Recenser(daCAS, nullptr);
    OptionsCommunProduits().HubDelegationAuthentification = FOption;
  }

  TypeOptionsCommunProduits::TypeHubDelegationAuthentification FOption;
};

TEST_F(ParametresDelegationEduConnect, LesParametresCasInternesVisentLeHub) {
  const auto hub = EduConnect();
  const auto cas = hub->GetParametresCas();
  ASSERT_TRUE(cas);
  EXPECT_EQ(cas->GetIdParametres(), kId);
  EXPECT_EQ(cas->GetNom(), u"Hub");
  const TypeParamAuthCas param = cas->GetParamAuthCas();
  // Production gives the bare "hub" host; the other environments add a suffix, as in
  // "hub-developpement" and "hub-preproduction" below.
  EXPECT_EQ(param.UrlServeurCas, u"https://hub.morvane.invalid/EduConnect/cas");
  EXPECT_TRUE(param.LoginDirect);
  EXPECT_TRUE(param.ConfigStandard);
  // Direct login is set on the inner CAS parameters only; the hub itself still answers false.
  EXPECT_FALSE(hub->EstLoginDirect());
  EXPECT_FALSE(hub->GetIndicateurInactif());

  // The inner object fetched before this call must show the new source afterwards, so identifying
  // the hub has to update the same CAS object and not swap in another.
  constexpr TGUID kAutreSource{"{00000000-0000-0000-0000-0000000000AB}"};
  hub->Identifier(kId, u"Hub", kAutreSource);
  EXPECT_EQ(cas->GetIdSourceIdentifiant(), kAutreSource);
}

TEST_F(ParametresDelegationEduConnect, LAdresseDeTestRemplaceCelleDeChaqueEnvironnement) {
  EXPECT_EQ(EduConnect(TypeEnvironnementDeploiement::ED_Developpement)
                ->GetParametresCas()
                ->GetParamAuthCas()
                .UrlServeurCas,
            u"https://hub-developpement.morvane.invalid/EduConnect/cas");
  // The switch is text, not a boolean. With it on, one test address serves all three environments,
  // whatever each object was built for.
  OptionsCommunProduits().HubDelegationAuthentification.urlTestsActives = u"True";
  OptionsCommunProduits().HubDelegationAuthentification.urlTestHub = u"https://test/EduConnect/cas";
  for (auto environnement :
       {TypeEnvironnementDeploiement::ED_Production, TypeEnvironnementDeploiement::ED_PreProduction,
        TypeEnvironnementDeploiement::ED_Developpement})
    EXPECT_EQ(EduConnect(environnement)->GetParametresCas()->GetParamAuthCas().UrlServeurCas,
              u"https://test/EduConnect/cas");
}

TEST_F(ParametresDelegationEduConnect, LaFormeBinaireRepointeLesParametresCas) {
  // Written from pre-production and read into an object built for production: the address must
  // change from "hub" to "hub-preproduction", so reading has to point the existing CAS parameters
  // at the hub again.
  const auto source = EduConnect(TypeEnvironnementDeploiement::ED_PreProduction);
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  As<IFSTout>(source)->Serialiser(Binaire(ecrivain), TFSTout::Classe());
  const auto relu = EduConnect();
  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrivain)));
  As<IFSTout>(relu)->Deserialiser(Binaire(lecteur), TFSTout::Classe());
  EXPECT_EQ(relu->GetParametresCas()->GetParamAuthCas().UrlServeurCas,
            u"https://hub-preproduction.morvane.invalid/EduConnect/cas");
}

// A plain TEST, without the fixture, so no CAS instanciator is registered and GetParametresCas
// gives null. Writing, reading and identifying must each cope with that null.
TEST(ParametresDelegationEduConnectSansFabrique, RienNEchoue) {
  const auto hub = EduConnect();
  EXPECT_FALSE(hub->GetParametresCas());
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  As<IFSTout>(hub)->Serialiser(Binaire(ecrivain), TFSTout::Classe());
  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrivain)));
  As<IFSTout>(hub)->Deserialiser(Binaire(lecteur), TFSTout::Classe());
  hub->Identifier(kId, u"x", kSource);
  EXPECT_FALSE(hub->GetParametresCas());
}

TEST(ParametresDelegationEduConnectSansFabrique, PiloteEtAdressesMemeDansUnResume) {
  const auto hub = EduConnect();
  // With the pilot flag off and no address, the short form (false) adds no child. This empty
  // element is used again at the end.
  TNoeudXml sansPilote = NouvelElement();
  hub->EcrireXml(sansPilote, false);
  EXPECT_TRUE(sansPilote.Fils().empty());

  hub->SetPilote(true);
  hub->AjouterUrlServiceDeclaree(u"https://a");
  hub->AjouterUrlServiceDeclaree(u"https://b");
  TNoeudXml resume = NouvelElement();
  hub->EcrireXml(resume, false);
  EXPECT_NE(TexteXml(resume).find("<Pilote>true</Pilote><UrlServiceDeclaree>https://a"
                                  "</UrlServiceDeclaree><UrlServiceDeclaree>https://b"),
            std::string::npos);
  // The old address is there to show that reading replaces the list: the result is a and b,
  // without "ancienne".
  const auto relu = EduConnect();
  relu->AjouterUrlServiceDeclaree(u"ancienne");
  relu->LireXml(resume, 3);
  EXPECT_TRUE(relu->GetPilote());
  EXPECT_EQ(relu->GetUrlsServiceDeclarees(), (std::vector<String>{u"https://a", u"https://b"}));
  // Missing elements reset the values here: the flag goes back to false and the list is emptied.
  relu->LireXml(sansPilote, 3);
  EXPECT_FALSE(relu->GetPilote());
  EXPECT_TRUE(relu->GetUrlsServiceDeclarees().empty());
}

}  // namespace
