// An in-process client and server over a socket pair, their real connectors, intermediaries and
// invokers: once both interlocutors are closed, nothing holds what they made. A cycle left among
// routes, intermediaries and delegates shows as a count above the test's own reference here, and
// as a leak under LeakSanitizer.

#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServiceCommunication.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/CommunProduits/Communication/Services/ServicesEssai.h"
#include "tests/Support/PointsDAttacheEssai.h"

namespace {

using ServicesEssai::EErreurEssai;
using ServicesEssai::IServiceEssai;
using ServicesEssai::TServiceEssai;

// Fixture that builds both peers in one process and reads their reference counts. The base fixture
// supplies the clock and the wait FAttente, which both ends share, so one AttendreQue drives
// client and server together.
class DureeDeVieAppels : public TEnvironnementCommunication {
 protected:
  // Runs once, before the suite's first test: the test calls IServiceEssai through an image and
  // expects EErreurEssai to come back from it.
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurEssai>();
    TRegistreServicesInvocables::Enregistrer<IServiceEssai>();
  }

  // An interlocutor on a connector whose service runs on one end of the pair.
  IPtr<TInterlocuteurServiceCommunication> InterlocuteurSur(THandle AHandle) {
    // The local reference ends on return, so the fixture keeps none on the connector that could
    // blur the counts.
    const auto connecteur = CreerReference<TConnecteurServiceCommunication>(Fabrique, 17);
    connecteur->SetServiceCommunication(CreerServiceCommPointDAttache(
        CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheHandle>(AHandle), FAttente,
        true));
    return CreerReference<TInterlocuteurServiceCommunication>(
        3, IPtr<IConnecteurServiceCommunication>(connecteur.get()), nullptr, false, nullptr,
        nullptr);
  }
  // Casts across from the interface to the implementing object, where the counter lives; AObjet
  // must not be null, and another kind of object throws std::bad_cast.
  static int32_t References(IInterface* AObjet) {
    return dynamic_cast<TObjetInterfacable&>(*AObjet).CompteurReferences();
  }
  // First accessible interlocutor that is an image, or null while there is none, which lets
  // AttendreQue use it as a condition.
  static IPtr<IInterlocuteur> Image(
      const IPtr<TInterlocuteurServiceCommunication>& AInterlocuteur) {
    for (const IPtr<IInterlocuteur>& interlocuteur : AInterlocuteur->GetInterlocuteursAccessibles())
      if (interlocuteur->EstImage()) return interlocuteur;
    return nullptr;
  }

  // Initialised after the base fixture's members, so FAttente already exists, and released before
  // them.
  IPtr<IFabriqueInvocateursInterlocuteurs> Fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, FAttente, nullptr);
};

TEST_F(DureeDeVieAppels, ClosingBothInterlocutorsAfterCallsLeavesNothingBehind) {
  // A baseline rather than zero, so instances alive before this test don't count.
  const int vivants = TServiceEssai::Vivants;
  THandle gauche, droite;
  ASSERT_EQ(CreerPaireCanauxLocaux(false, 1 << 20, gauche, droite), 0u);
  IPtr<TInterlocuteurServiceCommunication> client = InterlocuteurSur(gauche);
  IPtr<TInterlocuteurServiceCommunication> serveur = InterlocuteurSur(droite);
  IPtr<TServiceEssai> service = CreerServiceInvocable<TServiceEssai>(serveur->GetListeProxies());
  serveur->ActiverConnecteur(true);
  client->ActiverConnecteur(true);
  // Both images are needed: the key is set on each end below.
  AttendreQue([&] { return Image(client) && Image(serveur); });

  IPtr<IInterlocuteur> image = Image(client);
  image->ChargerProxies(nullptr);
  IPtr<IServiceEssai> appel = image->GetListeProxies().TryGetService<IServiceEssai>();
  ASSERT_TRUE(appel);
  const TBytes cle{9, 8, 7};
  DefinirCleCanalOuErreur(Image(serveur), cle);
  DefinirCleCanalOuErreur(image, cle);
  appel->Vider();
  String texte = u"é";
  double reel = 0;
  EXPECT_EQ(appel->F(7, texte, reel), 9);
  EXPECT_RAISES_MESSAGE(appel->Lever(u"refus"), EErreurEssai, u"refus");
  // Vider, F and Lever make 3: the call that raises is counted too.
  EXPECT_EQ(service->Appels, 3);

  // The channel's two ends, as the routes hold them.
  std::vector<IPtr<IIntermediaire>> intermediaires;
  // Several routes may share an intermediary. Kept twice, it would hold two references from this
  // vector and the check for 1 below would read 2. The braced list copies client and serveur, but
  // only until the loop ends.
  for (const auto& interlocuteur : {client, serveur})
    for (const auto& [id, route] : interlocuteur->GetTableRoutage().Routes())
      if (dynamic_cast<TIntermediaireServiceCommunication*>(route.Intermediaire.get()) &&
          std::find(intermediaires.begin(), intermediaires.end(), route.Intermediaire) ==
              intermediaires.end())
        intermediaires.push_back(route.Intermediaire);
  EXPECT_EQ(intermediaires.size(), 2u);
  // The test drops its proxy and service references first, so that what remains after closing is
  // held by something else.
  appel = nullptr;
  service = nullptr;
  image->DechargerProxies(nullptr);
  client->Fermer();
  serveur->Fermer();

  // client and serveur are still alive here, so these checks measure what Fermer lets go, not what
  // destructors would.
  EXPECT_TRUE(client->GetListeIntermediaires().empty());
  EXPECT_TRUE(serveur->GetListeIntermediaires().empty());
  EXPECT_TRUE(client->GetTableRoutage().EstVide());
  EXPECT_TRUE(serveur->GetTableRoutage().EstVide());
  EXPECT_EQ(References(image.get()), 1) << "the image is held elsewhere";
  // Taken by reference: a copy would add one to the count being checked.
  for (const IPtr<IIntermediaire>& intermediaire : intermediaires)
    EXPECT_EQ(References(intermediaire.get()), 1) << "an intermediary is held elsewhere";
  EXPECT_EQ(client->CompteurReferences(), 1);
  EXPECT_EQ(serveur->CompteurReferences(), 1);
  EXPECT_EQ(TServiceEssai::Vivants, vivants);
}

}  // namespace
