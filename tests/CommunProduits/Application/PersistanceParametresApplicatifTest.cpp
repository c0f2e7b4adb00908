/*
 * Runs the shared XML settings store against real files and checks what lands on disk, what stays
 * in memory and who is told of a change. The fixture gives a test its own folder and a path to a
 * file that does not exist yet; stores opened on that path stand for separate programs sharing it.
 * Small doubles record the calls made to the external-change handler and to the model provider,
 * and fault objects make writes fail on demand. Several tests depend on order: a store must have
 * read or written the file before another writer's change can count as foreign.
 */
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/FuseauHoraire.h"
#include "tests/Support/PannesEcritures.h"
#include "tests/Support/PannesRemplacementFichier.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

namespace fs = std::filesystem;

// The written file begins with these three bytes, the UTF-8 byte order mark, so expected contents
// put them first. Files that the tests write by hand leave them out and still load.
constexpr char kBom[] = "\xEF\xBB\xBF";

// Binary mode keeps the mark and the CR LF pairs as they are on disk. A file that is missing or
// cannot be opened gives an empty string, so tests that care about absence ask fs::exists as well.
std::string Contenu(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Truncates the existing file and writes in place, unlike the store, which goes through a
// temporary and a rename. The unnamed stream is destroyed at the end of the statement, so the
// bytes are flushed before the caller's next line.
void Ecrire(const fs::path& AChemin, const std::string& AContenu) {
  std::ofstream(AChemin, std::ios::binary) << AContenu;
}

// Bare names in a sorted set, so one comparison shows both a missing file and a stray temporary or
// lock.
std::set<std::string> Noms(const fs::path& ADossier) {
  std::set<std::string> noms;
  for (const auto& entree : fs::directory_iterator(ADossier))
    noms.insert(entree.path().filename().string());
  return noms;
}

IPtr<IInformationApplication> Relais() {
  return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, TypeVersion{2026, 2, 6},
      TypePlateforme::win64, TypePaysDistribution::FRANCE);
}

using PtrPersistance = IPtr<IPersistanceParametresApplicatifPartages>;

// Records what a handler is told, and may reload the file as a program would, after AvantRelecture.
class TTraitementEssai
    : public TImplemente<TObjetInterfacable, ITraitementModifExternePersistanceApplicatif> {
 public:
  KZ_CLASSE(TTraitementEssai, TObjetInterfacable)
  explicit TTraitementEssai(bool ARelire = false) : TImplemente(true), FRelire(ARelire) {}

  // The order matters: the call is recorded first, then the hook may alter the file, and only then
  // does the reload read it. The flag is true when the change is found by EcrireFichier, false
  // when it is found by a check or by the watcher.
  void SurModificationExterne(IPersistanceParametresApplicatif& APersistance,
                              bool AEcritureEnCours) override {
    Appels.push_back(AEcritureEnCours);
    if (AvantRelecture) AvantRelecture();
    if (FRelire) APersistance.LireFichier();
  }
  // One entry for each notification, holding its flag; the size therefore counts the calls.
  std::vector<bool> Appels;
  // May be empty, in which case it is skipped. A test sets it to change the file after the store
  // has looked at it but before the reload.
  std::function<void()> AvantRelecture;

 private:
  // When false the handler only listens, and the store's document stays as it was.
  bool FRelire;
};

// Model provider that hands out one fixed document, counts how often it is asked, and keeps the
// documents it is given at a write.
class TRecuperateurEssai : public TImplemente<TObjetInterfacable, IRecuperateurConfiguration> {
 public:
  KZ_CLASSE(TRecuperateurEssai, TObjetInterfacable)
  explicit TRecuperateurEssai(IDocumentXml AModele)
      : TImplemente(true), FModele(std::move(AModele)) {}

  void EnregistrerModele(const IDocumentXml& ADocument) override {
    Enregistres.push_back(ADocument);
  }
  IDocumentXml GetModele() override {
    // Counted so that a test can tell a model kept by the store from one fetched again at each
    // lookup.
    ++NombreGetModele;
    return FModele;
  }
  std::vector<IDocumentXml> Enregistres;
  int NombreGetModele = 0;

 private:
  IDocumentXml FModele;
};

// Fixture shared by all the tests here: one new folder for each test, and a helper that opens a
// store on the same path as often as needed.
class PersistanceParametresApplicatif : public TEnvironnementApplication {
 protected:
  void SetUp() override {
    // The number is static and raised before use, so the tests of one process get parametres-1,
    // parametres-2 and so on, and none finds the files of an earlier one.
    FDossier = RacineTests() / ("parametres-" + std::to_string(++FNumero));
    fs::create_directories(FDossier);
    // Only the path is set. The file is not created, so a test starts from a missing file unless
    // it writes one.
    FChemin = FDossier / "config.xcfg";
  }
  // The command line is state of the whole process and some tests replace it, so it goes back to
  // the bare executable path for the next test.
  void TearDown() override { TLigneDeCommande::DefinirArguments({CheminExecutable()}); }

