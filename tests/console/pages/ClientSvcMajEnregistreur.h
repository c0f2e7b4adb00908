/*
 * Answers update-client calls from public fields that a test sets beforehand, and keeps a text
 * trace in Appels. Setters write into the fields the getters read, so a value passed to
 * SetParametres or SetVersionCible comes back on the next read. A search started by LancerMaj
 * either throws, as two fields decide, or moves VersionTrouvee into VersionCible. The trace holds
 * SetParametres, Connecter, LancerMaj and GetJournal in call order; the other methods,
 * SetVersionCible among them, leave no line there.
 */
#pragma once

// An update client of the console's settings tests: answers as its fields say and records the
// calls it gets, one line each ("SetParametres [osmMajAutomatique] 390 0", "LancerMaj").

#include <string>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"

// Options come out in the order of the table below, whatever order they were set in, so expected
// strings stay stable. No option gives "[]"; the first and third together give
// "[osmMajAutomatique, osmDerniereVersion]".
inline std::string OptionsMajEnTexte(const TypeOptionsSvcMaj& AOptions) {
  std::string texte;
  for (const auto& [option, nom] : {std::pair{osmMajAutomatique, "osmMajAutomatique"},
                                    std::pair{osmMajHeureFixe, "osmMajHeureFixe"},
                                    std::pair{osmDerniereVersion, "osmDerniereVersion"}})
    if (AOptions.Contient(option)) texte += (texte.empty() ? "" : ", ") + std::string(nom);
  return "[" + texte + "]";
}

class TClientSvcMajEnregistreur final
    : public TImplemente<TObjetInterfacable, IClientSvcMaj, ISourceJournalEvenements> {
 public:
  TClientSvcMajEnregistreur() : TImplemente(true) {}

  bool EstConnecte() override { return Connecte; }
  bool ServiceTelechargementAccessible() override { return Accessible; }
  TypeParamClientSvcMaj GetParametres() override { return Parametres; }
  void SetParametres(const TypeParamClientSvcMaj& AParametres) override {
    Parametres = AParametres;
    Appels.push_back("SetParametres " + OptionsMajEnTexte(AParametres.OptionsMaj) + " " +
                     std::to_string(AParametres.HeureMaj) + " " +
                     (AParametres.MajDemarrage ? "1" : "0"));
  }
  IPtr<IInformationApplication> GetInformationApplication() override { return Information; }
  TypeVersion GetVersionCible() override { return VersionCible; }
  void SetVersionCible(const TypeVersion& AVersion) override { VersionCible = AVersion; }
  void Demarrer() override {}
  void Arreter() override {}
  void Connecter() override { Appels.push_back("Connecter"); }
  bool LancerMaj() override {
    // Recorded before either throw, so a failed search still shows in Appels.
    Appels.push_back("LancerMaj");
    // An error text wins over AbandonRecherche when both are set. Either exception leaves
    // VersionCible as it was.
    if (!ErreurRecherche.empty()) throw Exception(ErreurRecherche);
    if (AbandonRecherche)
      throw EAbort(u"La connexion avec le service de mise à jour n'est pas établie.");
    VersionCible = VersionTrouvee;
    return false;
  }
  // Returns false and leaves the reference parameters untouched, so a caller must not read them
  // afterwards.
  bool MajProgrammee(TypeProduitMorvane&, TypeGenreApplicationVesk&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return nullptr; }

  IDocumentXml GetJournal(const String& ACategories, int32_t AIndiceJournal) override {
    Appels.push_back("GetJournal \"" + EnUtf8(ACategories) + "\" " +
                     std::to_string(AIndiceJournal));
    // Held in a named local because the span below only points at its bytes, which must stay alive
    // while Charger reads them.
    const std::string texte = EnUtf8(Journal);
    return TDocumentXml::Charger(
        std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()));
  }
  IDocumentXml ExtraireJournal(const String&) override { return nullptr; }

  IPtr<IInformationApplication> Information =
      CreerReference<IInformationApplication, TInformationApplication>(
          u"VevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
          TypeVersion{2026, 2, 6, 3}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
          kSourceEnvironnementAucune);
  bool Connecte = true;
  bool Accessible = true;
  TypeParamClientSvcMaj Parametres;
  TypeVersion VersionCible;
  // Becomes VersionCible only once LancerMaj gets past both throws; until then GetVersionCible
  // doesn't show it.
  TypeVersion VersionTrouvee;
  String ErreurRecherche;
  bool AbandonRecherche = false;
  // Must stay parseable XML for GetJournal to load it; the default is a document with an empty
  // root.
  String Journal = u"<ROOT/>";
  std::vector<std::string> Appels;
};
