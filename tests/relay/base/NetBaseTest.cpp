/*
 * Exercises a database object end to end: state bits, version changes, reads from files and
 * streams, lock fallback, copies and per-user files. Many tests write a file through one fixture,
 * let it go out of scope and open the file with a second one, so what they assert came from disk
 * and not from memory. CreerFichier and Ouvrir carry that path. Small recorder classes note the
 * calls they receive, and the tests compare the whole list, which checks order as well as content.
 * Where another process matters, a child program holds the file or is killed while saving.
 */
#include "relay/base/NetBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "relay/base/Commandes/CommandesArticles.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/PersonnalisationsUtilisateur.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/DossierFichiersEssai.h"
#include "tests/relay/base/NetBaseEssai.h"

namespace {

using enum TypeModeOuvertureFichier;

// Records the events of a database by their ordinals.
struct TAbonneEvenements {
  // The callback keeps a pointer to this object, so a subscriber has to be declared after the
  // fixture that owns the base: it is then destroyed first, and the destructor can still reach the
  // base to unsubscribe.
  explicit TAbonneEvenements(TNetBase& ABase) : Base(ABase) {
    Base.GetEvenements().GetInvocateur<TEvenementNetBase>()->Ajouter(
        TEvenementNetBase(this, &TAbonneEvenements::Recevoir));
  }
  // Removal works by passing a callback equal to the one added, built from the same object and
  // method.
  ~TAbonneEvenements() {
    Base.GetEvenements().GetInvocateur<TEvenementNetBase>()->Retirer(
        TEvenementNetBase(this, &TAbonneEvenements::Recevoir));
  }
  void Recevoir(TNetBase&, TypeEvenementNetBase AEvenement) { Evenements.push_back(AEvenement); }
  size_t Compter(TypeEvenementNetBase AEvenement) const {
    return size_t(std::count(Evenements.begin(), Evenements.end(), AEvenement));
  }

  TNetBase& Base;
  std::vector<TypeEvenementNetBase> Evenements;
};

// Records the lock results of an open.
class TGestionVerrouillageEssai
    : public TImplemente<TObjetInterfacable, IGestionResultatVerrouillageFichier> {
 public:
  KZ_CLASSE(TGestionVerrouillageEssai, TObjetInterfacable)
  TGestionVerrouillageEssai() : TImplemente(true) {}
  // Notes the mode that failed, then the one tried next: "echec 3 1" means mode 3 could not be
  // locked and mode 1 follows.
  void SurEchecVerrouillage(TNetBase&, TypeModeOuvertureFichier AMode,
                            TypeModeOuvertureFichier ASuivant, TFichierNetBase&) override {
    Appels.push_back("echec " + std::to_string(int(AMode)) + " " + std::to_string(int(ASuivant)));
  }
  void SurReussiteVerrouillage(TNetBase&, TypeModeOuvertureFichier AMode) override {
    Appels.push_back("reussite " + std::to_string(int(AMode)));
  }
  std::vector<std::string> Appels;
};

// Counts how often the open asks about recovering a backup. It answers false and leaves the string
// untouched, so a test can tell from Appels alone whether the question was put.
class TRecuperationEssai
    : public TImplemente<TObjetInterfacable, IVerificationRecuperationBackup> {
 public:
  KZ_CLASSE(TRecuperationEssai, TObjetInterfacable)
  TRecuperationEssai() : TImplemente(true) {}
  bool AbandonnerPourRecuperation(const String&, String&) override {
    ++Appels;
    return false;
  }
  int Appels = 0;
};

class NetBase : public TEssaiDossierFichiers {
 protected:
  // A database file at ANom holding the parents ANoms.
  void CreerFichier(const std::string& ANom, std::initializer_list<const char16_t*> ANoms,
                    TypeVersion AVersion = {2, 5}) {
    // The fixture lives only as long as this call, so the file is released before a test opens it,
    // holds it from another process or rewrites it.
    TNetBaseFixture f(std::move(AVersion));
    f.Base->NouvelleBase(nullptr, true);
    for (const char16_t* nom : ANoms) f.AjouterParent(nom);
    // ANom goes in without extension: CreerFichier("base") yields base.dat, the name the tests
    // then pass to Ouvrir.
    f.Base->CreerFichiersBase(Chemin(ANom), {}, nullptr, nullptr, {});
  }
  // Returns null when the read has nothing to report; refusals and broken files come out as
  // exceptions instead. With AModes empty the base picks the mode itself, which gives
  // GOF_LectureEcriture on a file nobody else holds.
  IPtr<IResultat> Ouvrir(TNetBaseFixture& AFixture, const std::string& ANom,
                         std::vector<TypeModeOuvertureFichier> AModes = {},
                         IGestionResultatVerrouillageFichier* AGestion = nullptr,
                         IVerificationRecuperationBackup* ARecuperation = nullptr) {
    return AFixture.Base->LireBaseDepuisFichiers(Chemin(ANom), std::move(AModes), nullptr, {},
                                                 false, AGestion, ARecuperation);
  }
};

// A table that notes the states it is told to enter ("+5") and leave ("-5").
class TNetXiEtats : public TNetXi {
 public:
  using TNetXi::TNetXi;
  void EntrerEtat(int32_t AEtat) override { Etats.push_back("+" + std::to_string(AEtat)); }
  void SortirEtat(int32_t AEtat) override { Etats.push_back("-" + std::to_string(AEtat)); }
  std::vector<std::string> Etats;
};

// Swaps the usual tables for a single recording one. Table is null until CreerTables has run,
// which happens when a version is assigned, so a test must call AffecterVersion before it reads
// the pointer.
class TNetBaseEtats : public TNetBaseEssai {
 public:
  using TNetBaseEssai::TNetBaseEssai;
  TNetXiEtats* Table = nullptr;

