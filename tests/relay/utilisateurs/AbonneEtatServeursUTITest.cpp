/*
 * Checks which server state notifications a replica applies to its in-memory table. The fixture
 * builds the replica's base and network pair, joins its endpoint to a main server peer and to an
 * ordinary one, and adds one server record. Notifier marshals a real call through a proxy whose
 * invoker only captures the bytes, then hands them to the endpoint under the identity of the
 * chosen peer. Tests look at the record and at the traces left with the subscriber.
 */
#include "relay/utilisateurs/AbonneEtatServeursUTI.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"

namespace {

// Keeps the parameter block of the one call it carries, marshalled in the replica's context.
class TCaptureEtatServeur : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  KZ_CLASSE(TCaptureEtatServeur, TObjetInterfacable)
  explicit TCaptureEtatServeur(IPtr<IContexteSerialisation> AContexte)
      : TImplemente(true), FContexte(std::move(AContexte)) {}
  uint32_t TypeDeClient() override { return kTypeClientTous; }
  bool EstSansReponse() override { return true; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  // Nothing is sent: the method number and the marshalled parameters are kept for Notifier. A
  // second call would replace them. The empty result fits, as EstSansReponse announces that no
  // answer is expected.
  TBytes Invoquer(const TGUID&, int32_t ANumero, TBytes ABlocParametres, int32_t, bool) override {
    Numero = ANumero;
    Bloc = std::move(ABlocParametres);
    return {};
  }
  int32_t Numero = 0;
  TBytes Bloc;

 private:
  IPtr<IContexteSerialisation> FContexte;
};

// Used for both the receiving proxy in the constructor and the sending one in Notifier, so both
// sides marshal from the same interface declaration.
IPtr<IProxyServiceInvocable> ProxyEtatsServeurs() {
  return TProxyGeneriqueServiceInvocable::CreerPour<INotifieurCSModificationDonneesRAMUTI>(
      CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
          KzDeclarationDe<INotifieurCSModificationDonneesRAMUTI>::Declaration(), 0),
      kTypeClientTous, false);
}

// A replica's pair whose endpoint is joined to the main server (role 8) and to another peer.
class AbonneEtatServeursUTI : public TEssaiNetBase {
 protected:
  // This static function hides the base's, so the base setup has to be called by name, here before
  // the interfaces are registered.
  static void SetUpTestSuite() {
    TEssaiNetBase::SetUpTestSuite();
    EnregistrerInterfacesServeurPrincipal();
  }
  AbonneEtatServeursUTI() {
    // Fills Xi and Net, on which the lines below depend: the endpoint and its serialisation
    // context both come from Net.
    Instanciateur->Instancier(0, Xi, Net);
    Propre = Net->GetInterlocuteur();
    Propre->SetActif(true);
    Propre->SetContexteSerialisationParent(Net->GetContexteSerialisation());
    ConnecterInterlocuteurs(Propre, IPtr<IInterlocuteur>(Principal.get()));
    ConnecterInterlocuteurs(Propre, IPtr<IInterlocuteur>(Autre.get()));
    Propre->GetAbonnes()->Ajouter(IPtr<IInterface>(Abonne->CommeInterface()));
    Propre->GetGestionnaireInvocateursMultiples().RecevoirProxyNotification(ProxyEtatsServeurs());
    TXiServeurDonnees* table = Base().ServeurDonnees;
    TypeServeurDonnees serveur;
    table->ContenuParDefaut(&serveur);
    serveur.Ident = 40;
    // Numero is the number the table gives back for the record. Reads and notifications use it,
    // not the Ident of 40.
    Numero = table->AjouterArticle(serveur);
  }
  ~AbonneEtatServeursUTI() override {
    // The subscribers go first, while Xi and Net still exist; the network base is released before
    // the peers joined to it are closed.
    LibererAbonnesServeurPrincipal(*Xi);
    Net.Vider();
    Principal->Fermer();
    Autre->Fermer();
  }

