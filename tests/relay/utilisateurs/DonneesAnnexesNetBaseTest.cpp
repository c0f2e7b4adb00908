#include "relay/utilisateurs/DonneesAnnexesNetBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Application/Traduction/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "CommunProduits/Communication/Services/DonneesAnnexesComposees.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/ServicesServeur/GestionDonneesAnnexesSession.h"
#include "relay/utilisateurs/ContexteSerialisationNetBase.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"
#include "tests/Support/SessionUtilisateurEssai.h"
#include "tests/relay/base/NetBaseEssai.h"

namespace {

// These texts are compared whole with what(), so accents and punctuation count: the disconnected
// one has no final full stop, the others do.
constexpr char kExclusifIci[] = "Opération interdite en mode usage exclusif.";
constexpr char kExclusifAilleurs[] =
    "Opération interdite lorsque le serveur est en mode usage exclusif.";
constexpr char kConsultation[] = "Opération interdite en mode consultation.";
constexpr char kDeconnecte[] = "Opération interdite en mode RUZ déconnecté";

// Hands out whatever Session holds, null until a test sets it, so a test can change the session
// under a manager already created.
class TAccesseurEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
 public:
  KZ_CLASSE(TAccesseurEssai, TObjetInterfacable)
  TAccesseurEssai() : TImplemente(true) {}
  IPtr<ISessionUtilisateur> GetSessionCourante() override { return Session; }
  IPtr<ISessionUtilisateur> Session;
};

// Two independent answers: exclusive use held elsewhere is Concerne alone, held here is Concerne
// and Detenu together.
class TModeExclusifEssai : public TImplemente<TObjetInterfacable, IConsultationEtatModeExclusif> {
 public:
  KZ_CLASSE(TModeExclusifEssai, TObjetInterfacable)
  TModeExclusifEssai() : TImplemente(true) {}
  bool ModeExclusifConcerneAppel() override { return Concerne; }
  bool ModeExclusifDetenuIci() override { return Detenu; }
  bool Concerne = false;
  bool Detenu = false;
};

// Counts the flushes and still passes them on, so the base behaves as it would without the
// counter.
class TNetBaseFlushs : public TNetBaseTransEssai {
 public:
  KZ_CLASSE(TNetBaseFlushs, TNetBaseTransEssai)
  using TNetBaseTransEssai::TNetBaseTransEssai;
  void Flush() override {
    ++Flushs;
    TNetBaseTransEssai::Flush();
  }
  int Flushs = 0;
};

// kDrapeauSessionModeDeconnecte is a bit number, not a mask, hence the shift. The session carries
// no identity, as these checks are fed by its access type and flags.
IPtr<ISessionUtilisateur> Session(TypeAcces AAcces, bool ADeconnecte) {
  auto session = CreerReference<TSessionUtilisateurEssai>(
      TPossede<TQui>(), uint8_t(ADeconnecte ? 1u << kDrapeauSessionModeDeconnecte : 0u));
  session->SetAcces(AAcces);
  return IPtr<ISessionUtilisateur>(session.get());
}

struct TDonneesAnnexesNetBase : ::testing::Test {
  // As the framework runs a received call: the bracket, the call (which adds a parent unless it
  // fails), the end. "" when it ran; else the refusal.
  std::string Appeler(IGestionDonneesAnnexes& AGestion, int32_t AOptions, bool AEchoue = false,
                      int32_t ARequete = -1) {
    // CreerTransactionPourMethode needs a formatter; the test itself neither writes to it nor
    // reads it.
    auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& formateur = *ecrivain;
    try {
      // AOptions is what the method declares and ARequete what the request carries; a negative
      // ARequete means both are the same. Appeler(g, 0, false, 0x10) thus sends 0x10 for a method
      // declared with 0.
      const IPtr<ITransactionBackendServices> transaction = AGestion.CreerTransactionPourMethode(
          formateur, ARequete < 0 ? AOptions : ARequete, AOptions);
      // A null transaction is not a refusal: the call runs without a bracket. A refusal throws
      // before the article is added, which is how Parents() tells the two apart.
      if (transaction) transaction->Debuter(nullptr);
      Xi->Parent->AjouterArticle(TypeParentEssai{Xi->Parent->IdentSuivant(), u"appel"});
      // Not reached on a refusal, so Bracketee then keeps its previous value and a caller that
      // reads it must reset it first.
      Bracketee = transaction != nullptr;
      // A failing call has already added its parent here; ending the transaction with false has to
      // take it back.
      if (transaction) transaction->Terminer(!AEchoue);
      return "";
    } catch (const Exception& e) {
      return e.what();
    }
  }
  int32_t Parents() const { return Xi->Parent->NombreArticles(); }

