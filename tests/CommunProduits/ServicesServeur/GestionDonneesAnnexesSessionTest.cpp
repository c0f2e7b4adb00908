/*
 * Covers how a remote call takes its user session along. The calling side writes the identifier of
 * its current session, and the receiving side reads it into a transaction whose Debuter makes that
 * session current and whose Terminer brings back the previous one. Ecrire and Lire play these two
 * sides over plain bytes, and the fixture's registry FGestion holds both an application session
 * and a client session. Depending on its cause, a refusal comes on writing, on reading or in
 * Debuter, and the tests check that the application session is still current after a failed
 * Debuter.
 */
#include "CommunProduits/ServicesServeur/GestionDonneesAnnexesSession.h"

#include <gtest/gtest.h>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/ServicesServeur/GestionSecurisationCompteServeur.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/Support.h"

namespace {

constexpr TGUID kIdClient{"{C1C1C1C1-0000-0000-0000-0000000000C1}"};
// Serves as an interlocutor's identifier in one test and as a session's identifier in another.
constexpr TGUID kIdImage{"{1A1A1A1A-0000-0000-0000-0000000000A1}"};
const String kAccesInterdit = u"L'accès est interdit aux utilisateurs non authentifiés.";

class TSecurisationEssai final
    : public TImplemente<TObjetInterfacable, IGestionSecurisationCompteServeur> {
 public:
  KZ_CLASSE(TSecurisationEssai, TObjetInterfacable)
  explicit TSecurisationEssai(bool AAuthentifie) : TImplemente(true), FAuthentifie(AAuthentifie) {}
  // Gives the answer fixed at construction, so a test decides whether the account counts as
  // authenticated.
  bool EstCompteAuthentifie() override { return FAuthentifie; }

 private:
  const bool FAuthentifie;
};

class TJournalEssai final : public TImplemente<TObjetInterfacable, IJournalInvocationsServices> {
 public:
  KZ_CLASSE(TJournalEssai, TObjetInterfacable)
  TJournalEssai() : TImplemente(true) {}
  void SurInvocation(const String& ANomService, const String& ANomMethode) override {
    // Joins service and method with a bar, so an empty method leaves a line that ends in "|".
    Lignes.push_back(ANomService + u"|" + ANomMethode);
  }
  void SurException(const Exception&, const TGUID&, int32_t, int32_t) override {}
  std::vector<String> Lignes;
};

TBytes Ecrire(IGestionDonneesAnnexes& AGestion, int32_t AAutorisations) {
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  AGestion.EcrireDonneesAnnexes(formateur, AAutorisations);
  return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
}

// Returns null when the flags mark a call made without a session; otherwise the caller gets a
// transaction that is not yet started.
IPtr<ITransactionBackendServices> Lire(IGestionDonneesAnnexes& AGestion, const TBytes& AOctets,
                                       int32_t AAutorisations) {
  auto lecteur =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(AOctets));
  IBinaryFormatter& formateur = *lecteur;
  return AGestion.CreerTransaction(formateur, AAutorisations);
}

class GestionDonneesAnnexesSessionTest : public TEnvironnementApplication {
 protected:
  GestionDonneesAnnexesSessionTest() {
    // The application session is opened first and remains the current one. FClient is merely open,
    // so a test can tell whether a transaction really switched sessions.
    FGestion->OuvrirSessionApplicative();
    FClient = Ouvrir(kIdClient, TGUID());
  }
  ~GestionDonneesAnnexesSessionTest() override { FInterlocuteur->Fermer(); }

  // A null AIdInterlocuteur opens a session bound to no interlocutor, as for FClient.
  IPtr<ISessionUtilisateur> Ouvrir(const TGUID& AId, const TGUID& AIdInterlocuteur) {
    return FGestion->OuvrirSessionClientExecutable(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Client, TypeVersion{2026},
        u"poste", false, TGUID(), false, AId, TGUID(), AIdInterlocuteur, nullptr, 1, 0, 0, 5, 0,
        ML_ModeAdministratif, false, 0);
  }
  // The annex data of a call made in the client session.
  TBytes DonneesClient() {
    // The identifier written is that of the current session, so the client session is made current
    // just for the write. Restoring a null identifier at level 0 returns to the application
    // session, from which the tests then start.
    FGestion->ActiverSession(kIdClient, true);
    TBytes octets = Ecrire(*TGestionDonneesAnnexesSession::Creer(FGestion, false), 0);
    FGestion->RestaurerSessionCourante({TGUID(), 0});
    return octets;
  }
  IPtr<ISessionUtilisateur> Courante() {
    return FGestion->GetAccesseurSessionCourante()->GetSessionCourante();
  }

  IPtr<IGestionSessionsUtilisateurs> FGestion = CreerGestionSessionsEssai(
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>());
  IPtr<ISessionUtilisateur> FClient;
  IPtr<TInterlocuteur> FInterlocuteur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1});
};

