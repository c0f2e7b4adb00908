/*
 * Records the requests made to a low-level update client and answers them with fixed or preset
 * values. Noter does the common work: it adds an entry to Appels, then raises if Erreur is set, so
 * a method that calls it can be made to fail with its request still on record. Methods that do not
 * call it answer silently and never raise. TClientSvcMajEssai only hands this object to code that
 * reaches it through a full update client.
 */
#pragma once

// The update client of the administration tests: only its low-level client is used, which
// journals each operation it is asked.

#include <string>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientBasNiveauSvcMaj.h"
#include "tests/Support/ClientSvcMajInerte.h"

// The low-level client: journals each operation it is asked; raises Erreur when it is set.
class TClientBasNiveauEssai final : public TImplemente<TObjetInterfacable, IClientBasNiveauSvcMaj> {
 public:
  TClientBasNiveauEssai() : TImplemente(true) {}

  IPtr<IInformationApplication> GetInformationApplication() override { return nullptr; }
  TypeParamClientSvcMaj GetParametres() override {
    Noter("parametres");
    return Parametres;
  }
  void SetParametres(const TypeParamClientSvcMaj& AParametres) override {
    // Noted before the assignment: when Erreur is set, the call is on record but Parametres keeps
    // its earlier value. SetVersionCible follows the same order.
    Noter("set parametres");
    Parametres = AParametres;
  }
  bool EstConnecte() override {
    Noter("connecte");
    return false;
  }
  bool EstLanceEnModeMaj() override { return false; }
  TypeVersion GetVersionCible() override {
    Noter("version cible");
    return Version;
  }
  void SetVersionCible(const TypeVersion& AVersion) override {
    Noter("set version cible");
    Version = AVersion;
  }
  bool GetNotificationMajProgrammee() override { return false; }
  void SetNotificationMajProgrammee(bool) override {}
  bool ArretPourMajDemande() override { return false; }
  // AForcer changes only the journal entry; both searches answer Version, as preset by the test or
  // last stored by SetVersionCible.
  TypeVersion ChercherDerniereVersion(bool AForcer) override {
    Noter(AForcer ? "chercher force" : "chercher");
    return Version;
  }
  // Noter returns nothing, so the comma operator runs it first and then yields the answer; if it
  // raises, no answer is given. The other one-line answers work the same way.
  bool VersionDisponible(const TypeVersion&) override { return Noter("disponible"), true; }
  void TelechargerVersion(const TypeVersion&) override { Noter("telecharger"); }
  int32_t NombreAutresClientsDeMemeExecutable() override { return Noter("autres"), 3; }
  void InstallerVersion(const TypeVersion&) override { Noter("installer"); }
  bool ServiceTelechargementAccessible() override { return Noter("accessible"), true; }
  bool DroitDEcrireDans(const String& ACheminUnc) override {
    return Noter("droit " + EnUtf8(ACheminUnc)), true;
  }
  // Both arguments go into the entry: categories "A" with index 2 give "journal A 2".
  String GetJournal(const String& ACategories, int32_t AIndice) override {
    Noter("journal " + EnUtf8(ACategories) + " " + std::to_string(AIndice));
    return u"<ROOT/>";
  }
  bool InstallerVersionAEchoue(const TypeVersion&, int32_t) override { return false; }
  String LaVersionEstInstallee(const TypeVersion&) override { return {}; }
  String InstallerVersionMajeure(const TypeVersion&) override { return {}; }
  // The reason received is noted before it is overwritten, so a test can check what the caller
  // passed in; an empty one shows as a pair of quotes. If Noter raises, the caller's text stays
  // untouched.
  bool ArretPossiblePourMaj(String& ARaisonRefus) override {
    Noter("arret possible, raison \"" + EnUtf8(ARaisonRefus) + "\"");
    ARaisonRefus = u"Clients connectés";
    return false;
  }
  void Demarrer() override { Noter("demarrer"); }
  void Arreter() override {}
  void Connecter() override { Noter("connecter"); }
  bool MajProgrammee(TypeProduitMorvane&, TypeGenreApplicationVesk&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return Noter("programmee"), false;
  }
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}

  std::vector<std::string> Appels;
  // Empty means no failure. Once set, it makes every noted call raise until the test clears it.
  String Erreur;
  TypeParamClientSvcMaj Parametres;
  TypeVersion Version;

 private:
  // The entry is added before the exception leaves, so Appels also holds the call that failed.
  void Noter(std::string AAppel) {
    Appels.push_back(std::move(AAppel));
    if (!Erreur.empty()) throw Exception(Erreur);
  }
};

// The update client: only its low-level client is used.
class TClientSvcMajEssai final : public TClientSvcMajInerte {
 public:
  // Shares the low-level client: a test that keeps its own reference to it can still read Appels
  // and set Erreur afterwards.
  explicit TClientSvcMajEssai(IPtr<IClientBasNiveauSvcMaj> AClient) : FClient(std::move(AClient)) {}
  IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return FClient; }

 private:
  const IPtr<IClientBasNiveauSvcMaj> FClient;
};