  // Base is built on Xi and Personnalisation, so both must stay declared before it: members are
  // built in this order and destroyed in reverse.
  TPossede<TBaseXiEssai> Xi = CreerBaseXiEssai();
  IPtr<TPersonnalisationEssai> Personnalisation = CreerReference<TPersonnalisationEssai>();
  TPossede<TNetBaseFlushs> Base = CreerNetBase<TNetBaseFlushs>(
      0u, Xi.get(), 0u, IPtr<IPersonnalisationNetBase>(Personnalisation.get()),
      InformationApplicationEssai());
  IPtr<TAccesseurEssai> Accesseur = CreerReference<TAccesseurEssai>();
  IPtr<TModeExclusifEssai> Exclusif = CreerReference<TModeExclusifEssai>();
  bool Bracketee = false;
};

TEST_F(TDonneesAnnexesNetBase, EachCombinationIsRefusedOrRunAsTheStepsSay) {
  // Aucun passes a service that answers false twice, SansService passes no service at all; the
  // expected results differ, since without the service a consultation session is let through.
  enum TypeExclusif { Aucun, Ailleurs, Ici, SansService };
  struct TCas {
    int32_t Options;
    TypeAcces Acces;
    TypeExclusif Exclusif;
    bool Deconnecte;
    // An empty text means that the call ran.
    const char* Attendu;
    // False for a call run without a transaction and for a refused one alike; Attendu separates
    // the two.
    bool Bracket;
  };
  // Rows that differ in one option show its effect. In consultation, 0 is refused, 0x10000 runs in
  // a bracket and 0x10 runs without one. With exclusive use held here 0x200 lets the call through
  // and 0x80 does not; held elsewhere it is the reverse. A disconnected session is refused in the
  // rows that would open a bracket (0, 0x10000) and passes in those that open none (0x10,
  // 0x100000).
  const TCas cas[] = {
      {0, TypeAcces::Modification, Aucun, false, "", true},
      {0, TypeAcces::Consultation, Aucun, false, kConsultation, false},
      {0x10000, TypeAcces::Consultation, Aucun, false, "", true},
      {0x10, TypeAcces::Consultation, Aucun, false, "", false},
      {0x100, TypeAcces::Consultation, Aucun, false, "", true},
      // Skips the first check, not the bracket's.
      {0x800000, TypeAcces::Consultation, Aucun, false, kConsultation, false},
      {0x100000, TypeAcces::Consultation, Aucun, false, kConsultation, false},
      {0x100000 | 0x10000, TypeAcces::Consultation, Aucun, false, "", false},
      // The checks need both the exclusive-use service and the session reader.
      {0, TypeAcces::Consultation, SansService, false, "", true},
      {0, TypeAcces::Modification, Ici, false, kExclusifIci, false},
      {0x200, TypeAcces::Modification, Ici, false, "", true},
      {0x80, TypeAcces::Modification, Ici, false, kExclusifIci, false},
      {0, TypeAcces::Modification, Ailleurs, false, kExclusifAilleurs, false},
      {0x80, TypeAcces::Modification, Ailleurs, false, "", true},
      {0x200, TypeAcces::Modification, Ailleurs, false, kExclusifAilleurs, false},
      {0x800000, TypeAcces::Modification, Ici, false, kExclusifAilleurs, false},
      {0x800000 | 0x200, TypeAcces::Modification, Ici, false, "", true},
      {0x100, TypeAcces::Modification, Ici, false, "", true},
      {0x10, TypeAcces::Modification, Ailleurs, false, "", false},
      {0x200, TypeAcces::Consultation, Ici, false, kConsultation, false},
      {0, TypeAcces::Modification, Aucun, true, kDeconnecte, false},
      {0x10000, TypeAcces::Consultation, SansService, true, kDeconnecte, false},
      {0x10, TypeAcces::Modification, Aucun, true, "", false},
      {0x100000, TypeAcces::Modification, Aucun, true, "", false},
  };
  for (const TCas& c : cas) {
    // The row number comes from the address of c, so the loop variable must stay a reference into
    // cas. std::hex stays in force for it too: row 16 shows as 10.
    SCOPED_TRACE(testing::Message()
                 << "options " << std::hex << c.Options << " cas " << (&c - cas));
    Exclusif->Concerne = c.Exclusif == Ailleurs || c.Exclusif == Ici;
    Exclusif->Detenu = c.Exclusif == Ici;
    Accesseur->Session = Session(c.Acces, c.Deconnecte);
    // The manager is new for each row but the base is shared, so parents add up from row to row;
    // the count is therefore taken just before the call.
    const auto gestion = TGestionDonneesAnnexesNetBase::Creer(
        *Base, Accesseur, c.Exclusif == SansService ? nullptr : Exclusif);
    const int32_t parents = Parents();
    Bracketee = false;
    EXPECT_EQ(Appeler(*gestion, c.Options), c.Attendu);
    // *c.Attendu is the first character of the text: the terminating zero of "" asks for one more
    // parent, any refusal text for none.
    EXPECT_EQ(Parents(), parents + (*c.Attendu ? 0 : 1)) << "a refused call ran";
    EXPECT_EQ(Bracketee, c.Bracket);
  }
}

