/*
 * Tests a database's file object against real files in a test folder: naming, opening, reading,
 * saving, appending commands, archiving, copying and recovering from failures. Many tests save a
 * small database with Sauver, act on it through a second TBaseFichierEssai on the same path, then
 * compare raw bytes or read the table back with Relire. Expected problems come back as results
 * from some calls and as exceptions from others, and a null result means success. The last test
 * kills child processes in mid-save.
 */
#include "relay/base/Fichier/FichierNetBase.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "tests/Support/BaseFichierEssai.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/CommandeEssai.h"
#include "tests/relay/base/DossierFichiersEssai.h"

namespace {

using enum TypeModeOuvertureFichier;

// AFichier decides whether the command is marked for the file; EcrireCommandes leaves an unmarked
// one out of it.
TypeCommandeSerialisee Commande(const std::string& AOctets, bool AFichier) {
  TypeCommandeSerialisee commande{TBytes(AOctets.begin(), AOctets.end()), {}};
  if (AFichier) commande.Actions.Inclure(TypeActionCommandeSerialisee::ACS_EcritureDansFichier);
  return commande;
}

// Keeps what it is shown, as text; may fail when told of an append.
class TObservateurEssai : public TImplemente<TObjetInterfacable, IDebugNetBase> {
 public:
  KZ_CLASSE(TObservateurEssai, TObjetInterfacable)
  TObservateurEssai() : TImplemente(true) {}

  void SurContenuFichier(TFlux& AContenu) override {
    std::string texte(AContenu.Taille(), '\0');
    AContenu.SetPosition(0);
    AContenu.Lire(texte.data(), texte.size());
    Contenus.push_back(texte);
  }
  // The bytes are stored before the throw, so a test can check what was shown even when the
  // observer fails.
  void SurCommandesAjoutees(std::span<const uint8_t> ACommandes, TFichierReseau&) override {
    Commandes.emplace_back(ACommandes.begin(), ACommandes.end());
    if (Echouer) throw Exception(u"observateur");
  }

  std::vector<std::string> Contenus;
  std::vector<std::string> Commandes;
  bool Echouer = false;
};

// Keeps the files it is given, as text.
class TEcrivainArchiveEssai : public TImplemente<TObjetInterfacable, IEcrivainArchiveNetBase> {
 public:
  KZ_CLASSE(TEcrivainArchiveEssai, TObjetInterfacable)
  TEcrivainArchiveEssai() : TImplemente(true) {}

  // Reads from the current position to the end, without rewinding, so the caller has to hand over
  // the stream placed at the first byte to archive.
  void AjouterFichier(const String& ANomFichier, TFlux& AContenu,
                      const TypeInfosArchive& AInfos) override {
    std::string texte(AContenu.OctetsRestants(), '\0');
    AContenu.Lire(texte.data(), texte.size());
    Fichiers.push_back({ANomFichier, texte, AInfos});
  }

  struct TFichierRecu {
    String Nom;
    std::string Contenu;
    TypeInfosArchive Infos;
  };
  std::vector<TFichierRecu> Fichiers;
};

// Transforms for mode 1 only: the content's first three bytes.
class TTransformateurEssai : public TImplemente<TObjetInterfacable, ITransformateurArchiveNetBase> {
 public:
  KZ_CLASSE(TTransformateurEssai, TObjetInterfacable)
  TTransformateurEssai() : TImplemente(true) {}