 protected:
  void CreerTables() override {
    Table = CreerTableNet<TNetXiEtats, TXiParent>(
        TypeVersion{1}, u"Parents", ChoisirSerialisateur<TypeParentEssai>(nullptr), nullptr, false,
        TypeSensibiliteDonnees::SD_Normale, GetBaseXi());
  }
};

// The first half watches what a table is told, through a base of its own; the second half watches
// the mask, the file and the events of the fixture's base.
TEST_F(NetBase, StatesAreBitsAndNamesChangeOnce) {
  TNetBaseFixture f;
  auto etats = CreerNetBase<TNetBaseEtats>(0u, f.Xi.get(), 0u,
                                           IPtr<IPersonnalisationNetBase>(f.Personnalisation.get()),
                                           InformationApplicationEssai());
  etats->AffecterVersion(TypeVersion{2, 5}, true);
  // Trace of the six calls: the first gives "+5", its repeat nothing, 40 gives "+40", the first
  // exit "-5", its repeat nothing, and leaving 40 nothing, since no bit remembers that it was
  // entered.
  etats->EntrerEtat(kEtatNetBaseEnvoiPartiel);
  etats->EntrerEtat(kEtatNetBaseEnvoiPartiel);
  etats->EntrerEtat(40);
  etats->SortirEtat(kEtatNetBaseEnvoiPartiel);
  etats->SortirEtat(kEtatNetBaseEnvoiPartiel);
  etats->SortirEtat(40);
  EXPECT_EQ(etats->Table->Etats, (std::vector<std::string>{"+5", "+40", "-5"}))
      << "a state already set, or not set, tells no table; one above 31 is told on entry only";
  // Both bases stand on the same f.Xi, so the first is released before the checks move on to
  // f.Base.
  etats = TPossede<TNetBaseEtats>();

  TAbonneEvenements abonne(*f.Base);
  f.Base->EntrerEtat(kEtatNetBaseEnvoiPartiel);
  f.Base->EntrerEtat(40);
  // State 40 was entered too, yet the mask is 1 << 5 = 32 alone: numbers above 31 have no bit to
  // be kept in.
  EXPECT_EQ(f.Base->GetEtats(), 1u << kEtatNetBaseEnvoiPartiel);
  EXPECT_TRUE(f.Base->GetFichier()->GetEnvoiPartiel());
  f.Base->SortirEtat(kEtatNetBaseEnvoiPartiel);
  EXPECT_EQ(f.Base->GetEtats(), 0u);
  EXPECT_FALSE(f.Base->GetFichier()->GetEnvoiPartiel());

  // The extension is added before the name is compared. "a" becomes "a.dat", so assigning "a.dat"
  // afterwards succeeds but changes nothing, and a single event is counted.
  ASSERT_TRUE(f.Base->AffecterNom(Chemin("a")));
  EXPECT_EQ(f.Base->GetNom(), Chemin("a.dat"));
  ASSERT_TRUE(f.Base->AffecterNom(Chemin("a.dat")));
  EXPECT_EQ(abonne.Compter(TypeEvenementNetBase::evt_NomBaseChange), 1u);
}

// The two codes differ only by 0x40000. With that bit the target must be on the base's list;
// without it, as in 0x10, an unlisted target is accepted too.
TEST_F(NetBase, NotificationsReservedToListedTargetsReachOnlyThem) {
  TNetBaseFixture f;
  auto interlocuteur = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1});
  f.Base->AffecterInterlocuteur(IPtr<IInterlocuteur>(interlocuteur.get()));
  const TGUID listee = NouveauGuid();
  f.Base->AjouterCibleCommandes(listee);
  EXPECT_TRUE(interlocuteur->AutoriserEnvoiNotification(listee, 0x40010));
  EXPECT_FALSE(interlocuteur->AutoriserEnvoiNotification(NouveauGuid(), 0x40010));
  EXPECT_TRUE(interlocuteur->AutoriserEnvoiNotification(NouveauGuid(), 0x10));
  f.Base->RetirerCibleCommandes(listee);
  EXPECT_FALSE(interlocuteur->AutoriserEnvoiNotification(listee, 0x40010));
  // The restriction comes from the attached base. Once it is detached, the identifier just refused
  // is accepted again although it is no longer listed.
  f.Base->AffecterInterlocuteur(nullptr);
  EXPECT_TRUE(interlocuteur->AutoriserEnvoiNotification(listee, 0x40010));
  interlocuteur->Fermer();
}