// The caller controls the request's flags, so the declared ones must decide. Declared, 0x10 lets
// this same consultation session through, as the table above shows; merely requested, it must
// leave the refusal in place.
TEST_F(TDonneesAnnexesNetBase, FlagsSetInTheRequestButNotInTheDeclarationChangeNothing) {
  Accesseur->Session = Session(TypeAcces::Consultation, false);
  const auto gestion = TGestionDonneesAnnexesNetBase::Creer(*Base, Accesseur, Exclusif);
  for (const int32_t forge : {0x10, 0x80, 0x100000, 0x10 | 0x80 | 0x100000})
    EXPECT_EQ(Appeler(*gestion, 0, false, forge), kConsultation);
}

TEST_F(TDonneesAnnexesNetBase, AFailingCallIsRolledBackAndEachCallFlushesOnce) {
  Accesseur->Session = Session(TypeAcces::Modification, false);
  const auto gestion = TGestionDonneesAnnexesNetBase::Creer(*Base, Accesseur, Exclusif);
  // The failure is not a refusal, so Appeler returns "" here as well; the rollback shows in the
  // parent count, which is back to 0.
  EXPECT_EQ(Appeler(*gestion, 0, true), "");
  EXPECT_EQ(Parents(), 0);
  EXPECT_EQ(Base->Flushs, 1);
  EXPECT_EQ(Appeler(*gestion, 0), "");
  EXPECT_EQ(Parents(), 1);
  // The rolled-back call accounts for one flush and the successful one for the second.
  EXPECT_EQ(Base->Flushs, 2);
  EXPECT_FALSE(Base->TransactionEnCours());
}