  // Each call gives an independent store with its own document and its own idea of the file's last
  // state. The version text given here is what a write puts in the root's VERSION attribute.
  // Without a provider, a lookup has no model to fall back on.
  PtrPersistance Ouvrir(IPtr<IRecuperateurConfiguration> ARecuperateur = {}) const {
    return PtrPersistance(TPersistanceParametresApplicatif::CreateAvecVersion(
        DepuisUtf8(FChemin.string()), std::move(ARecuperateur), u"2026.2.6"));
  }

  fs::path FDossier;
  fs::path FChemin;
  static inline int FNumero = 0;
};

TEST_F(PersistanceParametresApplicatif, AMissingFileGivesAnEmptyRootAndTheFirstWriteHasTheFormat) {
  PtrPersistance persistance = Ouvrir();
  // The root has no VERSION yet: the attribute appears when the file is written, not when the
  // document is made.
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(persistance->GetDocument(), false),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT/>\n");
  EXPECT_FALSE(fs::exists(FChemin)) << "reading never creates the file";
  EXPECT_FALSE(persistance->GetCorrompu());
  EXPECT_TRUE(persistance->GetVersion().Numeros.empty());

  TNoeudXml noeud = persistance->AjouterNoeud(u"ConfigSMTP", 1, false);
  TXMLUtils::AjouterNoeudTexte(noeud, u"NomServeur", u"smtp.exemple.fr");
  ASSERT_TRUE(persistance->EcrireFichier());
  // On disk the text has the mark, CR LF line ends, one tab for each level and nothing after the
  // closing tag. DocumentEnChaine above gives LF and no mark, so the two forms cannot be compared
  // directly.
  EXPECT_EQ(Contenu(FChemin), std::string(kBom) +
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<ROOT VERSION=\"2026.2.6\">\r\n"
                                  "\t<ConfigSMTP VERSION=\"1\">\r\n"
                                  "\t\t<NomServeur>smtp.exemple.fr</NomServeur>\r\n"
                                  "\t</ConfigSMTP>\r\n"
                                  "</ROOT>");
  // The lock file remains beside the settings after the write; the temporary used for the
  // replacement does not.
  EXPECT_EQ(Noms(FDossier), (std::set<std::string>{"config.xcfg", "config.xcfg.lock"}));
  for (const char* nom : {"config.xcfg", "config.xcfg.lock"}) {
    struct stat etat {};
    ASSERT_EQ(stat((FDossier / nom).c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0600u) << nom << ": a private folder keeps its files private";
  }

  PtrPersistance relue = Ouvrir();
  EXPECT_EQ(relue->GetVersion(), (TypeVersion{2026, 2, 6}));
  TNoeudXml trouve;
  // Starts at the opposite of the expected result, so the check below proves that the lookup
  // assigned it.
  bool modele = true;
  int32_t version = 0;
  ASSERT_TRUE(relue->AtteindreNoeud(u"ConfigSMTP", trouve, modele, version));
  EXPECT_FALSE(modele);
  EXPECT_EQ(version, 1);
  EXPECT_EQ(TXMLUtils::ValeurTexte(trouve, u"NomServeur", u""), u"smtp.exemple.fr");
}

TEST_F(PersistanceParametresApplicatif, NodeVersionsAndTheRootVersionAsWritten) {
  // A has a version, B has none and C has one that is not a number. The last two both read as 1,
  // whereas the root's bad version is an error.
  Ecrire(FChemin, "<Root VERSION=\"2026.x\"><A VERSION=\"3\"/><B/><C VERSION=\"trois\"/></Root>");
  PtrPersistance persistance = Ouvrir();
  EXPECT_FALSE(persistance->GetCorrompu()) << "the root name is compared in upper case";
  // The root's version is only converted when asked for. Opening the file succeeds, and the
  // exception comes from the getter.
  EXPECT_RAISES_MESSAGE(persistance->GetVersion(), EConvertError,
                        u"'x' n'est pas une valeur entière correcte");
  for (const auto& [nom, attendue] :
       std::vector<std::pair<const char16_t*, int32_t>>{{u"A", 3}, {u"B", 1}, {u"C", 1}}) {
    TNoeudXml noeud;
    bool modele = false;
    int32_t version = 0;
    ASSERT_TRUE(persistance->AtteindreNoeud(nom, noeud, modele, version));
    EXPECT_EQ(version, attendue) << EnUtf8(nom);
  }
  TNoeudXml noeud;
  bool modele = true;
  int32_t version = 7;
  // A lookup that finds nothing still writes its outputs: the 7 becomes 0, the true becomes false
  // and the node is empty, so a caller cannot go on with old values.
  EXPECT_FALSE(persistance->AtteindreNoeud(u"D", noeud, modele, version));
  EXPECT_FALSE(noeud);
  EXPECT_FALSE(modele);
  EXPECT_EQ(version, 0);
}

TEST_F(PersistanceParametresApplicatif, DamagedFilesAreSetAsideWithTheirErrorText) {
  // The marker goes between the stem and the extension, giving config.corrompu.xcfg; the error
  // text adds .txt to that whole name.
  const fs::path corrompu = FDossier / "config.corrompu.xcfg";
  const fs::path texte = FDossier / "config.corrompu.xcfg.txt";
  const struct {
    const char* Contenu;
    const char* Erreur;
  } cas[] = {
      {"<CONFIG><A/></CONFIG>", "root invalide"},
      {"<ROOT><A>", "Erreur lecture fichier XML"},
      {"", "Erreur lecture fichier XML"},
      {"<ROOT><!DOCTYPE x></ROOT>", "Erreur lecture fichier XML"},
  };
  // Two kinds of damage appear here. A well-formed document with the wrong root gives its own
  // message, while text the parser refuses, including an empty file and a misplaced DOCTYPE, gives
  // the general read error. In both the file is moved away and the store starts with an empty
  // root.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Contenu);
    Ecrire(FChemin, c.Contenu);
    PtrPersistance persistance = Ouvrir();
    EXPECT_TRUE(persistance->GetCorrompu());
    EXPECT_FALSE(fs::exists(FChemin));
    EXPECT_EQ(Contenu(corrompu), c.Contenu) << "a second failed load replaces the first copy";
    EXPECT_EQ(Contenu(texte), std::string(kBom) + c.Erreur);
    EXPECT_EQ(TXMLUtils::DocumentEnChaine(persistance->GetDocument(), false),
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT/>\n");
  }

  // The last round moved config.xcfg away, so this store has no file to read. It reports damage
  // only because the set-aside copy is still in the folder.
  PtrPersistance persistance = Ouvrir();
  EXPECT_TRUE(persistance->GetCorrompu()) << "a damaged copy found at construction";
  ASSERT_TRUE(persistance->EcrireFichier()) << "the next write makes a fresh file";
  // A successful write does not clear the state; only EffacerCorruption does, by removing the
  // copy.
  EXPECT_TRUE(persistance->GetCorrompu());
  persistance->EffacerCorruption();
  EXPECT_FALSE(persistance->GetCorrompu());
  EXPECT_FALSE(fs::exists(corrompu));
  EXPECT_TRUE(fs::exists(texte)) << "the error text stays";
  // A new store looks for the damaged copy and not for its error text, which is still there.
  EXPECT_FALSE(Ouvrir()->GetCorrompu());
}

TEST_F(PersistanceParametresApplicatif, AFileThatCannotBeOpenedRaisesAndIsLeftAlone) {
  // A folder in the file's place cannot be opened, even by root.
  fs::create_directory(FChemin);
  EXPECT_RAISES_MESSAGE(Ouvrir(), EFOpenError,
                        Format(u"Impossible d'ouvrir le fichier \"%s\". %s",
                               {DepuisUtf8(FChemin.string()), TexteErreurFichier(5)}));
  // The fixture's clock lists the waits asked for: 5 × 100 ms, so a locked or busy file gets half
  // a second before the error is raised.
  EXPECT_EQ(FHorloge.Sommeils(), (std::vector<int64_t>{100, 100, 100, 100, 100}))
      << "five attempts, each followed by its wait";
  // Failing to open is not the same as being damaged: nothing is renamed and no error text is
  // written, since the contents were not judged.
  EXPECT_TRUE(fs::is_directory(FChemin));
  EXPECT_FALSE(fs::exists(FDossier / "config.corrompu.xcfg"));
}

TEST_F(PersistanceParametresApplicatif, AForeignWriteRefusesTheNextWriteOnceWhenAHandlerIsSet) {
  PtrPersistance persistance = Ouvrir();
  auto traitement = CreerReference<TTraitementEssai>();
  persistance->SetTraitementModifExterne(traitement);
  // This write fixes the state of the file that the store knows as its own. Later changes are
  // measured against it.
  ASSERT_TRUE(persistance->EcrireFichier());

  // Another writer within the same clock step: only the stamp's inode tells the files apart.
  PtrPersistance autre = Ouvrir();
  autre->AjouterNoeud(u"Autre", 0, false);
  ASSERT_TRUE(autre->EcrireFichier());

  // This handler does not reload, so the refusal alone must be enough to let the second call
  // through. A caller therefore has to treat false as a request to reload and apply its change
  // again, as Ecrivain does below.
  persistance->AjouterNoeud(u"Mien", 0, false);
  EXPECT_FALSE(persistance->EcrireFichier());
  EXPECT_EQ(traitement->Appels, (std::vector<bool>{true}));
  EXPECT_NE(Contenu(FChemin).find("Autre"), std::string::npos) << "the refused write wrote nothing";
  EXPECT_TRUE(persistance->EcrireFichier()) << "the next call writes";
  EXPECT_EQ(traitement->Appels.size(), 1u);

  persistance->VerifierModifExterne();
  EXPECT_EQ(traitement->Appels.size(), 1u) << "nothing changed since this object wrote";
  ASSERT_TRUE(autre->EcrireFichier()) << "without a handler the write is never refused";
  // The first check reports the change and takes the new state as known, so the second finds
  // nothing new. Together with the refused write, that makes one true and one false.
  persistance->VerifierModifExterne();
  persistance->VerifierModifExterne();
  EXPECT_EQ(traitement->Appels, (std::vector<bool>{true, false}));
}

// Another program writing the file in place empties it, then writes it: a check, or a reload on
// a change, that finds it so leaves it and the document alone until its next change. A file that
// stays unreadable is set aside at the next write.
TEST_F(PersistanceParametresApplicatif, AFileBeingWrittenInPlaceIsLeftAloneUntilItChangesAgain) {
  PtrPersistance persistance = Ouvrir();
  auto traitement = CreerReference<TTraitementEssai>(true);
  persistance->SetTraitementModifExterne(traitement);
  persistance->AjouterNoeud(u"Ancien", 0, false);
  ASSERT_TRUE(persistance->EcrireFichier());
  const std::string ancien = Contenu(FChemin);
  // Same document with one node renamed, so the name found in memory shows which of the two files
  // was last loaded.
  std::string nouveau = ancien;
  nouveau.replace(nouveau.find("Ancien"), 6, "Nouveau");
  // Looks in the store's current document, not on disk. The root is fetched at each call because a
  // reload may have replaced the document.
  const auto present = [&](StringView ANom) {
    return static_cast<bool>(SelectionnerNoeud(persistance->GetNodeRoot(), ANom));
  };

  // The two states a reader can meet during a write in place: the file just emptied, then cut in
  // the middle. In neither is the handler called, the memory changed or the file moved.
  for (const std::string& partiel : {std::string(), nouveau.substr(0, nouveau.size() / 2)}) {
    Ecrire(FChemin, partiel);
    persistance->VerifierModifExterne();
    EXPECT_TRUE(traitement->Appels.empty());
    EXPECT_TRUE(present(u"Ancien"));
    EXPECT_EQ(Contenu(FChemin), partiel);
  }
  // The text is whole again, so the change held back during the partial states is now reported,
  // once, and the handler's reload takes it in.
  Ecrire(FChemin, nouveau);
  persistance->VerifierModifExterne();
  EXPECT_EQ(traitement->Appels, (std::vector<bool>{false}));
  EXPECT_TRUE(present(u"Nouveau"));

  // Emptied again between the check and the handler's reload.
  traitement->AvantRelecture = [&] { Ecrire(FChemin, ""); };
  // The check sees a whole file and calls the handler, whose hook empties it before LireFichier
  // runs. The reload must then keep the document in memory, so Nouveau stays although the file
  // said Ancien.
  Ecrire(FChemin, ancien);
  persistance->VerifierModifExterne();
  EXPECT_EQ(traitement->Appels.size(), 2u);
  EXPECT_TRUE(present(u"Nouveau"));
  EXPECT_EQ(Contenu(FChemin), "");
  // Without this the hook would empty the file again at the next notification and the reload could
  // not succeed.
  traitement->AvantRelecture = nullptr;
  Ecrire(FChemin, ancien);
  persistance->VerifierModifExterne();
  EXPECT_EQ(traitement->Appels.size(), 3u);
  EXPECT_TRUE(present(u"Ancien"));

  const fs::path corrompu = FDossier / "config.corrompu.xcfg";
  const fs::path texte = FDossier / "config.corrompu.xcfg.txt";
  // Cut short as before, but this time no further change follows and the store itself writes next.
  Ecrire(FChemin, "<ROOT><A>");
  persistance->VerifierModifExterne();
  EXPECT_FALSE(persistance->GetCorrompu());
  persistance->AjouterNoeud(u"Mien", 0, false);
  // The unreadable file is set aside instead of being reported as a foreign change, so the write
  // is not refused and the handler's count stays at 3.
  ASSERT_TRUE(persistance->EcrireFichier());
  EXPECT_EQ(traitement->Appels.size(), 3u);
  EXPECT_TRUE(persistance->GetCorrompu());
  EXPECT_EQ(Contenu(corrompu), "<ROOT><A>");
  EXPECT_EQ(Contenu(texte), std::string(kBom) + "Erreur lecture fichier XML");
  // Both nodes come from memory: the damaged file took nothing from the document that was loaded
  // before it.
  EXPECT_NE(Contenu(FChemin).find("<Ancien/>"), std::string::npos);
  EXPECT_NE(Contenu(FChemin).find("<Mien/>"), std::string::npos);

  // A whole file with another root is no write under way.
  Ecrire(FChemin, "<CONFIG/>");
  // The handler is told, and the file ends up set aside with the wrong-root message, replacing the
  // earlier damaged copy and its text.
  persistance->VerifierModifExterne();
  EXPECT_EQ(traitement->Appels.size(), 4u);
  EXPECT_EQ(Contenu(corrompu), "<CONFIG/>");
  EXPECT_EQ(Contenu(texte), std::string(kBom) + "root invalide");
  EXPECT_TRUE(persistance->EcrireFichier()) << "the file set aside is no other program's change";
  EXPECT_EQ(traitement->Appels.size(), 4u);
}

TEST_F(PersistanceParametresApplicatif, ModelNodesAndRecreatedNodes) {
  // Defauts exists only in the model, so finding it proves the fallback.
  IDocumentXml modele = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  TXMLUtils::AjouterNoeudTexte(modele->Racine(), u"Defauts", u"42");
  auto recuperateur = CreerReference<TRecuperateurEssai>(modele);
  Ecrire(FChemin, "<ROOT><A VERSION=\"2\"><X/></A><B/></ROOT>");
  const std::string avant = Contenu(FChemin);
  PtrPersistance persistance = Ouvrir(recuperateur);

  TNoeudXml noeud;
  bool deModele = false;
  int32_t version = -1;
  // The node comes from the model's own document, not from a copy placed in the settings. The flag
  // tells the caller so.
  ASSERT_TRUE(persistance->AtteindreNoeud(u"Defauts", noeud, deModele, version));
  EXPECT_TRUE(deModele);
  EXPECT_EQ(noeud.Document(), modele);
  // A second miss in the file asks the model again, yet the provider is not called a second time.
  EXPECT_FALSE(persistance->AtteindreNoeud(u"Absent", noeud, deModele, version));
  EXPECT_EQ(recuperateur->NombreGetModele, 1) << "the model is fetched once";
  EXPECT_EQ(Contenu(FChemin), avant) << "reading from the model leaves the file alone";

  // With true an existing node is recreated: the old A goes with its child X, and a new one is
  // added at the end, hence after B. With false the existing B is reused in place. Version 0 adds
  // no VERSION attribute, while 5 is written.
  persistance->AjouterNoeud(u"A", 5, true);
  persistance->AjouterNoeud(u"B", 0, false);
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(persistance->GetDocument(), false),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT><B/><A VERSION=\"5\"/></ROOT>\n");
  ASSERT_TRUE(persistance->EcrireFichier());
  ASSERT_EQ(recuperateur->Enregistres.size(), 1u);
  // The provider receives the very document of the store, not a copy, once for the write.
  EXPECT_EQ(recuperateur->Enregistres[0], persistance->GetDocument());
}