// Each row starts from 2.5 and moves to Vers. The vintage is the second number divided by 256: 5 /
// 256 = 0 and 256 / 256 = 1, so 2.256 is a higher vintage while 2.6 is not.
TEST_F(NetBase, VersionsKeepOrRebuildTablesAndRenewTheIdentifierOnANewVintage) {
  struct TCas {
    TypeVersion Vers;
    uint32_t Options;
    bool TablesRefaites;
    bool NouvelIdentifiant;
  };
  const TCas cas[] = {
      {{2, 5, 9}, 0, false, false},   // first two numbers kept
      {{2, 6}, 0, true, false},       // same vintage (2, 6 / 256 = 0)
      {{2, 256}, 0, true, true},      // a higher vintage
      {{2, 256}, kOptionNetBaseGarderIdentifiant, true, false},
  };
  for (const TCas& c : cas) {
    TNetBaseFixture f;
    // The options are fixed at creation, so the fixture's base is replaced by one built with those
    // of the row.
    f.Base = CreerNetBase<TNetBaseEssai>(
        0u, f.Xi.get(), c.Options, IPtr<IPersonnalisationNetBase>(f.Personnalisation.get()),
        InformationApplicationEssai());
    f.Base->AffecterVersion(TypeVersion{2, 5}, true);
    // Set after the first version is assigned, so that only the second AffecterVersion can replace
    // this marker value.
    f.Base->SetIdentifiant(u"{ID}");
    const int tables = f.Base->TablesCreees;
    f.Base->AffecterVersion(c.Vers, false);
    EXPECT_EQ(f.Base->TablesCreees != tables, c.TablesRefaites) << c.Vers.Numeros[1];
    EXPECT_EQ(f.Base->GetIdentifiant() != u"{ID}", c.NouvelIdentifiant) << c.Vers.Numeros[1];
    // The opening version stays at 2.5 in every row: the later call passes false and does not move
    // it.
    EXPECT_EQ(f.Base->GetVersionOuverture(), (TypeVersion{2, 5}));
  }
}

// At version 1.0 only the parents table is created. The contacts still get a persistence object,
// under a temporary name, but no table pointer, and the count of data tables is 1 and not 2.
TEST_F(NetBase, ATableAboveTheVersionGetsIdentsOnly) {
  TNetBaseFixture f({1, 0});
  f.Base->AffecterVersion(TypeVersion{1, 0}, true);
  EXPECT_NE(f.Base->Parents, nullptr);
  EXPECT_EQ(f.Base->Contacts, nullptr);
  EXPECT_EQ(f.Xi->Contact->GetPersistanceXi()->NomPersistance(), u"TXiContact_tmp");
  EXPECT_EQ(f.Base->NombreNetDonnees(), 1);
}

