/*
 * Gives the tests of support requests a complete environment around TCourrierAssistance, with the
 * doubles it talks to. TEnvironnementCourrierEssai is the base to derive from: it registers the
 * process-wide extensions on construction, builds requests over its own members through Courrier,
 * and undoes the registrations on destruction. The database provider and the data-access
 * attachment record what they are handed in public fields, which a test reads afterwards or sets
 * beforehand to choose the answers. The HTTPS server is shared by the whole program, unlike the
 * environment, which is made anew for each object.
 */
#pragma once

// What a support request needs under test: the application's information, the special folders,
// stored sending parameters with a scripted editor, the user's hive fresh, recorded messages.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "console/assistance/CourrierAssistance.h"
#include "tests/CommunProduits/Internet/ClientSmtpEssai.h"
#include "tests/CommunProduits/Internet/JetonsOAuthEssai.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/ServeursHttpEssai.h"
#include "tests/console/configuration/StockageParametresEssai.h"
#include "tests/console/coquille/MessagesRepondusEssai.h"

namespace courrier_essai {

namespace fs = std::filesystem;
using M = TCourrierAssistanceSimple::TypeMethodeEnvoi;
using S = TypeStrategieMethodeEnvoiCA;

inline IPtr<IInformationApplication> InformationEssai() {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"AdminVevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
      TypeVersion{2026, 2, 6, 0}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      kSourceEnvironnementAucune);
}

using stockage_parametres_essai::ParametresVers;
using stockage_parametres_essai::TEditeurEssai;
using stockage_parametres_essai::TStockageEssai;

// The request with functions and attachments of the test's choosing.
class TCourrierFonctionsEssai final : public TCourrierAssistance {
 public:
  using TCourrierAssistance::TCourrierAssistance;
  // Adds straight to the list inherited from the request. The label is copied into a String, so
  // the caller's text need not outlive the call.
  void AjouterFonction(int32_t ACode, StringView ALibelle) {
    FFonctionsDemandes.push_back({ACode, String(ALibelle)});
  }
  void AjouterPieceJointe(IPtr<IPieceJointeCourrierAssistance> APiece) {
    FPiecesJointes.push_back(std::move(APiece));
  }
};

// A provider of the test's database: its version, and a copy of fixed bytes, or none.
class TInfoBaseEssai final : public TImplemente<TObjetInterfacable, IInfoBasePourEnvoiAssistance> {
 public:
  TInfoBaseEssai() : TImplemente(true) {}
  bool AvecInfosBase() override { return true; }
  String NomBaseParDefaut() override { return NomBase; }
  TypeVersion VersionBase() override { return Version; }
  String NomEtablissement() override { return u"Lycée d'été"; }
  String RneEtablissement() override { return u"0751234X"; }
  String TypeDeVersion() override { return u""; }
  String NumeroClient() override { return u"0012345"; }
  bool VersionHebergee() override { return false; }
  // Records the days and fills the bytes even when Copie is false: a refused copy is told by the
  // return value, not by an empty buffer.
  bool CopierBaseEnMemoire(int32_t ANbJours, StringView, TBytes& AOctets) override {
    NbJours = ANbJours;
    AOctets = {'P', 'K', 5, 6};
    return Copie;
  }
  bool CopierBaseFichier(int32_t ANbJours, StringView, StringView, bool, TBytes& AOctets) override {
    NbJours = ANbJours;
    AOctets = {'P', 'K', 5, 6};
    return Copie;
  }
  void InfosFichiersBase(String& AExtension, String& ADossier, String& AFiltre) override {
    AExtension = u".qov";
    ADossier = u"/srv/bases";
    AFiltre = u"Bases (*.qov)|*.qov";
  }

  String NomBase;
  TypeVersion Version{2026, 2, 6, 0};
  bool Copie = true;
  // Stays at -1 until a copy is asked for, which tells "no copy" from a copy asked with 0 days.
  int32_t NbJours = -1;
};

// A data-access attachment: the grants it is handed, the last days and requester's name. It joins
// no file of its own to the message.
class TPieceAccesBaseEssai final
    : public TImplemente<TObjetInterfacable, IPieceJointeInfosAccesBaseClient> {
 public:
  TPieceAccesBaseEssai() : TImplemente(true) {}
  // Stays unselected whatever SetSelectionnee is given, although the attachment is active; with
  // EcrireContenu returning false as well, nothing is written for it.
  bool GetSelectionnee() override { return false; }
  void SetSelectionnee(bool) override {}
  bool EstActivee() override { return true; }
  bool AvecCaseACocher() override { return false; }
  String GetLibelle() override { return u"Accès aux données"; }
  String GetNomFichier() override { return u"AccesDonnees.txt"; }
  bool EcrireContenu(TFlux&) override { return false; }
  void SetNom(StringView ANom) override { Nom = String(ANom); }
  void SetDescription(StringView) override {}
  void SetNumTicket(StringView) override {}
  void SetNbJours(int32_t ANbJours) override { NbJours = ANbJours; }
  // Each of the two grants has its own flag, so they can be given together, and the last call of a
  // pair wins: authorising and then withdrawing leaves false.
  void AutoriserEnTantQueMoiMeme() override { MoiMeme = true; }
  void RetirerEnTantQueMoiMeme() override { MoiMeme = false; }
  void AutoriserAutresPersonnes() override { AutresPersonnes = true; }
  void RetirerAutresPersonnes() override { AutresPersonnes = false; }
  bool AttestationRequise() override { return Attestation; }

  String Nom;
  int32_t NbJours = 0;
  bool MoiMeme = false;
  bool AutresPersonnes = false;
  // An attestation is required unless the test clears this.
  bool Attestation = true;
};