TEST_F(GestionDonneesAnnexesSessionTest,
       LAppelSExecuteDansLaSessionDeLAppelantPuisLaPrecedenteRevient) {
  const TBytes octets = DonneesClient();
  // The annex data is the bare identifier: 16 bytes with no length or marker around them.
  ASSERT_EQ(octets.size(), 16u);
  EXPECT_EQ(TGUID::DepuisOctets(octets.data()), kIdClient);

  const IPtr<IGestionDonneesAnnexes> serveur = TGestionDonneesAnnexesSession::Creer(FGestion, true);
  // Both rounds share the same bytes and provider, so the second also shows that the first left
  // nothing behind. The previous session has to return after a failure just as after a success.
  for (const bool succes : {true, false}) {  // false: the service raised
    const IPtr<ITransactionBackendServices> transaction = Lire(*serveur, octets, 0);
    const IPtr<TJournalEssai> journal = CreerReference<TJournalEssai>();
    transaction->Debuter(journal.get());
    EXPECT_EQ(Courante(), FClient);
    EXPECT_EQ(FGestion->GetSauvegardeSessionCourante().Niveau, 0);
    EXPECT_EQ(journal->Lignes, std::vector<String>{u"Invocation de service pour la session " +
                                                   kIdClient.Texte() + u"|"});
    transaction->Terminer(succes);
    EXPECT_EQ(Courante()->GetGenre(), gsApplicative);
  }
}

TEST_F(GestionDonneesAnnexesSessionTest, LesAppelsSansSessionNEcriventNiNeLisentRien) {
  const IPtr<IGestionDonneesAnnexes> gestion = TGestionDonneesAnnexesSession::Creer(FGestion, true);
  // Each of the first three flags is enough to leave the session out, and adding 0x20000 to 0x10
  // does not change that.
  for (const int32_t drapeau : {0x10, 0x100, 0x800000, 0x10 | 0x20000}) {
    EXPECT_TRUE(Ecrire(*gestion, drapeau).empty()) << drapeau;
    // The stream is empty, so an attempt to read an identifier would have nothing to read. Null
    // tells the caller that there is no transaction to start.
    EXPECT_EQ(Lire(*gestion, {}, drapeau), nullptr) << drapeau;
  }
}

TEST_F(GestionDonneesAnnexesSessionTest, SansSessionLAccesEstInterdit) {
  const IPtr<IGestionDonneesAnnexes> gestion =
      TGestionDonneesAnnexesSession::Creer(FGestion, false);
  // The application session's identifier is null: the calling side refuses.
  EXPECT_RAISES_MESSAGE(Ecrire(*gestion, 0), Exception, kAccesInterdit);
  // Sixteen zero bytes form a null identifier, which is refused on reading, before a transaction
  // exists.
  EXPECT_RAISES_MESSAGE(Lire(*gestion, TBytes(16, 0), 0), Exception, kAccesInterdit);

  const TGUID inconnue = NouveauGuid();
  const auto octets = inconnue.Octets();
  // An unknown but non-null identifier is accepted on reading. The registry is consulted in
  // Debuter, which is where the error appears.
  const IPtr<ITransactionBackendServices> transaction =
      Lire(*gestion, TBytes(octets.begin(), octets.end()), 0);
  EXPECT_RAISES_MESSAGE(transaction->Debuter(nullptr), Exception,
                        u"Erreur. Session utilisateur " + inconnue.Texte() + u" invalide");
  EXPECT_EQ(Courante()->GetGenre(), gsApplicative);
}

TEST_F(GestionDonneesAnnexesSessionTest, UnCompteNonAuthentifieEstRefuseSaufSansVerification) {
  // The authentication state is attached to the session itself, so it is found through whichever
  // session the call names.
  FClient->AjouterExtension(
      IGestionSecurisationCompteServeur::IID,
      CreerReference<IGestionSecurisationCompteServeur, TSecurisationEssai>(false));
  const TBytes octets = DonneesClient();
  struct TCas {
    bool Verifier;
    int32_t Drapeaux;
    bool Refuse;
  };
  // The account is refused when the provider checks and no flag is set. Either the 0x20000 flag on
  // the call or a provider created without the check lets the same account through.
  for (const TCas& cas : {TCas{true, 0, true}, TCas{true, 0x20000, false}, TCas{false, 0, false}}) {
    const IPtr<IGestionDonneesAnnexes> gestion =
        TGestionDonneesAnnexesSession::Creer(FGestion, cas.Verifier);
    const IPtr<ITransactionBackendServices> transaction = Lire(*gestion, octets, cas.Drapeaux);
    if (cas.Refuse) {
      EXPECT_RAISES_MESSAGE(transaction->Debuter(nullptr), Exception, kAccesInterdit);
    } else {
      transaction->Debuter(nullptr);
      EXPECT_EQ(Courante(), FClient);
      transaction->Terminer(true);
    }
    // Holds on both paths: a refused Debuter must not leave the client session current.
    EXPECT_EQ(Courante()->GetGenre(), gsApplicative) << cas.Drapeaux;
  }
}