  // The cast is unchecked and relies on the instantiator having created a TBaseXiUTI.
  TBaseXiUTI& Base() { return static_cast<TBaseXiUTI&>(*Xi); }
  TypeServeurDonnees Serveur() {
    TypeServeurDonnees serveur;
    EXPECT_TRUE(Base().ServeurDonnees->LireArticle(Numero, serveur));
    return serveur;
  }
  // SurModificationEtatServeurDonnees(Numero, AEtat, AUtilisePar) arriving from ASource.
  void Notifier(const IPtr<TInterlocuteur>& ASource, TypeEtatServeur AEtat,
                const TBytes& AUtilisePar) {
    const IPtr<IProxyServiceInvocable> proxy = ProxyEtatsServeurs();
    auto capture = CreerReference<TCaptureEtatServeur>(Net->GetContexteSerialisation());
    // The invoker must be set before the call below, which goes through it: the proxy turns the
    // call into a method number and a block of bytes, and the replica's state isn't touched yet.
    proxy->SetInvocateur(IPtr<IInvocateurService>(capture.get()));
    Supports<INotifieurCSModificationDonneesRAMUTI>(proxy)->SurModificationEtatServeurDonnees(
        TNumeroServeurDonnees{Numero}, AEtat, AUtilisePar);
    // The source's identifier is what tells the endpoint who is speaking, so the same bytes can be
    // presented as coming from either peer.
    Propre->TraiterRequete(ASource->GetIdentifiant(), Propre->GetIdentifiant(), 0,
                           kMessageNotification, INotifieurCSModificationDonneesRAMUTI::IID,
                           capture->Numero, std::move(capture->Bloc), {});
  }
  size_t Traces(const std::string& ADebut) const {
    size_t nombre = 0;
    // rfind with position 0 can match only at the start of the text, so this counts the events
    // that begin with ADebut.
    for (const std::string& evenement : Abonne->Evenements)
      nombre += evenement.rfind(ADebut, 0) == 0;
    return nombre;
  }

  IPtr<TInstanciateurBaseUTIVevezo> Instanciateur = CreerReference<TInstanciateurBaseUTIVevezo>(
      TInstanciateurBaseAvecSession::CreerExtensions(InformationApplicationEssai(), nullptr, nullptr,
                                                     nullptr, nullptr,
                                                     CreerReference<TEchangeurSecretEssai>()),
      TypeProduitMorvane::PKW_QOV, uint8_t{2});
  TPossede<TBaseXi> Xi;
  TPossede<TNetBase> Net;
  IPtr<IInterlocuteur> Propre;
  IPtr<TInterlocuteur> Principal =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 8});
  IPtr<TInterlocuteur> Autre = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1});
  IPtr<InterlocuteursEssai::TAbonneInterlocuteurEssai> Abonne =
      CreerReference<InterlocuteursEssai::TAbonneInterlocuteurEssai>();
  uint32_t Numero = 0;
};

TEST_F(AbonneEtatServeursUTI, TheMainServersStateIsApplied) {
  const TGUID utilisateur{"{00112233-4455-6677-8899-AABBCCDDEEFF}"};
  // The user travels as the 16 raw octets of the GUID; the record must give back the same GUID.
  const std::array<uint8_t, 16> octets = utilisateur.Octets();
  Notifier(Principal, ES_EnService, TBytes(octets.begin(), octets.end()));
  EXPECT_EQ(Serveur().Etat, ES_EnService);
  EXPECT_EQ(Serveur().UtilisePar, utilisateur);
  EXPECT_EQ(Traces("Etat de serveur ignoré"), 0u);
}

// Any other peer, or a user GUID of another length, changes nothing and leaves one trace.
TEST_F(AbonneEtatServeursUTI, OtherSendersAndShortGuidsAreDropped) {
  // Each call has a single fault: here 16 octets, the right length, from the wrong peer; next the
  // right peer with 15 octets.
  Notifier(Autre, ES_EnService, TBytes(16, 1));
  Notifier(Principal, ES_Lance, TBytes(15, 1));
  // The state and user expected are those of the default content given to the record, so neither
  // call may have changed even one of the two fields.
  EXPECT_EQ(Serveur().Etat, ES_Arrete);
  EXPECT_EQ(Serveur().UtilisePar, TGUID());
  EXPECT_EQ(Traces("Etat de serveur ignoré (SurModificationEtatServeurDonnees) : source"), 1u);
  EXPECT_EQ(Traces("Etat de serveur ignoré (SurModificationEtatServeurDonnees) : utilisateur de 15"),
            1u);
}

}  // namespace