TEST_F(PersistanceParametresApplicatif, ReinitialisationKeepsOneDatedCopyPerMinute) {
  // The copy's name is built from local time, so the zone is fixed for the test; otherwise the
  // expected name would depend on the machine.
  TFuseauHoraireTest paris(kFuseauParis);
  Ecrire(FChemin, "<ROOT><Ancien/></ROOT>");
  PtrPersistance persistance = Ouvrir();
  persistance->ReInitialiserDocument(true);
  // 2024-01-15 12:00 UTC is 13:00 in Paris.
  const fs::path copie = FDossier / "config_2024_01_15_13_00.xcfg";
  EXPECT_EQ(Contenu(copie), "<ROOT><Ancien/></ROOT>");
  // Resetting writes the new empty document at once, already carrying the version; no call to
  // EcrireFichier is needed.
  EXPECT_EQ(Contenu(FChemin), std::string(kBom) +
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<ROOT VERSION=\"2026.2.6\"/>");
  persistance->AjouterNoeud(u"Nouveau", 0, false);
  persistance->EcrireFichier();
  // 59999 ms after 13:00:00 is still 13:00, so the second reset aims at the same name. The copy
  // already there is kept, and the file holding Nouveau gets none.
  FHorloge.Avancer(59999);
  persistance->ReInitialiserDocument(true);
  EXPECT_EQ(Contenu(copie), "<ROOT><Ancien/></ROOT>") << "a copy is never overwritten";
  // One more millisecond reaches 13:01, where the name is free. The absence of a copy can then
  // only come from the false argument.
  FHorloge.Avancer(1);
  persistance->ReInitialiserDocument(false);
  EXPECT_FALSE(fs::exists(FDossier / "config_2024_01_15_13_01.xcfg"));
}