// Anne is in the file from its creation, whereas Bruno exists only in memory until Enregistrer.
// Finding both after reopening proves that the creation and the later save each reached the disk.
TEST_F(NetBase, CreatedSavedAndReopened) {
  {
    TNetBaseFixture f;
    f.Base->NouvelleBase(nullptr, true);
    f.AjouterParent(u"Anne");
    f.Base->CreerFichiersBase(Chemin("base"), {}, nullptr, nullptr, {});
    f.AjouterParent(u"Bruno");
    // Entered by hand so that the check after the save shows Enregistrer clearing it, and not
    // merely that it was never set.
    f.Base->EntrerEtat(kEtatNetBaseFichierPartiel);
    // Only the third number changes, which keeps the tables and their rows. 2.5.1 must then show
    // up as the version last written.
    f.Base->AffecterVersion(TypeVersion{2, 5, 1}, false);
    f.Base->Enregistrer({}, nullptr, 0, 0, 0);
    EXPECT_FALSE(f.Base->EstDansEtat(kEtatNetBaseFichierPartiel));
    EXPECT_EQ(f.Base->GetVersionDerniereEcriture(), (TypeVersion{2, 5, 1}));
  }
  TNetBaseFixture f;
  TAbonneEvenements abonne(*f.Base);
  EXPECT_EQ(Ouvrir(f, "base.dat"), nullptr);
  EXPECT_EQ(f.Parents(), (std::vector<String>{u"Anne", u"Bruno"}));
  EXPECT_TRUE(f.Base->EstChargee());
  EXPECT_EQ(f.Base->GetModeOuverture(), GOF_LectureEcriture);
  // 38 characters is a GUID in braces: 32 hexadecimal digits, 4 hyphens and 2 braces.
  EXPECT_EQ(f.Base->GetIdentifiant().size(), 38u);
  EXPECT_EQ(abonne.Compter(TypeEvenementNetBase::evt_FinLectureBase), 1u);
  // Comparing the whole mask also shows that no state used during the read is left behind.
  EXPECT_EQ(f.Base->GetEtats(), 1u << kEtatNetBaseChargee);

  f.Base->Fermer(false, {}, nullptr);
  EXPECT_FALSE(f.Base->EstChargee());
  EXPECT_TRUE(f.Base->GetNom().empty());
  EXPECT_TRUE(f.Parents().empty());
}

// Covers a file that is missing, one whose content is not a database, and one written at 3.0,
// above the version of the base that opens it.
TEST_F(NetBase, OpeningRefusals) {
  CreerFichier("recent", {u"x"}, {3, 0});
  Ecrire("invalide.dat", "pas une base");
  const struct {
    std::string Nom;
    const char16_t* Message;
  } cas[] = {
      {"absent.dat", u"Le fichier n'existe pas !"},
      {"invalide.dat", u"Fichier invalide"},
      {"recent.dat",
       u"La base que vous souhaitez ouvrir a été enregistrée avec une version supérieure"},
  };
  for (const auto& c : cas) {
    TNetBaseFixture f;
    EXPECT_RAISES_MESSAGE(Ouvrir(f, c.Nom), EExceptionNet, c.Message);
    // A refused open must leave no mode behind, or the base would look as if it still held the
    // file.
    EXPECT_EQ(f.Base->GetModeOuverture(), GOF_Aucun) << c.Nom;
  }
}

// Six bytes are cut off the end, so the start of the file is intact and the read is abandoned on
// the way. The same fixture then opens a good file: the failure must have cleared the name and
// loaded state, and Anne must appear only once.
TEST_F(NetBase, AFailedReadLeavesTheBaseAbleToReadAgain) {
  CreerFichier("bonne", {u"Anne"});
  std::string octets = Lire("bonne.dat");
  Ecrire("tronquee.dat", octets.substr(0, octets.size() - 6));
  TNetBaseFixture f;
  EXPECT_THROW(Ouvrir(f, "tronquee.dat"), EExceptionAbandonLecture);
  EXPECT_FALSE(f.Base->EstChargee());
  EXPECT_TRUE(f.Base->GetNom().empty());
  EXPECT_EQ(Ouvrir(f, "bonne.dat"), nullptr);
  EXPECT_EQ(f.Parents(), std::vector<String>{u"Anne"});
}

// Notes each pass's ASansCreation.
class TInitiauxNotes : public TGestionnaireArticlesInitiaux {
 public:
  void CreerArticlesInitiaux(bool ASansCreation) override { Passes.push_back(ASansCreation); }
  std::vector<bool> Passes;
};