  bool TransformationDemandee(uint8_t AMode) override { return AMode == 1; }
  // The source must have at least three bytes left, as three are written whatever was read;
  // "contenu" becomes "con". The mode and the date are ignored, so the same output for mode 0 with
  // a date limit shows that the caller chose to transform.
  void Transformer(TFlux& ASource, TFlux& ACible, uint8_t, TDateTime) override {
    std::string texte(ASource.OctetsRestants(), '\0');
    ASource.Lire(texte.data(), texte.size());
    ACible.Ecrire(texte.data(), 3);
  }
};

class FichierNetBase : public TEssaiDossierFichiers {
 protected:
  // This hides the base class's static function of the same name, so that one has to be called by
  // hand. Registering the command class lets a read rebuild the commands found in a file.
  static void SetUpTestSuite() {
    TEssaiDossierFichiers::SetUpTestSuite();
    EnregistrerCommande<TCommandeEssai>();
  }
  // A command on the data item "Cible" as the file holds it.
  static TypeCommandeSerialisee CommandeCible(int32_t AValeur) {
    // These infos and this target exist just to produce the bytes. The command keeps its target by
    // name, so at replay "Cible" is looked up in the reader's context and another object receives
    // it.
    const auto infos = CreerReference<TInfosNetBaseEssai>();
    const auto cible = CreerReference<TNetDonneeCible>(infos.get(), u"Cible");
    const auto commande = CreerReference<TCommandeEssai>(TCreationVirtuelle{true});
    commande->SetCible(cible.get());
    commande->Valeur = AValeur;
    TFluxMemoire flux;
    TNetDatabaseFormatter::Format().Creer(flux, infos.get(), nullptr)->EcrireCommande(*commande);
    TypeCommandeSerialisee serialisee{flux.Octets(), {}};
    serialisee.Actions.Inclure(TypeActionCommandeSerialisee::ACS_EcritureDansFichier);
    return serialisee;
  }
  // Saves a database whose table holds AContenu as "base".
  void Sauver(const std::string& AContenu) {
    TBaseFichierEssai base(Chemin("base"), TBytes(AContenu.begin(), AContenu.end()));
    base.Fichier.Creer(GOF_LectureEcriture);
    EXPECT_EQ(base.Fichier.Ecrire(nullptr, 0, 0, false, false, false, false), nullptr);
  }
  // The table that "base" holds, read back.
  std::string Relire() {
    TBaseFichierEssai base(Chemin("base"), {}, true);
    EXPECT_EQ(base.Fichier.Ouvrir(GOF_LectureSeule, false), nullptr);
    EXPECT_EQ(base.Fichier.Lire(0), nullptr);
    return std::string(base.Table().begin(), base.Table().end());
  }
};

TEST_F(FichierNetBase, TheNameTakesTheFilesExtensionOrGivesItItsOwn) {
  struct TCas {
    String Nom;
    bool Adopter;
    String NomAttendu;
    String ExtensionAttendue;
  } cas[] = {
      {u"/x/base.dat", true, u"/x/base.dat", u".dat"},
      {u"/x/base.dat", false, u"/x/base.profils", u".profils"},
      {u"/x.y/base", true, u"/x.y/base.profils", u".profils"},
      {u"", true, u"/avant.profils", u".profils"},
  };
  // Each case starts from "/avant.profils": the extension is set first, then "/avant.txt" without
  // adoption, which swaps .txt for .profils. An empty name therefore leaves that name in place. In
  // "/x.y/base" the dot belongs to the folder, so the file has no extension to adopt and gets
  // .profils.
  for (const TCas& c : cas) {
    TBaseFichierEssai base(u"", {});
    base.Fichier.SetExtension(u".profils");
    base.Fichier.SetNomFichier(u"/avant.txt", false);
    EXPECT_EQ(base.Fichier.SetNomFichier(c.Nom, c.Adopter), nullptr);
    EXPECT_EQ(base.Fichier.GetNomFichier(), c.NomAttendu) << EnUtf8(c.Nom);
    EXPECT_EQ(base.Fichier.GetExtension(), c.ExtensionAttendue) << EnUtf8(c.Nom);
  }
}

TEST_F(FichierNetBase, ASavedDatabaseReadsBackAndTheReadTellsItsDatabase) {
  Sauver("AAAA");
  TBaseFichierEssai base(Chemin("base"), {}, true);
  ASSERT_EQ(base.Fichier.Ouvrir(GOF_LectureSeule, false), nullptr);
  EXPECT_EQ(base.Fichier.Lire(0), nullptr);
  EXPECT_EQ(base.Table(), (TBytes{'A', 'A', 'A', 'A'}));
  EXPECT_EQ(base.Infos->FinsLectureParametres, 1);
  // True then false: the database holds the formatter during the read and no longer holds it
  // afterwards.
  EXPECT_EQ(base.Infos->FormateursTenus, (std::vector<bool>{true, false}));
  EXPECT_EQ(base.Fichier.GetTaille(), std::filesystem::file_size(FDossier / "base"));
  EXPECT_EQ(Noms(), (std::set<std::string>{"base", "base.lock-r", "base.lock-w"}));
}

TEST_F(FichierNetBase, OpeningAMissingOrHeldFileGivesItsResult) {
  TBaseFichierEssai base(Chemin("base"), {});
  EXPECT_EQ(Messages(base.Fichier.Ouvrir(GOF_LectureSeule, false).get()),
            (std::vector<String>{Format(kMessageFichierInexistant, {Chemin("base")})}));
  EXPECT_FALSE(base.Fichier.GetFichierReseau());
  Sauver("AAAA");
  // The exclusive holder keeps the path busy, so the file exists but cannot be opened, and the
  // message differs from that of a missing file. Both cases return a result and throw nothing.
  TFichierReseau detenteur(Chemin("base"), GOF_LectureEcritureExclusive, false, false, false);
  EXPECT_EQ(Messages(base.Fichier.Ouvrir(GOF_LectureSeule, false).get()),
            (std::vector<String>{Format(kMessageOuvertureFichier, {Chemin("base")})}));
}

TEST_F(FichierNetBase, AnUnknownOrDamagedFileRaisesItsReadError) {
  Ecrire("base", "ZZ pas une base");
  {
    TBaseFichierEssai base(Chemin("base"), {}, true);
    ASSERT_EQ(base.Fichier.Ouvrir(GOF_LectureSeule, false), nullptr);
    EXPECT_RAISES_MESSAGE(base.Fichier.Lire(0), EExceptionFormatFichierInconnu,
                          kMessageFormatInconnu);
  }

  Sauver("AAAA");
  // Cutting two bytes off the end leaves the start recognisable, so the read fails later and with
  // a different error than an unknown format.
  std::filesystem::resize_file(FDossier / "base",
                               std::filesystem::file_size(FDossier / "base") - 2);
  TBaseFichierEssai coupee(Chemin("base"), {}, true);
  ASSERT_EQ(coupee.Fichier.Ouvrir(GOF_LectureSeule, false), nullptr);
  try {
    coupee.Fichier.Lire(0);
    ADD_FAILURE();
  } catch (EExceptionLectureFichier& e) {
    EXPECT_EQ(e.GetResultat()->GetMessage(),
              Format(u"TNetFichier.Lire : Erreur de lecture %s", {Chemin("base")}));
  }
  // The formatter is let go even when the read throws.
  EXPECT_EQ(coupee.Infos->FormateursTenus, (std::vector<bool>{true, false}));
}

// A data item that abandons the read for a later version.
class TNetDonneeAbandon : public TNetDonneeEssai {
 public:
  using TNetDonneeEssai::TNetDonneeEssai;
  void Deserialiser(IBinaryFormatter&) override {
    throw EExceptionAbandonLectureVersionUlterieure(CreerErreur(u"plus récente"));
  }
};

TEST_F(FichierNetBase, AnAbandonedReadPassesThroughAsItsOwnClass) {
  Sauver("AAAA");
  TBaseFichierEssai base(Chemin("base"), {}, true);
  // Takes the place of the item that would read the table, so the throw comes from inside Lire.
  base.Infos->Donnees[0] = CreerReference<TNetDonneeAbandon>(u"Table1", TBytes{});
  ASSERT_EQ(base.Fichier.Ouvrir(GOF_LectureSeule, false), nullptr);
  // The class must survive: wrapped in the general read error, the exception would no longer tell
  // a caller that the file is from a later version.
  EXPECT_THROW(base.Fichier.Lire(0), EExceptionAbandonLectureVersionUlterieure);
}

TEST_F(FichierNetBase, AFailedDiskWriteIsTriedExactlyOnceMoreWithTheRetryFlag) {
  for (int echecs : {1, 2}) {
    for (bool reessayer : {true, false}) {
      SCOPED_TRACE(echecs * 10 + reessayer);
      Sauver("AAAA");
      TBaseFichierEssai base(Chemin("base"), {'B', 'B', 'B', 'B'});
      ASSERT_EQ(base.Fichier.Ouvrir(GOF_LectureEcriture, false), nullptr);
      TAppelsEnEchec pannes(TAppelsEnEchec::Genre::Ecriture, ENOSPC, echecs);
      // Replaces shared hooks with a local object, so the previous ones have to be restored before
      // pannes goes out of scope and before Sauver or Relire is used again.
      IAppelsRemplacementFichier* precedents = DefinirAppelsRemplacementFichier(&pannes);
      // One failure with a retry is the sole combination that ends well: without the flag there is
      // no second try, and two failures use up both.
      const bool reussit = echecs == 1 && reessayer;
      if (reussit) {
        EXPECT_EQ(base.Fichier.Ecrire(nullptr, 0, 0, false, false, false, reessayer), nullptr);
      } else {
        try {
          base.Fichier.Ecrire(nullptr, 0, 0, false, false, false, reessayer);
          ADD_FAILURE();
        } catch (EExceptionEcritureFichierPhysique& e) {
          EXPECT_EQ(Messages(e.GetResultat().get()),
                    (std::vector<String>{
                        Format(u"TNetFichier.Ecrire : Erreur sur écriture %s", {Chemin("base")}),
                        kMessageTailleEcrite}));
        }
      }
      DefinirAppelsRemplacementFichier(precedents);
      // Two attempts with the flag and one without, whether or not the last succeeds; a second
      // failure never leads to a third try.
      EXPECT_EQ(pannes.Appels, reessayer ? 2 : 1);
      // A failed save leaves the former table readable, as the new content replaces the file whole
      // or not at all.
      EXPECT_EQ(Relire(), reussit ? "BBBB" : "AAAA");
      EXPECT_EQ(Noms(), (std::set<std::string>{"base", "base.lock-r", "base.lock-w"}));
    }
  }
}

TEST_F(FichierNetBase, AFileOpenToReadIsNeverWritten) {
  Sauver("AAAA");
  const std::string avant = Lire("base");
  TBaseFichierEssai base(Chemin("base"), {'B', 'B', 'B', 'B'});
  ASSERT_EQ(base.Fichier.Ouvrir(GOF_LectureSeule, false), nullptr);
  const String refus = MessageErreurSysteme(CodesErreur::AccesRefuse);
  try {
    base.Fichier.Ecrire(nullptr, 0, 0, false, false, false, true);
    ADD_FAILURE();
  } catch (EExceptionEcritureFichier& e) {
    EXPECT_EQ(Messages(e.GetResultat().get()).back(), refus);
  }
  const TypeCommandeSerialisee commande = Commande("CMD", true);
  EXPECT_RAISES_MESSAGE(base.Fichier.EcrireCommandes(std::span(&commande, 1)),
                        EExceptionEcritureFichier, refus);
  EXPECT_EQ(Lire("base"), avant);
}

TEST_F(FichierNetBase, CommandsForTheFileAreAppendedInOrderAndTheFlagFollowsTheFlush) {
  Sauver("AAAA");
  const std::string avant = Lire("base");
  TBaseFichierEssai base(Chemin("base"), {});
  const TypeCommandeSerialisee aucune[] = {Commande("X", false)};
  // A closed file raises even though the batch has nothing to append.
  EXPECT_RAISES_MESSAGE(
      base.Fichier.EcrireCommandes(aucune), EExceptionEcritureFichier,
      Format(u"TNetFichier.EcrireCommandes : Erreur sur écriture commandes %s", {Chemin("base")}));
  ASSERT_EQ(base.Fichier.Ouvrir(GOF_LectureEcriture, false), nullptr);
  EXPECT_EQ(base.Fichier.EcrireCommandes(aucune), nullptr);
  EXPECT_EQ(Lire("base"), avant);
  // The flag is set by a call that wrote no bytes, and stays set until ViderTampons clears it.
  EXPECT_TRUE(base.Fichier.CommandesEcrites());
  base.Fichier.ViderTampons();
  EXPECT_FALSE(base.Fichier.CommandesEcrites());
  const TypeCommandeSerialisee commandes[] = {Commande("UN", true), Commande("X", false),
                                              Commande("DEUX", true)};
  EXPECT_EQ(base.Fichier.EcrireCommandes(commandes), nullptr);
  EXPECT_EQ(Lire("base"), avant + "UNDEUX");
  EXPECT_TRUE(base.Fichier.FichierOuvertValide());

  base.Fichier.SetFichierReseau(
      std::make_unique<TFichierReseau>(std::make_unique<TFluxMemoire>(TBytes{'A'})));
  EXPECT_EQ(base.Fichier.EcrireCommandes(commandes), nullptr);
  // The X at the end is the last letter of DEUX. The unmarked command X is left out here too; had
  // it been written, the bytes would read AUNXDEUX.
  EXPECT_EQ(base.Fichier.GetFichierReseau()->Contenu(), (TBytes{'A', 'U', 'N', 'D', 'E', 'U', 'X'}))
      << "a stream takes the commands at its end";
}

TEST_F(FichierNetBase, CommandsAppendedToAFileAreReplayedOnTheirTargetsWhenItIsRead) {
  // Version 14 files replay their commands in a plain read. Below 14, as with 13, the read
  // converts the file and its commands run only if CommandesSurConversion allows it.
  for (uint32_t versionFichier : {14u, 13u}) {
    SCOPED_TRACE(versionFichier);
    {
      TBaseFichierEssai base(Chemin("base"), {'A'});
      // Has to be set before Ecrire, which puts the version into the file that the inner loop
      // reads.
      base.Infos->Version = {versionFichier};
      ASSERT_EQ(base.Fichier.Creer(GOF_LectureEcriture), nullptr);
      ASSERT_EQ(base.Fichier.Ecrire(nullptr, 0, 0, false, false, false, false), nullptr);
      const TypeCommandeSerialisee commandes[] = {CommandeCible(5), CommandeCible(-2)};
      ASSERT_EQ(base.Fichier.EcrireCommandes(commandes), nullptr);
    }
    for (bool surConversion : {false, true}) {
      TBaseFichierEssai base(Chemin("base"), {}, true);
      base.Infos->CommandesSurConversion = surConversion;
      const auto cible = CreerReference<TNetDonneeCible>(base.Infos.get(), u"Cible");
      base.Contexte->SetObjet(u"Cible", cible.get());
      ASSERT_EQ(base.Fichier.Ouvrir(GOF_LectureSeule, false), nullptr);
      if (versionFichier < 14 && !surConversion) {
        EXPECT_THROW(base.Fichier.Lire(0), EExceptionLectureCommandesSurConversion);
        EXPECT_TRUE(cible->Executees.empty());
        continue;
      }
      const IPtr<IResultat> resultat = base.Fichier.Lire(0);
      // One of the two commands is refused by the target, giving the single "refusée" under the
      // two read messages. The read still returns, with the table loaded and both values recorded
      // in file order.
      EXPECT_EQ(
          Messages(resultat.get()),
          (std::vector<String>{Format(u"TNetFichier.Lire : Erreur de lecture %s", {Chemin("base")}),
                               Format(u"%s : Erreur de lecture", {Chemin("base")}), u"refusée"}));
      EXPECT_EQ(cible->Executees, (std::vector<int32_t>{5, -2}));
      EXPECT_EQ(base.Table(), (TBytes{'A'}));
      EXPECT_EQ(base.Infos->EtatsEntres, (std::vector<int32_t>{kEtatNetBaseFichierPartiel}));
    }
  }
}

TEST_F(FichierNetBase, TheObserverSeesTheContentAroundASaveWhenAskedAndEveryAppend) {
  Sauver("AAAA");
  const std::string avant = Lire("base");
  TBaseFichierEssai base(Chemin("base"), {'B', 'B', 'B', 'B'});
  const auto observateur = CreerReference<TObservateurEssai>();
  base.Fichier.SetObservateur(observateur);
  ASSERT_EQ(base.Fichier.Ouvrir(GOF_LectureEcriture, false), nullptr);
  EXPECT_EQ(base.Fichier.Ecrire(nullptr, 0, 0, false, false, false, false), nullptr);
  EXPECT_TRUE(observateur->Contenus.empty());
  const std::string apres = Lire("base");
  // The fifth and sixth arguments ask for the content before and after the save. Before is apres,
  // what the first save left; after is what the file holds once this save ends.
  EXPECT_EQ(base.Fichier.Ecrire(nullptr, 0, 0, false, true, true, false), nullptr);
  EXPECT_EQ(observateur->Contenus, (std::vector<std::string>{apres, Lire("base")}));
  ASSERT_NE(avant, apres);

  // An observer that throws must not undo or fail the append: the call still returns null and the
  // flag is set.
  observateur->Echouer = true;
  const TypeCommandeSerialisee commandes[] = {Commande("UN", true), Commande("X", false)};
  EXPECT_EQ(base.Fichier.EcrireCommandes(commandes), nullptr);
  EXPECT_EQ(observateur->Commandes, (std::vector<std::string>{"UN"}));
  EXPECT_TRUE(base.Fichier.CommandesEcrites());
}

TEST_F(FichierNetBase, AnArchiveTakesTheFileAsItIsOrTransformed) {
  Ecrire("base", "contenu");
  TBaseFichierEssai base(Chemin("base"), {});
  const auto ecrivain = CreerReference<TEcrivainArchiveEssai>();
  const auto transformateur = CreerReference<TTransformateurEssai>();
  EXPECT_FALSE(base.Fichier.Archiver(*ecrivain, nullptr, 0, 0, u"")) << "no open file";
  ASSERT_EQ(base.Fichier.Ouvrir(GOF_LectureSeule, false), nullptr);
  const String dossier = DepuisUtf8(FDossier.string());
  EXPECT_TRUE(base.Fichier.Archiver(*ecrivain, transformateur.get(), 0, 0, dossier));
  EXPECT_TRUE(base.Fichier.Archiver(*ecrivain, transformateur.get(), 1, 0, dossier));
  // Mode 0 asks for no transformation, but the non-zero date forces one. The folder isn't a parent
  // of the file, so the recorded name stays the full path instead of the short "base".
  EXPECT_TRUE(base.Fichier.Archiver(*ecrivain, transformateur.get(), 0, 46000.0, u"/ailleurs"));
  ASSERT_EQ(ecrivain->Fichiers.size(), 3u);
  EXPECT_EQ(ecrivain->Fichiers[0].Contenu, "contenu");
  EXPECT_EQ(ecrivain->Fichiers[0].Infos.Nom, u"base");
  EXPECT_EQ(ecrivain->Fichiers[0].Infos.Taille, 7u);
  EXPECT_GT(ecrivain->Fichiers[0].Infos.ModificationUTCMs, kEcartMs1601A1970);
  EXPECT_EQ(ecrivain->Fichiers[1].Contenu, "con");
  EXPECT_EQ(ecrivain->Fichiers[1].Infos.Taille, 3u);
  EXPECT_EQ(ecrivain->Fichiers[2].Contenu, "con") << "a date limit always transforms";
  EXPECT_EQ(ecrivain->Fichiers[2].Infos.Nom, Chemin("base"));
  for (const auto& fichier : ecrivain->Fichiers) EXPECT_EQ(fichier.Nom, Chemin("base"));
  // The file object still has its file open, yet archiving gives false once the path leads
  // nowhere.
  std::filesystem::remove(FDossier / "base");
  EXPECT_FALSE(base.Fichier.Archiver(*ecrivain, nullptr, 0, 0, dossier)) << "the file is gone";
}

TEST_F(FichierNetBase, PartialSendingReachesTheDataItemsOnlyWhenItChanges) {
  TBaseFichierEssai base(Chemin("base"), {});
  const auto cible = CreerReference<TNetDonneeCible>(base.Infos.get(), u"Cible");
  base.Infos->Tables = {cible};
  base.Fichier.SetEnvoiPartiel(true);
  EXPECT_TRUE(cible->GetEnvoiPartiel());
  // Changed behind the file object's back, so that a value passed on again would be visible as
  // true.
  cible->SetEnvoiPartiel(false);
  base.Fichier.SetEnvoiPartiel(true);
  EXPECT_FALSE(cible->GetEnvoiPartiel()) << "no change, nothing passed on";
  base.Fichier.SetEnvoiPartiel(false);
  EXPECT_FALSE(base.Fichier.GetEnvoiPartiel());
}

TEST_F(FichierNetBase, AFileGoneFromItsPathIsReopenedOnlyWhenAsked) {
  Sauver("AAAA");
  TBaseFichierEssai base(Chemin("base"), {'B', 'B', 'B', 'B'});
  ASSERT_EQ(base.Fichier.Ouvrir(GOF_LectureEcriture, false), nullptr);
  // The handle stays usable after the rename, but the path no longer leads to it, which is what
  // FichierOuvertValide looks at.
  std::filesystem::rename(FDossier / "base", FDossier / "ailleurs");
  EXPECT_FALSE(base.Fichier.FichierOuvertValide());
  EXPECT_RAISES_MESSAGE(base.Fichier.VerifierOuverture(false), EExceptionEcritureFichier,
                        kMessageFichierOuvertInvalide);
  try {
    base.Fichier.VerifierOuverture(true);
    ADD_FAILURE();
  } catch (EExceptionEcritureFichier& e) {
    EXPECT_EQ(Messages(e.GetResultat().get()),
              (std::vector<String>{kMessageReouverture,
                                   Format(kMessageFichierInexistant, {Chemin("base")})}));
  }
  std::filesystem::rename(FDossier / "ailleurs", FDossier / "base");
  // The reopening keeps the mode of the first opening, so the save that follows may write.
  base.Fichier.VerifierOuverture(true);
  EXPECT_EQ(base.Fichier.GetModeOuverture(), GOF_LectureEcriture);
  EXPECT_EQ(base.Fichier.Ecrire(nullptr, 0, 0, false, false, false, false), nullptr);
  EXPECT_EQ(Relire(), "BBBB");
}

TEST_F(FichierNetBase, CopiesAndEmptyingsReplaceTheTargetOrLeaveItAsItWas) {
  Sauver("AAAA");
  TBaseFichierEssai base(Chemin("base"), {});
  const String copie = Chemin("copie");
  // With false the copy uses the file already open, and there is none; with true, below, it works
  // on a closed file.
  EXPECT_EQ(Messages(base.Fichier.CopierVers(copie, false).get()),
            (std::vector<String>{Format(kMessageCopieFichier, {Chemin("base"), copie})}))
      << "no open file to copy";
  EXPECT_EQ(base.Fichier.CopierVers(copie, true), nullptr);
  EXPECT_EQ(Lire("copie"), Lire("base"));

  ASSERT_EQ(base.Fichier.Ouvrir(GOF_LectureSeule, false), nullptr);
  Ecrire("copie", "ancienne");
  {
    // A mere reader on the target blocks both the copy and the emptying, and the scope ends so
    // that the same calls can succeed afterwards.
    TFichierReseau lecteur(copie, GOF_LectureSeule, false, false, false);
    EXPECT_EQ(Messages(base.Fichier.CopierVers(copie, false).get()),
              (std::vector<String>{Format(kMessageCopieFichier, {Chemin("base"), copie})}));
    EXPECT_EQ(Messages(base.Fichier.ViderFichierCible(copie).get()),
              (std::vector<String>{Format(kMessageCopieFichier, {Chemin("base"), copie})}));
    EXPECT_EQ(Lire("copie"), "ancienne");
  }
  EXPECT_EQ(base.Fichier.CopierVers(copie, false), nullptr);
  EXPECT_EQ(Lire("copie"), Lire("base"));
  EXPECT_EQ(base.Fichier.ViderFichierCible(copie), nullptr);
  EXPECT_EQ(Lire("copie"), "");
  // Emptying a missing target counts as success and must not create it.
  EXPECT_EQ(base.Fichier.ViderFichierCible(Chemin("absente")), nullptr);
  EXPECT_FALSE(std::filesystem::exists(FDossier / "absente"));

  TFluxMemoire memoire;
  const auto formateur = CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), memoire);
  // True puts a four-byte size before the content and false writes the content alone, so the
  // stream should hold size, file, file.
  base.Fichier.CopierDansFlux(*formateur, true);
  base.Fichier.CopierDansFlux(*formateur, false);
  const std::string fichier = Lire("base");
  const uint32_t taille = static_cast<uint32_t>(fichier.size());
  std::string attendu(reinterpret_cast<const char*>(&taille), 4);
  attendu += fichier + fichier;
  EXPECT_EQ(std::string(memoire.Octets().begin(), memoire.Octets().end()), attendu);
}