TEST_F(PersistanceParametresApplicatif, AFailedWriteRaisesAndLeavesTheOldFileWhole) {
  PtrPersistance persistance = Ouvrir();
  persistance->AjouterNoeud(u"Ancien", 0, false);
  ASSERT_TRUE(persistance->EcrireFichier());
  const std::string avant = Contenu(FChemin);
  const std::set<std::string> noms = Noms(FDossier);
  // One round for each step of a replacement: writing the temporary, syncing it, renaming it over
  // the target. Whichever fails, the old file must keep its bytes.
  for (TPannesRemplacement::Genre genre :
       {TPannesRemplacement::Genre::Ecriture, TPannesRemplacement::Genre::Synchronisation,
        TPannesRemplacement::Genre::Renommage}) {
    SCOPED_TRACE(static_cast<int>(genre));
    TPannesRemplacement pannes(genre);
    // The replacement calls are shared by the process. The previous ones are put back before the
    // round ends, because the fault object dies with it and the pointer would dangle.
    IAppelsRemplacementFichier* precedents = DefinirAppelsRemplacementFichier(&pannes);
    // The document must differ from the file, since an unchanged one is not written and the fault
    // would not be met.
    TXMLUtils::AjouterNoeudTexte(persistance->GetNodeRoot(), u"Nouveau", std::u16string(300, u'n'));
    EXPECT_THROW(persistance->EcrireFichier(), EFCreateError);
    DefinirAppelsRemplacementFichier(precedents);
    EXPECT_EQ(Contenu(FChemin), avant);
    EXPECT_EQ(Noms(FDossier), noms) << "no temporary file remains";
  }
  // The changes made during the failed rounds are still in memory, so the first write without a
  // fault saves them.
  EXPECT_TRUE(persistance->EcrireFichier());
  EXPECT_NE(Contenu(FChemin), avant);
}

