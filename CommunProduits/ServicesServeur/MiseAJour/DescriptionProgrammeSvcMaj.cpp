/*
 * Builds the record by which the running program introduces itself to the update service. Product
 * and component are turned into text by their position in two tables, and a value past the end of
 * a table becomes an empty string, not an error. The two path helpers report a failed query by an
 * empty or unchanged path, so it does not stop the description.
 */
#include "CommunProduits/ServicesServeur/MiseAJour/DescriptionProgrammeSvcMaj.h"

#include <unistd.h>

#include <filesystem>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Execution/LancementADistance.h"
#include "CommunProduits/Plateforme/Executable.h"

// Entries are found by the enumerator's numeric value, so they must stay in the enumeration's
// order: 3 gives "VRT", while 18 and above fall past the table and give an empty string.
String CodeProduitSvcMaj(TypeProduitMorvane AProduit) {
  static const char16_t* const kCodes[] = {
      u"",
      u"BRIMEX",
      u"QOV",
      u"VRT",
      u"ZTX",
      u"BASEUTILISATEUR",
      u"CSTEST",
      u"PROTECTION",
      u"OUTIL",
      u"CONSOLEHEBZX",
      u"CONSOLEHEBVRN",
      u"VRNPRIM",
      u"CONSOLEHEBVRNPRIM",
      u"CONNECTEURSAVBASECLIENT",
      u"ANONYMISATEUR",
      u"INSTALLATEURKZ",
      u"CONSOLEHEBQOV",
      u"CONSOLEHEBKJ",
  };
  const auto indice = static_cast<size_t>(AProduit);
  return indice < std::size(kCodes) ? String(kCodes[indice]) : String();
}

String NomComposantSvcMaj(TypeGenreApplicationVesk AGenre) {
  static const char16_t* const kNoms[] = {
      u"monoposte",    u"client",          u"serveur",         u"vevezo",
      u"net",          u"controleur",      u"serviceweb",      u"adminserveur",
      u"adminrelais",  u"adminnet",        u"admincontroleur", u"adminserviceweb",
      u"talvi",        u"",                u"surveillant",     u"admindata",
      u"data",
  };
  // Value 13 has an empty entry, which keeps the later names aligned: 14 is "surveillant".
  const auto indice = static_cast<size_t>(AGenre);
  return indice < std::size(kNoms) ? String(kNoms[indice]) : String();
}

String SuffixePlateformeSvcMaj(TypePlateforme APlateforme) {
  switch (APlateforme) {
    case TypePlateforme::win64:
      return u"_linux64";
    case TypePlateforme::osx64:
      return u"_osx64";
    default:
      return {};
  }
}

namespace {

String DossierCourant() {
  std::error_code erreur;
  const std::filesystem::path dossier = std::filesystem::current_path(erreur);
  return erreur ? String() : DepuisUtf8(dossier.string());
}

String CheminAbsolu(const String& AChemin) {
  std::error_code erreur;
  // Resolved against the directory current at this call; the normalisation is textual, so
  // "/a/b/../c" becomes "/a/c" without following links.
  const std::filesystem::path chemin = std::filesystem::absolute(EnUtf8(AChemin), erreur);
  return erreur ? AChemin : DepuisUtf8(chemin.lexically_normal().string());
}

}  // namespace

TypeInfoMajSvcMaj DecrireProgrammeSvcMaj(IInformationApplication& AInformation,
                                         StringView ANomServiceNT) {
  TypeInfoMajSvcMaj info;
  info.IdProcessus = static_cast<uint32_t>(getpid());
  // Code and suffix form one name, such as "ZTX_linux64".
  info.NomProduit = CodeProduitSvcMaj(AInformation.GetProduit()) +
                    SuffixePlateformeSvcMaj(AInformation.GetPlateforme());
  info.NomComposant = NomComposantSvcMaj(AInformation.GetGenreApplication());
  info.PaysDistrib = CodePaysDistribution(AInformation.GetPaysDistribution());
  info.NomCommercial = AInformation.NomEtVersion(4, kOptionNomLibelleGenre);
  // For a local copy, this process's own path and arguments would name the copy, hence the saved
  // ones.
  if (TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant()) {
    info.NomExecutable = CheminAbsolu(TSingletonLancementADistance::ExeOriginalDistant());
    info.LigneDeCommande = TSingletonLancementADistance::LigneDeCommandeOriginale();
  } else {
    info.NomExecutable = CheminExecutable();
    info.LigneDeCommande = LigneDeCommandeProcessus();
  }
  info.CheminDemarrage = DossierCourant();
  info.NomServiceNT = String(ANomServiceNT);
  info.Version = AInformation.GetVersionApplication().EnOctets();
  return info;
}