struct TDonneesAnnexesRecues : TDonneesAnnexesNetBase {
  TDonneesAnnexesRecues() {
    Registre->GetAccesseurSessionCourante()->SetSessionCourante(
        Session(TypeAcces::Consultation, false));
    // The dictionary is shared by the whole process, so the destructor must take the registry out
    // again or later tests would find it. The extension added to Xi needs no such step, as it goes
    // with the fixture's own base.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSessionsUtilisateurs::IID, Registre);
    Xi->Extensions().AjouterExtension(
        IConsultationEtatModeExclusif::IID,
        IPtr<IInterface>(static_cast<IConsultationEtatModeExclusif*>(Exclusif.get())));
  }
  ~TDonneesAnnexesRecues() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSessionsUtilisateurs::IID);
    Registre->GetAccesseurSessionCourante()->SetSessionCourante(nullptr);
  }
  // The manager as a peer receives it from AGestion's serialised form.
  IPtr<IGestionDonneesAnnexes> Transmettre(TGestionDonneesAnnexesNetBase& AGestion) {
    auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& formateur = *ecrivain;
    AGestion.Serialiser(formateur, TFSTout::Classe());
    const TBytes octets = static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
    EXPECT_EQ(octets.size(), 1u) << "one Boolean after an empty inherited part";
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(octets));
    IBinaryFormatter& relu = *lecteur;
    // The base is not part of the written form: the reader gets it from this context, which must
    // be set before Deserialiser.
    relu.SetContexte(CreerReference<TContexteSerialisationNetBase>(nullptr, *Base));
    // Creates the object without its services; Deserialiser then completes it.
    auto recue = CreerReference<TGestionDonneesAnnexesNetBase>(TCreationVirtuelle{true});
    recue->Deserialiser(relu, TFSTout::Classe());
    return IPtr<IGestionDonneesAnnexes>(recue.get());
  }

  IPtr<IGestionSessionsUtilisateurs> Registre = CreerGestionSessionsEssai(
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>());
};

TEST_F(TDonneesAnnexesRecues, AReceivedManagerChecksWhateverTheWriterSaid) {
  // Written without exclusive-use service: the Boolean is false.
  const auto ecrite = TGestionDonneesAnnexesNetBase::Creer(*Base, nullptr, nullptr);
  const IPtr<IGestionDonneesAnnexes> recue = Transmettre(*ecrite);
  // The writer had neither session reader nor exclusive-use service, with which nothing would be
  // checked. This refusal shows that the received manager found both on its own side.
  EXPECT_EQ(Appeler(*recue, 0), kConsultation);
  EXPECT_EQ(Appeler(*recue, 0x10000), "");
  EXPECT_EQ(Parents(), 1);
  // Changed after the transfer and still effective, so the state is read at the call. Detenu stays
  // false, hence the text for exclusive use held elsewhere.
  Exclusif->Concerne = true;
  EXPECT_EQ(Appeler(*recue, 0x10000), kExclusifAilleurs);
}

TEST_F(TDonneesAnnexesNetBase, OnceDeclaredAManagerIsRebuiltByItsClassName) {
  // The reader below has just a class name to go by, so the class must be declared before the
  // object is read back.
  DeclarerClassesSerialisablesBase();
  DeclarerClassesSerialisablesBase();  // again: nothing changes
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  const auto gestion = TGestionDonneesAnnexesNetBase::Creer(*Base, Accesseur, Exclusif);
  formateur.EcrireObjetInterface(static_cast<IGestionDonneesAnnexes*>(gestion.get()),
                                 TFSTout::Classe());
  auto lecteur = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(),
      std::make_unique<TFluxMemoire>(static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets()));
  IBinaryFormatter& relu = *lecteur;
  const IPtr<IInterface> objet = relu.LireObjetInterface(TFSTout::Classe());
  // Any manager would satisfy the interface; the cast checks that the concrete class came back.
  EXPECT_NE(
      dynamic_cast<TGestionDonneesAnnexesNetBase*>(Supports<IGestionDonneesAnnexes>(objet).get()),
      nullptr);
}

TEST(DonneesAnnexesAdministration, TheLanguagesAndTheSessionInOneComposite) {
  const auto gestion = CreerGestionsDonneesAnnexesAdministration(CreerGestionSessionsEssai(
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>()));
  const auto composee = dynamic_cast<TGestionDonneesAnnexesComposee*>(gestion.get());
  ASSERT_NE(composee, nullptr);
  // Both assertions must stop the test, since the next lines index the list. The order is fixed as
  // well: languages at 0, session at 1.
  ASSERT_EQ(composee->Gestions().size(), 2u);
  EXPECT_NE(
      dynamic_cast<TGestionDonneesAnnexesPreferencesLinguistiques*>(composee->Gestions()[0].get()),
      nullptr);
  EXPECT_NE(dynamic_cast<TGestionDonneesAnnexesSession*>(composee->Gestions()[1].get()), nullptr);
}

}  // namespace