// A start on a full disk saves its settings unchanged without a write; a change that cannot be
// saved raises, told once for the outage and once when it ends.
TEST_F(PersistanceParametresApplicatif, AnUnchangedFileIsNotWrittenSoAFullDiskStillSavesIt) {
  PtrPersistance persistance = Ouvrir();
  TXMLUtils::AjouterNoeudTexte(persistance->AjouterNoeud(u"Reglage", 0, false), u"Port", u"49600");
  ASSERT_TRUE(persistance->EcrireFichier());
  const std::string avant = Contenu(FChemin);
  // Created before the outage so that it receives both the failure and the recovery message.
  TSignalementsRecus signalements;
  {
    // Writes fail as long as this object lives; the closing brace ends the outage.
    TPannesEcritures disquePlein(kPannesEcriture[0]);
    // A new store reads the file and has nothing to change, so its write succeeds without touching
    // the disk.
    EXPECT_TRUE(Ouvrir()->EcrireFichier()) << "read again, unchanged";
    TXMLUtils::AjouterNoeudTexte(persistance->GetNodeRoot(), u"Nouveau", u"n");
    EXPECT_THROW(persistance->EcrireFichier(), EFCreateError);
    // The second failure raises again but adds no message: two failures and one recovery must give
    // two texts in all.
    EXPECT_THROW(persistance->EcrireFichier(), EFCreateError);
    EXPECT_EQ(Contenu(FChemin), avant);
  }
  EXPECT_TRUE(persistance->EcrireFichier());
  EXPECT_NE(Contenu(FChemin), avant);
  const std::vector<std::string> textes = signalements.Textes();
  ASSERT_EQ(textes.size(), 2u);
  EXPECT_NE(textes[0].find("config.xcfg impossible"), std::string::npos) << textes[0];
  EXPECT_NE(textes[1].find("config.xcfg rétablie"), std::string::npos) << textes[1];
}