TEST_F(NetBase, ATableWithoutBlockInTheFileGetsItsInitialArticles) {
  CreerFichier("base", {u"Anne"});
  TNetBaseFixture f;
  // One manager is for a class that has no block in the file, the other for the parents, which do.
  // Both are registered before the open because it is the open that calls them.
  auto noeuds = CreerReference<TInitiauxNotes>();
  auto parents = CreerReference<TInitiauxNotes>();
  f.Xi->AjouterGestionnaireArticlesInitiaux(TXiNoeud::Classe(),
                                            IPtr<IGestionnaireArticlesInitiaux>(noeuds.get()));
  f.Xi->AjouterGestionnaireArticlesInitiaux(TXiParent::Classe(),
                                            IPtr<IGestionnaireArticlesInitiaux>(parents.get()));
  EXPECT_EQ(Ouvrir(f, "base.dat"), nullptr);
  EXPECT_EQ(noeuds->Passes, std::vector<bool>{false});
  EXPECT_EQ(parents->Passes, std::vector<bool>{false}) << "once, by the table that was read";
}

// Creates the parent "Initial" when it is missing, unless asked not to.
class TInitialParent : public TGestionnaireArticlesInitiaux {
 public:
  explicit TInitialParent(TXiParent* ATable) : FTable(ATable) {}
  // Looks the name up first, so a second pass over the same table adds nothing. The new article
  // takes the table's next ident, which can be the very ident carried by a creation command still
  // waiting in the file; the conflict test relies on that.
  void CreerArticlesInitiaux(bool ASansCreation) override {
    if (ASansCreation) return;
    for (const uint32_t numero : FTable->NumerosParIdent())
      if (static_cast<TypeParentEssai*>(FTable->ContenuNumero(numero))->Nom == u"Initial") return;
    FTable->AjouterArticle(TypeParentEssai{FTable->IdentSuivant(), u"Initial"});
  }

 private:
  TXiParent* FTable;
};

// Appends to the base's file the creation command of its parent ANumero.
void AjouterCommandeCreation(TNetBaseFixture& AFixture, uint32_t ANumero) {
  TFluxMemoire flux;
  const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, AFixture.Base.get(), nullptr);
  auto commande = CreerReference<TCommandeModificationArticleElementaire>(
      *AFixture.Base->Parents, TCommandeModificationArticleElementaire::kModeCreation, ANumero);
  ASSERT_EQ(formateur->EcrireCommande(*commande), nullptr);
  TypeCommandeSerialisee serialisee{flux.Octets(), {}};
  // Marks the command as one to be written in the file.
  serialisee.Actions.Inclure(TypeActionCommandeSerialisee::ACS_EcritureDansFichier);
  AFixture.Base->GetFichier()->EcrireCommandes({&serialisee, 1});
}

// The file holds Anne plus a pending command creating "Commande". On reopening, the initial
// article "Initial" claims an ident of its own, and the read has to settle the clash by itself,
// without throwing.
TEST_F(NetBase, CommandsConflictingWithInitialArticlesAreReadWithCorrection) {
  {
    TNetBaseFixture f;
    f.Base->NouvelleBase(nullptr, true);
    f.AjouterParent(u"Anne");
    f.Base->CreerFichiersBase(Chemin("conflit"), {}, nullptr, nullptr, {});
    AjouterCommandeCreation(f, f.AjouterParent(u"Commande"));
  }
  TNetBaseFixture f;
  f.Xi->AjouterGestionnaireArticlesInitiaux(
      TXiParent::Classe(), CreerReference<IGestionnaireArticlesInitiaux, TInitialParent>(f.Xi->Parent));
  TAbonneEvenements abonne(*f.Base);
  EXPECT_NO_THROW(Ouvrir(f, "conflit.dat"));
  EXPECT_EQ(abonne.Compter(TypeEvenementNetBase::evt_AvantLectureDonnees), 3u)
      << "twice from the file, once from memory";
  std::vector<String> parents = f.Parents();
  // Sorted because the correction may change the order of the rows; what matters is that none of
  // the three parents is lost.
  std::sort(parents.begin(), parents.end());
  EXPECT_EQ(parents, (std::vector<String>{u"Anne", u"Commande", u"Initial"}));
  EXPECT_TRUE(f.Base->EstChargee());
  // The partial-file bit is masked out, so it may be set or not; beyond it only the loaded state
  // is accepted.
  EXPECT_EQ(f.Base->GetEtats() & ~(1u << kEtatNetBaseFichierPartiel), 1u << kEtatNetBaseChargee);
}

