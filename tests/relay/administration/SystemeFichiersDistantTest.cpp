/*
 * Calls the file-system service through a proxy that was turned into bytes and read back, so the
 * exchange between the two interlocutors is tested along with the service. The fixture writes a
 * small tree, opens a session and declares the service on B, then rebuilds its proxy with an
 * invoker that goes from A to B. That order matters, since the received proxy is made from the
 * published one, which exists only once the service is declared. Tests call through Appeler, which
 * runs idle passes until the callbacks have finished, and compare the journal it returns.
 */
#include "relay/administration/SystemeFichiersService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/CommunProduits/Communication/Rappels/RappelsEssai.h"
#include "tests/CommunProduits/Communication/Services/ProxiesEnOctetsEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/SessionDroitsAdministration.h"
#include "tests/relay/administration/SystemeFichiersEssai.h"

namespace {

namespace fs = std::filesystem;
using namespace RappelsEssai;

// The console (A) reads the relay's (B) published proxy back as a peer receives it, and calls it
// over the interlocutors with callback objects of its own, which the relay calls back.
class SystemeFichiersDistant : public Rappels {
 protected:
  // Clears what an interrupted run may have left, then lays out the tree the expected journals
  // rely on. The .xcfg file sits beside a.xml, and the listing omits it because it asks for .xml
  // alone.
  SystemeFichiersDistant() {
    fs::remove_all(FDossier);
    fs::create_directories(FDossier / "sous");
    std::ofstream(FDossier / "a.xml") << "<a/>";
    std::ofstream(FDossier / "VevezoQov.xcfg") << "<?xml version=\"1.0\"?><ROOT VERSION=\"1\"></ROOT>";
  }
  ~SystemeFichiersDistant() override { fs::remove_all(FDossier); }

  void SetUp() override {
    Rappels::SetUp();
    FAccesseur->SetSessionCourante(CreerSessionDroitsAdministration(15));
    TypeDependancesServicesAdministration dependances;
    dependances.AccesseurSession = FAccesseur;
    dependances.Parametres = CreerReference<IListePersistanceParametresApplicatif,
                                            TListePersistanceParametresApplicatif>();
    dependances.Parametres->AjouterPersistance(
        CreerReference<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
            TypeNiveauDossierSpecial::NDS_Application,
            DepuisUtf8((FDossier / "VevezoQov.xcfg").string()), nullptr, u"1"));
    DeclarerServiceSystemeFichiers(B->GetListeProxies(), dependances);

    // back() relies on the service just declared being the last in the list.
    FPublie = B->GetListeProxies().TableauProxies(kTypeClientTous).back();
    // The round trip through bytes makes FRecu a separate object that knows only what was
    // serialised, unlike FPublie.
    FRecu = LireProxy(EcrireObjet(FPublie.get()));
    FRecu->SetInvocateur(A->GetFabriqueInvocateurs()->Instancier(IA(), B->GetIdentifiant(), 0, 0));
    Locale.AjouterProxy(IPtr<IProxyServiceInvocable>(FRecu.get()));
    FProxy = Supports<IServiceSystemeFichiersADistance>(IPtr<IProxyServiceInvocable>(FRecu.get()));
  }
  // Drops the fixture's own references before emptying B's list and before the base class tears
  // down, so no proxy is still held here by then.
  void LibererTout() override {
    FProxy = nullptr;
    FRecu = nullptr;
    FPublie = nullptr;
    B->GetListeProxies().Vider();
    Rappels::LibererTout();
  }

  // One new object takes both the result and the status, so its journal shows their order and
  // never mixes two calls. If the wait times out, the journal is returned as it stands and the
  // comparison fails too.
  std::vector<std::string> Appeler(
      const std::function<void(IServiceSystemeFichiersADistance&, const IPtr<TRappelsFichiersEssai>&)>&
          AAppel) {
    const auto rappels = CreerReference<TRappelsFichiersEssai>();
    AAppel(*FProxy, rappels);
    PasserInactiviteJusqua([&] { return rappels->Fini(); });
    return rappels->Journal;
  }
  String Chemin(const char* ARelatif) { return DepuisUtf8((FDossier / ARelatif).string()); }