TEST_F(FichierNetBase, CreatingReplacesAFileByAnEmptyOneAndLeavesNothingElse) {
  Sauver("AAAA");
  TBaseFichierEssai base(Chemin("base"), {});
  EXPECT_EQ(base.Fichier.Creer(GOF_LectureEcriture), nullptr);
  EXPECT_EQ(Lire("base"), "");
  EXPECT_EQ(Noms(), (std::set<std::string>{"base", "base.lock-r", "base.lock-w"}));
}

// A child saves over the file and is killed at each system call of the replacement in turn; the
// file then holds the old content or the new one, whole.
TEST_F(FichierNetBase, ASaveKilledAtAnyCallLeavesTheOldContentOrTheNew) {
  Sauver("AAAA");
  const std::string ancien = Lire("base");
  Ecrire("source", "contenu copié");
  for (const std::string operation : {"ecrire", "commandes", "creer", "copier"}) {
    SCOPED_TRACE(operation);
    // Runs one operation in a child. AAppelFatal is the replacement call at which it is killed,
    // and 0 lets it finish; the first line then printed is "appels N", whose number is returned.
    // No line at all gives 0.
    auto lancer = [&](int AAppelFatal) {
      TProgrammeEnfantEssai enfant(KZ_ESSAI_FICHIER_NET,
                                   {operation, EnUtf8(Chemin("base")), std::to_string(AAppelFatal),
                                    EnUtf8(Chemin("source"))});
      const std::vector<std::string> lignes = enfant.LireLignes(20000);
      const std::optional<int> statut = enfant.AttendreFin(20000);
      EXPECT_TRUE(statut);
      if (AAppelFatal > 0) {
        EXPECT_TRUE(statut && WIFSIGNALED(*statut) && WTERMSIG(*statut) == SIGKILL);
      }
      return lignes.empty() ? 0 : std::atoi(lignes[0].c_str() + std::strlen("appels "));
    };
    // The complete run gives both the number of calls to try and the content that counts as new.
    const int appels = lancer(0);
    ASSERT_GE(appels, 2) << "a flush and a rename at least";
    const std::string nouveau = Lire("base");
    ASSERT_NE(nouveau, ancien);
    for (int appel = 1; appel <= appels; ++appel) {
      SCOPED_TRACE(appel);
      // Each kill starts from the old content, since the previous one may have left the new.
      Ecrire("base", ancien);
      lancer(appel);
      const std::string contenu = Lire("base");
      EXPECT_TRUE(contenu == ancien || contenu == nouveau);
      // The other operations put in content that isn't one of these two tables, so reading back is
      // checked for saves alone.
      if (operation == "ecrire") {
        EXPECT_TRUE(Relire() == "AAAA" || Relire() == "BBBB");
      }
    }
    Ecrire("base", ancien);
  }
  // The killed children could not tidy up, and this save has to remove their temporary files. The
  // locks of both paths remain.
  Sauver("AAAA");
  EXPECT_EQ(Noms(), (std::set<std::string>{"base", "base.lock-r", "base.lock-w", "source",
                                           "source.lock-r", "source.lock-w"}))
      << "the next save removes what the killed ones left";
}

}  // namespace