// nginx on loopback for the whole program, started at first use.
inline TServeurNginxEssai& NginxCourrierEssai() {
  // A static local of an inline function: one server for all the files that include this header,
  // built by the first call and destroyed when the program exits.
  static TServeurNginxEssai serveur(RacineTests() / "nginx-courrier-assistance",
                                    RacineTests() / "etc/ssl/certs/ca-certificates.crt", 1024);
  return serveur;
}

// Sessions whose Internet check asks only nginx over https, trusted through the test CA.
inline IPtr<ISessionsClientsHttp> SessionsInternetEssai() {
  // The folder is created before the sessions are given its path, and creating it again is
  // harmless. The path is passed with a trailing slash, which the joined fs::path does not have.
  const fs::path dossier = RacineTests() / "courrier-assistance-internet";
  fs::create_directories(dossier);
  // The port is read from the running server, so building this address also starts nginx if no
  // test has yet. The list has this single entry.
  const std::vector<String> urls = {
      DepuisUtf8("https://localhost:" + std::to_string(NginxCourrierEssai().Https) + "/petit")};
  return CreerReference<ISessionsClientsHttp, TSessionsClientsHttp>(
      DepuisUtf8(dossier.string() + "/"), u"UA/1", std::span<const String>(urls),
      SourceProxyParDefautSysteme());
}

// The special folders and the stored parameters registered, the user's hive fresh, the messages
// recorded. The SMTP sessions run on the real clock, as they do in the console.
class TEnvironnementCourrierEssai {
 protected:
  // The members have their initial values before this body runs, so FInformation and FStockage can
  // be registered here. Removing a hive file that does not exist is not an error, so the first
  // test needs no special case.
  TEnvironnementCourrierEssai() {
    TServicesApplication::Reinitialiser();
    fs::remove(EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKCU)));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IDossierSpecial::IID, CreerReference<IDossierSpecial, TDossierSpecial>(FInformation));
    // The dictionary is given the same object as FStockage: what a test scripts through the member
    // is what the code under test finds under the interface's IID.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IStockageParametresInternet::IID, IPtr<IStockageParametresInternet>(FStockage));
  }
  // Runs while the members still exist, so both extensions are unregistered before FStockage is
  // released. The hive file is left in place; the next constructor removes it.
  ~TEnvironnementCourrierEssai() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IStockageParametresInternet::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
    // Drops a calculator that a test may have registered, which would otherwise choose the sending
    // method for the tests that follow.
    EnregistrerCalculateurStrategieMethodeEnvoiCA(nullptr);
    OptionsCommunProduits().CourrierAssistance = FOptions;
    TServicesApplication::Reinitialiser();
  }

  // Each call builds a new request, owned by the caller, over the same information, sessions and
  // wait. Two requests of one test therefore share what was stored between them, which lets a test
  // check what the second finds again.
  std::unique_ptr<TCourrierAssistance> Courrier(S AStrategie = S::SME_PermettreChoix) {
    return std::make_unique<TCourrierAssistance>(FInformation, FSessions, FAttente, AStrategie);
  }
  // The end of the key agrees with InformationEssai: product QOV, country FR, and 2026, the first
  // number of version 2026.2.6.0. Change them together.
  static String Clef() { return u"Software\\Morvane\\InfoCourrierAssistance\\QOV\\FR\\2026"; }
  // Writes to the user's hive, which the constructor emptied. Call it before the code that is to
  // read the value; Stocke reads back from the same key.
  static void Stocker(StringView ANom, StringView AValeur) {
    TRegistre().EcrireUserClef(Clef(), ANom, AValeur);
  }
  static String Stocke(StringView ANom) { return TRegistre().LireUserClef(Clef(), ANom); }
  static bool AucuneFicheVisible() {
    // Hidden forms may remain in the screen's list, so visibility is checked rather than the
    // count; with no form at all the answer is true.
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (Screen()->GetForms(i)->GetVisible()) return false;
    return true;
  }

  // A copy, taken before the test's body can change the options; the destructor assigns it back.
  const TypeOptionsCommunProduitsCourrierAssistance FOptions =
      OptionsCommunProduits().CourrierAssistance;
  const IPtr<IInformationApplication> FInformation = InformationEssai();
  const IPtr<ISessionsClientsHttp> FSessions = SessionsHttpEssai("courrier-assistance");
  const IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>();
  // Kept under its concrete type so that tests can reach the members the interface does not offer.
  const IPtr<TStockageEssai> FStockage = CreerReference<TStockageEssai>();
  TEnregistrementMessagesRepondus FMessages;
};

}  // namespace courrier_essai

using namespace courrier_essai;