TEST_F(PersistanceParametresApplicatif, TemporariesOfAKilledWriteGoWhenTheFileIsRead) {
  ASSERT_TRUE(Ouvrir()->EcrireFichier());
  const std::set<std::string> noms = Noms(FDossier);
  // Shaped like the temporary of a replacement: a dot, the target's name and a suffix, with text
  // cut off as by a kill. Opening a store is enough to remove it.
  std::ofstream(FDossier / ".config.xcfg.Xy12Ab") << "<ROOT><Moi";
  Ouvrir();
  EXPECT_EQ(Noms(FDossier), noms);
}

TEST_F(PersistanceParametresApplicatif, NamesOfTheApplicationsFiles) {
  // The file takes the executable's name, and the value of the switch is joined to it with an
  // underscore: VevezoQov and test give VevezoQov_test.xcfg.
  TLigneDeCommande::DefinirArguments(
      {u"/opt/vevezoqov/bin/VevezoQov", u"-ForcerSuffixeXFCGApp", u"test"});
  IPtr<IInformationApplication> information = Relais();
  auto dossiers = CreerReference<IDossierSpecial, TDossierSpecial>(information);
  PtrPersistance application(TPersistanceParametresApplicatif::CreateDansDossierApplication(
      *information, *dossiers, nullptr));
  EXPECT_EQ(static_cast<TPersistanceParametresApplicatif*>(application.get())->GetChemin(),
            dossiers->GetDossierApplication() + u"VevezoQov_test.xcfg");
  EXPECT_EQ(application->GetNiveauDossierSpecial(), TypeNiveauDossierSpecial::NDS_Application);

  PtrPersistance produit(TPersistanceParametresApplicatif::Create(
      *information, *dossiers, TypeNiveauDossierSpecial::NDS_Produit, u"", nullptr));
  // An empty name gives config.xcfg, inside a path built from the product's identity and placed
  // under the tests' root.
  EXPECT_EQ(static_cast<TPersistanceParametresApplicatif*>(produit.get())->GetChemin(),
            DepuisUtf8(RacineTests().string()) + u"/var/lib/vevezoqov/Morvane/QOV/FR/config.xcfg");
  EXPECT_EQ(produit->GetNiveauDossierSpecial(), TypeNiveauDossierSpecial::NDS_Produit);
  ASSERT_TRUE(produit->EcrireFichier());
  EXPECT_EQ(produit->GetVersion(), (TypeVersion{2026, 2, 6}));

  // The switch is dropped here, so the names below are the executable's alone.
  TLigneDeCommande::DefinirArguments({u"/opt/vevezoqov/bin/VevezoQov"});
  const struct {
    String Chemin;
    String Attendu;
  } cas[] = {
      {u"", u"/opt/vevezoqov/bin/VevezoQov.xcfg"},
      {u"/srv/reglages/", u"/srv/reglages/VevezoQov.xcfg"},
      {u"/srv/ConfigClientsHttp.xcfg", u"/srv/ConfigClientsHttp.xcfg"},
  };
  // An empty path means the executable's own folder, a path ending in a slash is a folder to which
  // the executable's name is added, and a path naming a file is taken as it stands.
  for (const auto& c : cas) {
    PtrPersistance fichier(
        TPersistanceParametresApplicatif::CreateFichier(*information, c.Chemin, nullptr));
    EXPECT_EQ(static_cast<TPersistanceParametresApplicatif*>(fichier.get())->GetChemin(),
              c.Attendu);
    EXPECT_EQ(fichier->GetNiveauDossierSpecial(), TypeNiveauDossierSpecial::NDS_Societe);
  }
}