// The same file, data plus one pending command, is read at 2.4 and refused at 2.5. It is the
// change of version combined with the command that blocks the read, not the command alone.
TEST_F(NetBase, AnOlderFileWithCommandsCannotBeReadWithoutCompaction) {
  {
    TNetBaseFixture f({2, 4});
    f.Base->NouvelleBase(nullptr, true);
    f.Base->CreerFichiersBase(Chemin("ancienne"), {}, nullptr, nullptr, {});
    AjouterCommandeCreation(f, f.AjouterParent(u"Commande"));
  }
  TNetBaseFixture f({2, 5});
  try {
    Ouvrir(f, "ancienne.dat");
    ADD_FAILURE();
  } catch (const EExceptionAbandonLecture& e) {
    EXPECT_EQ(e.Cause(), TypeCauseAbandonLecture::ErreurInconnue);
  }
  EXPECT_FALSE(f.Base->EstChargee());
  TNetBaseFixture memeVersion({2, 4});
  EXPECT_EQ(Ouvrir(memeVersion, "ancienne.dat"), nullptr);
  // The pending command was read but not merged into the file, which therefore still counts as
  // partial.
  EXPECT_TRUE(memeVersion.Base->EstDansEtat(kEtatNetBaseFichierPartiel));
}

TEST_F(NetBase, AWriterElsewhereSendsTheOpenToReadOnlyWithoutBackupCheck) {
  CreerFichier("base", {u"Anne"});
  std::string reponse;
  // A child process holds the file open for as long as this variable lives, so it must stay in
  // scope until the end even though nothing reads it.
  const auto enfant = Tenir(Chemin("base.dat"), static_cast<int>(GOF_LectureEcriture), reponse);
  ASSERT_EQ(reponse, "ouvert");
  TNetBaseFixture f;
  auto gestion = CreerReference<TGestionVerrouillageEssai>();
  auto recuperation = CreerReference<TRecuperationEssai>();
  // Exclusive access fails because of the child, and the next mode in the list, read-only,
  // succeeds. The call list checks that order, and the recovery count stays 0 because a read-only
  // open does not ask the question.
  EXPECT_EQ(Ouvrir(f, "base.dat", {GOF_LectureEcritureExclusive, GOF_LectureSeule}, gestion.get(),
                   recuperation.get()),
            nullptr);
  EXPECT_EQ(f.Base->GetModeOuverture(), GOF_LectureSeule);
  EXPECT_EQ(gestion->Appels, (std::vector<std::string>{"echec 3 1", "reussite 1"}));
  EXPECT_EQ(recuperation->Appels, 0);
  EXPECT_EQ(f.Parents(), std::vector<String>{u"Anne"});
}

TEST_F(NetBase, NoModeOpenedFailsTheReadAsUnlocked) {
  CreerFichier("base", {u"Anne"});
  std::string reponse;
  const auto enfant =
      Tenir(Chemin("base.dat"), static_cast<int>(GOF_LectureEcritureExclusive), reponse);
  ASSERT_EQ(reponse, "ouvert");
  TNetBaseFixture f;
  try {
    // The list has a single mode and the child holds the file exclusively, so there is nothing to
    // fall back on and the read is abandoned.
    Ouvrir(f, "base.dat", {GOF_LectureEcriture});
    ADD_FAILURE();
  } catch (EExceptionAbandonLecture& e) {
    EXPECT_EQ(e.Cause(), TypeCauseAbandonLecture::ErreurInconnue);
    const std::vector<String> messages = Messages(e.GetResultat().get());
    // The wording is searched for in all the messages of the result, as it need not be the first
    // of them.
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const String& AMessage) {
      return AMessage.find(u"non verrouillé") != String::npos;
    }));
  }
}

// Goes through the stream path twice, once with no flag and once as an agglomerated replica, with
// the same source base.
TEST_F(NetBase, AStreamImageIsReadAndTheReceiverGetsWhatFollows) {
  TNetBaseFixture source;
  source.Base->NouvelleBase(nullptr, true);
  source.AjouterParent(u"Anne");
  source.AjouterParent(u"Bruno");
  for (const uint32_t flags : {0u, kLectureFluxAgglomere | kLectureFluxReplique}) {
    TFichierReseau image(TFluxFormateur(std::make_unique<TFluxMemoire>()));
    // The writer must match the reader: an image read with kLectureFluxAgglomere has to be written
    // with kEcritureBloc.
    source.Base->Ecrire(&image, kEcritureVersFlux | (flags ? kEcritureBloc : 0), 0, TDateTime{},
                        nullptr);
    EXPECT_FALSE(source.Base->EstDansEtat(kEtatNetBaseSauvegardeFlux));
    // 77 stands right behind the image. The callback finds it only if the reader stopped exactly
    // at the image's end, neither short of it nor beyond.
    image.Formateur().EcrireEntier32(77);
    image.Flux().SetPosition(0);

    TNetBaseFixture f;
    // Updates are locked before the read; the last check of the loop expects the read itself to
    // have lifted that lock.
    f.Base->VerrouillerMAJ();
    int32_t suite = 0;
    EXPECT_EQ(f.Base->LireBaseDepuisStream(
                  image.Formateur(), nullptr, nullptr, flags,
                  [&](IBinaryFormatter& AFormateur) { suite = AFormateur.LireEntier32(); }, nullptr),
              nullptr);
    EXPECT_EQ(suite, 77);
    EXPECT_EQ(f.Parents(), (std::vector<String>{u"Anne", u"Bruno"}));
    EXPECT_EQ(f.Base->GetEtats(), 1u << kEtatNetBaseChargee);
    // Only a replica read (without state 8) tells the customisation so.
    std::vector<std::string> appels{"verrouillage", "ouverture"};
    if (flags & kLectureFluxReplique) appels.push_back("fin replique");
    EXPECT_EQ(f.Personnalisation->Appels, appels);
    EXPECT_FALSE(f.Base->GetLectureEcritureCommandes()->MajVerrouillee());
  }
}