TEST_F(GestionDonneesAnnexesSessionTest, UneSessionLieeAUnAutreInterlocuteurEstRefusee) {
  // This session is bound to the interlocutor kIdImage, unlike FClient.
  const IPtr<ISessionUtilisateur> liee = Ouvrir(NouveauGuid(), kIdImage);
  const IPtr<IGestionDonneesAnnexes> gestion =
      TGestionDonneesAnnexesSession::Creer(FGestion, false, FInterlocuteur.get());
  // Outside any request the interlocutor executes, no source matches the bound image.
  const auto octets = liee->GetIdSession().Octets();
  // The provider was created with the account check off, so the refusal comes from the binding
  // alone.
  EXPECT_RAISES_MESSAGE(Lire(*gestion, TBytes(octets.begin(), octets.end()), 0)->Debuter(nullptr),
                        Exception, kAccesInterdit);
  EXPECT_EQ(Courante()->GetGenre(), gsApplicative);
  // A session bound to no interlocutor passes.
  const IPtr<ITransactionBackendServices> transaction = Lire(*gestion, DonneesClient(), 0);
  transaction->Debuter(nullptr);
  EXPECT_EQ(Courante(), FClient);
  transaction->Terminer(true);
}

TEST_F(GestionDonneesAnnexesSessionTest, UnFournisseurRecuSeLieAuRegistreDeSonContexte) {
  EnregistrerGestionDonneesAnnexesSession();
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  formateur.EcrireObjetInterface(TGestionDonneesAnnexesSession::Creer(FGestion, true).get(),
                                 TFSTout::Classe());
  const TBytes forme = static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
  // Reads a new provider from the same bytes each time, varying just the context. The context is
  // set before the read so that the object can find its registry there.
  auto Recevoir = [&](IPtr<IContexteSerialisation> AContexte) {
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(forme));
    lecteur->SetContexte(std::move(AContexte));
    IBinaryFormatter& lu = *lecteur;
    return As<IGestionDonneesAnnexes>(lu.LireObjetInterface(TFSTout::Classe()));
  };

  // The console's registry, where the client session is current.
  const IPtr<IGestionSessionsUtilisateurs> console = CreerGestionSessionsEssai(
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>());
  // Unlike in Ouvrir, the next-to-last argument is true, and no ActiverSession call is needed
  // before the write below.
  const IPtr<ISessionUtilisateur> session = console->OuvrirSessionClientExecutable(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Client, TypeVersion{2026}, u"p",
      false, TGUID(), false, kIdImage, TGUID(), TGUID(), nullptr, 1, 0, 0, 5, 0,
      ML_ModeAdministratif, true, 0);
  const IPtr<IGestionDonneesAnnexes> liee = Recevoir(
      CreerReference<IContexteSerialisation, TContexteSerialisationSessionUtilisateur>(console));
  const auto image = kIdImage.Octets();
  // The identifier written is the console session's, although the provider was sent from FGestion:
  // the registry comes from the reader's context and does not travel with the object.
  EXPECT_EQ(Ecrire(*liee, 0), TBytes(image.begin(), image.end()));

  // Without registry in its context: the process-wide one, here with no current client.
  const IPtr<IGestionDonneesAnnexes> globale = Recevoir(nullptr);
  // No registry is registered for the process yet, so the write fails for want of the extension.
  EXPECT_THROW(Ecrire(*globale, 0), EExtensionNonSupportee_GraveNePasIgnorer);
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionSessionsUtilisateurs::IID, FGestion);
  // The same object now finds the registry added after it was read, so the lookup takes place at
  // use. The application session is current there, and its null identifier leads to the usual
  // refusal.
  EXPECT_RAISES_MESSAGE(Ecrire(*globale, 0), Exception, kAccesInterdit);
  // The dictionary is shared by the whole process, so the entry is removed before the test goes
  // on.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSessionsUtilisateurs::IID);

  // A received copy starts with the check off.
  FClient->AjouterExtension(
      IGestionSecurisationCompteServeur::IID,
      CreerReference<IGestionSecurisationCompteServeur, TSecurisationEssai>(false));
  // The provider was sent with its check on, yet this unauthenticated account is accepted. The
  // received provider is a temporary released at the end of the statement, so the transaction must
  // hold what it needs for Debuter and Terminer.
  const IPtr<ITransactionBackendServices> transaction = Lire(
      *Recevoir(CreerReference<IContexteSerialisation, TContexteSerialisationSessionUtilisateur>(
          FGestion)),
      DonneesClient(), 0);
  transaction->Debuter(nullptr);
  transaction->Terminer(true);
}

}  // namespace