TEST_F(PersistanceParametresApplicatif, AForcedModeIsGivenToANewFileAndToAnExistingOne) {
  // The executable's name decides the file's name, so this one gives the test a settings file of
  // its own.
  TLigneDeCommande::DefinirArguments({u"/opt/vevezoqov/bin/VevezoQovModeForce"});
  IPtr<IInformationApplication> information = Relais();
  auto dossiers = CreerReference<IDossierSpecial, TDossierSpecial>(information);
  const auto creer = [&](std::optional<uint32_t> AMode) {
    return PtrPersistance(TPersistanceParametresApplicatif::CreateDansDossierApplication(
        *information, *dossiers, nullptr, AMode));
  };
  PtrPersistance ordinaire = creer(std::nullopt);
  const std::string chemin =
      EnUtf8(static_cast<TPersistanceParametresApplicatif*>(ordinaire.get())->GetChemin());
  // Reads the mode afresh at each call, because a write may have replaced the file. The mask drops
  // the file type and keeps the permission and special bits.
  const auto mode = [&] {
    struct stat etat {};
    stat(chemin.c_str(), &etat);
    return etat.st_mode & 07777;
  };
  ASSERT_TRUE(ordinaire->EcrireFichier());
  chmod(chemin.c_str(), 0660);
  ASSERT_TRUE(ordinaire->EcrireFichier());
  EXPECT_EQ(mode(), 0660u) << "without a forced mode the file keeps its own";
  PtrPersistance force = creer(0600);
  // Nothing in the document was changed, yet the forced mode reaches the file that stood at 0660.
  ASSERT_TRUE(force->EcrireFichier());
  EXPECT_EQ(mode(), 0600u);
  // With the file gone, the next write creates it, and the mode must be right from creation too.
  std::filesystem::remove(chemin);
  ASSERT_TRUE(force->EcrireFichier());
  EXPECT_EQ(mode(), 0600u);
}