// Copying onto the base's own file is refused through a returned result, not an exception, and the
// file must keep its bytes.
TEST_F(NetBase, CopiesRefuseTheOwnFileAndCarryTheUserFiles) {
  CreerFichier("d/base1", {u"Anne"});
  TNetBaseFixture f;
  ASSERT_EQ(Ouvrir(f, "d/base1.dat"), nullptr);
  const String avant = DepuisUtf8(Lire("d/base1.dat"));
  const IPtr<IResultat> refus = f.Base->EnregistrerCopieSous(Chemin("d/base1.dat"), 0, true, false,
                                                             TDateTime{});
  ASSERT_NE(refus, nullptr);
  EXPECT_EQ(refus->GetMessage(),
            u"Il est impossible de créer une copie de la base courante sous le nom de la base "
            u"d'origine (" + Chemin("d/base1.dat") + u")");
  EXPECT_EQ(DepuisUtf8(Lire("d/base1.dat")), avant);

  std::filesystem::create_directories(FDossier / "d/base1/UTILISATEURS");
  std::filesystem::create_directories(FDossier / "copie");
  // User files live in a folder named after the base without its extension: d/base1.dat uses
  // d/base1/UTILISATEURS, and its copy copie/base2.dat gets copie/base2/UTILISATEURS.
  Ecrire("d/base1/UTILISATEURS/01_0000002a_03.util", "reglages");
  // The target already exists with unusable content, so a successful reopening shows that it was
  // replaced as a whole.
  Ecrire("copie/base2.dat", "ancienne cible");
  EXPECT_EQ(f.Base->EnregistrerCopieSous(Chemin("copie/base2.dat"), 0, true, false, TDateTime{}),
            nullptr);
  EXPECT_EQ(Lire("copie/base2/UTILISATEURS/01_0000002a_03.util"), "reglages");
  TNetBaseFixture copie;
  EXPECT_EQ(Ouvrir(copie, "copie/base2.dat"), nullptr);
  EXPECT_EQ(copie.Parents(), std::vector<String>{u"Anne"});
  // A copy keeps the identifier of its source.
  EXPECT_EQ(copie.Base->GetIdentifiant(), f.Base->GetIdentifiant());
}