  const fs::path FDossier = RacineTests() / "systeme-fichiers-distant";
  const IPtr<IAccesseurLectureEcritureSessionCourante> FAccesseur = CreerGestionSessionCourante();
  IPtr<IProxyServiceInvocable> FPublie;
  IPtr<TProxyGeneriqueServiceInvocable> FRecu;
  IPtr<IServiceSystemeFichiersADistance> FProxy;
};

using TypeRappels = IPtr<TRappelsFichiersEssai>;
using I = IServiceSystemeFichiersADistance;

TEST_F(SystemeFichiersDistant, TheProxyReadBackConcordsWithItsCallbacksSpecialAuthorisations) {
  for (const uint32_t typeClient : {1u, 128u})
    EXPECT_EQ(B->GetListeProxies().TableauProxies(typeClient).back()->GetGuidService(),
              IServiceSystemeFichiersADistance::IID)
        << "offered to every kind of client";
  EXPECT_EQ(FRecu->GetEtatRecu(), eprConcorde) << EnUtf8(FRecu->GetDifferenceRecue());
  const IPtr<IInfoServiceInvocable> recue = FRecu->GetInfoRecue();
  ASSERT_TRUE(recue);
  // Gives -1 when the parameter's serialiser is not a callback one, so that case cannot be
  // mistaken for a callback with no special authorisation, which gives 0.
  const auto autorisations = [&](StringView AMethode, int32_t AParametre) {
    auto* serialisateur = dynamic_cast<TSerialisateurParametreCallback*>(
        recue->ChercherMethode(AMethode)->GetParametre(AParametre).Serialisateur());
    return serialisateur ? serialisateur->GetDescription()->GetAutorisationsSpeciales() : -1;
  };
  // Parameters are numbered from 0 with the target first, so 1 and 2 are the result and status
  // callbacks here, as 4 and 5 are for TestAccesChemin.
  EXPECT_EQ(autorisations(u"GetInfosServeur", 1), 0);
  EXPECT_EQ(autorisations(u"GetInfosServeur", 2), 0);
  EXPECT_EQ(autorisations(u"EnregistrementCible", 1), 0x800000);
  EXPECT_EQ(autorisations(u"TestAccesChemin", 4), 0x800000);
  EXPECT_EQ(autorisations(u"TestAccesChemin", 5), 0x800000);
  EXPECT_EQ(autorisations(u"EnregistrerContenuFichier", 3), 0x800000);
}

TEST_F(SystemeFichiersDistant, EachOperationCallsBackResultThenSuccessOrFailureOnly) {
  // The rows run in order against one service: "shares" lists the name that "share" stored just
  // before.
  const struct {
    const char* Cas;
    std::function<void(I&, const TypeRappels&)> Appel;
    std::vector<std::string> Attendu;
  } cas[] = {
      {"listing",
       [&](I& AService, const TypeRappels& R) {
         AService.GetRepertoiresEtFichiers(u"", Chemin(""), {u".xml"}, false, R, R);
       },
       {"Entrees a.xml sous", "Succes"}},
      {"read",
       [&](I& AService, const TypeRappels& R) {
         AService.RecupererContenuFichier(u"", Chemin("a.xml"), R, R);
       },
       {"Contenu <a/>", "Succes"}},
      {"access",
       [&](I& AService, const TypeRappels& R) {
         AService.TestAccesChemin(u"", Chemin("sous"), false, true, R, R);
       },
       {"Accessible", "Succes"}},
      {"share",
       [](I& AService, const TypeRappels& R) {
         AService.EditerPartage(u"", u"a\"]|//x", true, R);
       },
       {"Succes"}},
      {"shares",
       [](I& AService, const TypeRappels& R) { AService.GetPartageMemorises(u"", R, R); },
       {"Partages a\"]|//x", "Succes"}},
      {"server",
       [](I& AService, const TypeRappels& R) { AService.GetInfosServeur(u"", R, R); },
       {"Infos", "Succes"}},
      {"unknown target",
       [](I& AService, const TypeRappels& R) {
         // No worker was registered as PC9, so the status callback alone is used and no result
         // precedes the failure.
         AService.GetRepertoiresFils(u"PC9", u"/", false, R, R);
       },
       {"Echec Cible manquante"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    EXPECT_EQ(Appeler(c.Appel), c.Attendu);
  }
}

}  // namespace