TEST_F(PersistanceParametresApplicatif, TheWatcherReportsAnotherWriterAtIdleTime) {
  PtrPersistance persistance = Ouvrir();
  auto traitement = CreerReference<TTraitementEssai>();
  persistance->SetTraitementModifExterne(traitement);
  ASSERT_TRUE(persistance->EcrireFichier());
  // Asked for twice on purpose; a single call with false further down must still turn it off.
  persistance->SetAvecServiceVeskSurveillance(true);
  persistance->SetAvecServiceVeskSurveillance(true);
  EXPECT_TRUE(persistance->GetAvecServiceVeskSurveillance());

  PtrPersistance autre = Ouvrir();
  autre->AjouterNoeud(u"Autre", 0, false);
  ASSERT_TRUE(autre->EcrireFichier());
  // The watcher speaks only when the idle services run, so the test runs them itself. It allows
  // 1000 rounds of 10 ms, about ten seconds, and leaves at the first notification.
  for (int i = 0; i < 1000 && traitement->Appels.empty(); ++i) {
    TServicesApplication::Invoquer(dsiIdle);
    usleep(10000);
  }
  EXPECT_EQ(traitement->Appels, (std::vector<bool>{false}));

  persistance->SetAvecServiceVeskSurveillance(false);
  EXPECT_FALSE(persistance->GetAvecServiceVeskSurveillance());
  ASSERT_TRUE(autre->EcrireFichier());
  usleep(50000);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(traitement->Appels.size(), 1u) << "the watcher left the services";
}

// Each writer reloads the file when its write is refused and applies its own change again.
int Ecrivain(const fs::path& AChemin, const char16_t* ACompteur, int ANombre) {
  PtrPersistance persistance(TPersistanceParametresApplicatif::CreateAvecVersion(
      DepuisUtf8(AChemin.string()), nullptr, u"1"));
  // The reloading handler is what makes the retry work: after a refusal the document holds the
  // other process's latest counter.
  persistance->SetTraitementModifExterne(CreerReference<TTraitementEssai>(true));
  for (int i = 1; i <= ANombre; ++i) {
    // The change is made inside the loop because a reload discards it. If the other process saves
    // first while this one is setting 5, the write returns false, the document is reloaded and 5
    // is set again on the fresh copy. Moving the two lines out of the loop would lose that step.
    do {
      TNoeudXml noeud = persistance->AjouterNoeud(ACompteur, 0, false);
      TXMLUtils::AffecterTexte(noeud, DepuisUtf8(std::to_string(i)));
    } while (!persistance->EcrireFichier());
  }
  return 0;
}

TEST_F(PersistanceParametresApplicatif, TwoWritersAndAReaderInThreeProcessesLoseNothing) {
  constexpr int kCycles = 200;
  // Carries no data. The reader learns that the writers have ended when the last write end closes.
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const pid_t lecteur = fork();
  if (lecteur == 0) {
    // The reader must drop its own copy of the write end, or end of file would not come and it
    // would loop for ever.
    close(tube[1]);
    // Parses the file until both writers have ended (the pipe then reads end of file).
    int lectures = 0;
    for (;;) {
      pollfd fin{tube[0], POLLIN, 0};
      // Polled without waiting and before the file is read, so the round that sees the end still
      // parses the final contents.
      const bool termine = poll(&fin, 1, 0) > 0;
      const std::string contenu = Contenu(FChemin);
      // Before the first write there is no file and the text is empty; such a round is not counted
      // as a reading.
      if (!contenu.empty()) {
        ++lectures;
        if (!TDocumentXml::Charger(
                std::span(reinterpret_cast<const uint8_t*>(contenu.data()), contenu.size())))
          _exit(1);
      }
      // Code 2 tells a reader that parsed nothing from one that succeeded, so the test cannot pass
      // on an idle reader. _exit leaves the child without running the exit handlers inherited from
      // the test program.
      if (termine) _exit(lectures > 0 ? 0 : 2);
    }
  }
  pid_t ecrivains[2];
  const char16_t* compteurs[2] = {u"COMPTEUR_A", u"COMPTEUR_B"};
  for (int i = 0; i < 2; ++i) {
    ecrivains[i] = fork();
    if (ecrivains[i] == 0) {
      // Only the read end is closed: the write end stays open until this process exits, which is
      // what keeps the reader going.
      close(tube[0]);
      _exit(Ecrivain(FChemin, compteurs[i], kCycles));
    }
  }
  close(tube[0]);
  for (pid_t ecrivain : ecrivains) {
    int etat = 0;
    waitpid(ecrivain, &etat, 0);
    EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
  }
  // The parent holds the last write end once the writers are reaped. It must close it before
  // waiting for the reader, or both would wait on each other.
  close(tube[1]);
  int etat = 0;
  waitpid(lecteur, &etat, 0);
  EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << "every parse succeeded";

  // Each writer touches only its own counter, so finding both at 200 shows that neither final
  // value was overwritten by a stale document.
  PtrPersistance resultat = Ouvrir();
  for (const char16_t* compteur : compteurs)
    EXPECT_EQ(TXMLUtils::ValeurTexte(resultat->GetNodeRoot(), compteur, u""), u"200");
}

}  // namespace