// A child runs the save AOperation, killed at each call of the file replacement in turn; after
// each, AVerifier checks that the old content or the new one stands.
TEST_F(NetBase, SavesCopiesAndCustomisationsKilledAtAnyCallLeaveTheOldOrTheNew) {
  CreerFichier("base", {u"Anne"});
  CreerFichier("autre", {u"Zoe"});
  std::filesystem::create_directories(FDossier / "base/UTILISATEURS");
  Ecrire("base/UTILISATEURS/01_0000002a_03.util", "ancien");
  const std::string base = Lire("base.dat");
  const std::string autre = Lire("autre.dat");
  const auto restaurer = [&] {
    Ecrire("base.dat", base);
    Ecrire("autre.dat", autre);
    Ecrire("base/UTILISATEURS/01_0000002a_03.util", "ancien");
  };
  // A read that reports a problem yields an empty list, which matches none of the accepted
  // contents, so a half-written file fails the check.
  const auto parents = [&](const std::string& ANom) {
    TNetBaseFixture f;
    return Ouvrir(f, ANom) ? std::vector<String>{} : f.Parents();
  };
  const struct {
    std::string Operation;
    std::function<bool()> AncienOuNouveau;
  } cas[] = {
      {"enregistrer",
       [&] {
         const auto noms = parents("base.dat");
         return noms == std::vector<String>{u"Anne"} ||
                noms == (std::vector<String>{u"Anne", u"Bruno"});
       }},
      {"copiersous",
       [&] {
         const auto noms = parents("autre.dat");
         return (noms == std::vector<String>{u"Zoe"} || noms == std::vector<String>{u"Anne"}) &&
                Lire("base.dat") == base;
       }},
      {"personnalisation",
       [&] {
         const std::string util = Lire("base/UTILISATEURS/01_0000002a_03.util");
         return util == "ancien" || util == "nouveau";
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Operation);
    // Runs one operation in a child. AAppelFatal is the call at which it is killed, 0 meaning that
    // it runs to the end. The child prints "appels N": for "appels 4" the prefix is skipped and 4
    // returned. No output gives 0, which is harmless for killed runs, whose result is ignored.
    const auto lancer = [&](int AAppelFatal) {
      TProgrammeEnfantEssai enfant(KZ_ESSAI_FICHIER_NET,
                                   {c.Operation, EnUtf8(Chemin("base.dat")),
                                    std::to_string(AAppelFatal), EnUtf8(Chemin("autre.dat"))});
      const std::vector<std::string> lignes = enfant.LireLignes(20000);
      const std::optional<int> statut = enfant.AttendreFin(20000);
      EXPECT_TRUE(statut);
      return lignes.empty() ? 0 : std::atoi(lignes[0].c_str() + std::strlen("appels "));
    };
    // The run without a kill counts the calls to interrupt. With a count of 4, the loop kills four
    // further children, at calls 1, 2, 3 and 4.
    const int appels = lancer(0);
    ASSERT_GE(appels, 2);
    EXPECT_TRUE(c.AncienOuNouveau());
    for (int appel = 1; appel <= appels; ++appel) {
      SCOPED_TRACE(appel);
      // Each kill must start from the old content. Otherwise a save completed by an earlier run
      // would make the "new" outcome pass whatever this run did.
      restaurer();
      lancer(appel);
      EXPECT_TRUE(c.AncienOuNouveau());
    }
    // Also needed between operations: the copy case compares base.dat with the bytes read at the
    // start, which the save case has changed.
    restaurer();
  }
}

TEST_F(NetBase, UserFilesReadUtilThenTheImportAndSavingDropsIt) {
  using TGestion = TGestionnaireFluxPersonnalisationsUtilisateur;
  const String base = Chemin("base.dat");
  // Blanks around the base name and its extension are dropped. 42 becomes 0000002a, eight
  // hexadecimal digits, while 1 and 3 take two digits each.
  EXPECT_EQ(TGestion::NomFichier(u" /d/base1 .dat", 1, 42, 3, u"util"),
            u"/d/base1/UTILISATEURS/01_0000002a_03.util");
  // With no file on disk the result is an empty buffer, not an error.
  EXPECT_TRUE(TGestion::RecupererFlux(base, 1, 42, 3).empty());
  std::filesystem::create_directories(FDossier / "base/UTILISATEURS");
  Ecrire("base/UTILISATEURS/01_0000002a_03.util", "AB");
  Ecrire("base/UTILISATEURS/01_0000002a_03.imp", "xyz");
  // The .util bytes come first, then a four-byte marker, the import's length as four little-endian
  // bytes (3, 0, 0, 0) and its three bytes.
  EXPECT_EQ(TGestion::RecupererFlux(base, 1, 42, 3),
            (TBytes{'A', 'B', 0x46, 0x69, 0x6D, 0x50, 3, 0, 0, 0, 'x', 'y', 'z'}));
  // Saving writes the .util and removes the .imp; if the import stayed, the next read would append
  // it again to settings saved since.
  ASSERT_TRUE(TGestion::SauverFlux(TBytes{'C'}, base, 1, 42, 3));
  EXPECT_EQ(Lire("base/UTILISATEURS/01_0000002a_03.util"), "C");
  EXPECT_FALSE(std::filesystem::exists(FDossier / "base/UTILISATEURS/01_0000002a_03.imp"));

  TNetBaseFixture f;
  TAbonneEvenements abonne(*f.Base);
  TFichierReseau vide(TFluxFormateur(std::make_unique<TFluxMemoire>()));
  // An empty stream is not a failure: it leads to the event that initialises the user settings,
  // raised once.
  f.Base->LirePersonnalisationsUtilisateur(vide.Formateur(), nullptr);
  EXPECT_EQ(abonne.Compter(TypeEvenementNetBase::evt_InitialisationParametresUtilisateurs), 1u);
}

}  // namespace
