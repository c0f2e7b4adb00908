/*
 * Works out where the program keeps its data and creates those folders on request. The constructor
 * settles the base folders, which CheminDossierNomme then extends part by part; CheminDossier and
 * CheminDossierContexte both rely on it. The application folder is held in FDossierApplication,
 * filled by the constructor from a context, by the setter, or by the first GetDossierApplication.
 * The context name and the instance pass through NomDossierEchappe, so each adds at most one
 * folder level.
 */
#include "CommunProduits/Application/DossierSpecial.h"

#include <sys/stat.h>
#include <unistd.h>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/DossiersSysteme.h"
#include "CommunProduits/Plateforme/DossiersUtilisateur.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/SurchargeDossiers.h"

namespace {

String Joindre(StringView ABase, StringView APartie) {
  return CombinerChemin(ABase, APartie, true);
}

// An empty path becomes "/".
String AvecBarreFinale(String AChemin) {
  if (AChemin.empty() || AChemin.back() != u'/') AChemin += u'/';
  return AChemin;
}

// Each folder below the base made 0700 when missing; every one, missing or not, must then be a
// real folder (no link) of this user, or the folder is not used.
bool CreerDossiersPrives(const String& ABase, const String& AChemin) {
  // Final slashes are dropped so that the prefix test and the starting position below match the
  // base; a lone "/" is kept.
  String courant = ABase;
  while (courant.size() > 1 && courant.back() == u'/') courant.pop_back();
  // An absolute part may have replaced the base; the folder-by-folder check then doesn't apply.
  if (AChemin.compare(0, courant.size(), courant) != 0) return CreerDossiers(AChemin, 0700) == 0;
  if (CreerDossiers(courant, 0700) != 0) return false;
  size_t position = courant.size();
  // With base "/tmp" and path "/tmp/Morvane/P/", the turns handle "/tmp/Morvane", then
  // "/tmp/Morvane/P"; the last one yields the whole path with its final slash, which is skipped,
  // as is the empty part of a doubled slash.
  while (position < AChemin.size()) {
    const size_t fin = AChemin.find(u'/', position + 1);
    const String dossier = AChemin.substr(0, fin == String::npos ? AChemin.size() : fin);
    position = fin == String::npos ? AChemin.size() : fin;
    if (dossier.size() <= courant.size() || dossier.back() == u'/') continue;
    const std::string octets = EnUtf8(dossier);
    // The result is ignored because the folder often exists already; the lstat that follows
    // decides in every case.
    mkdir(octets.c_str(), 0700);
    struct stat etat;
    // lstat doesn't follow links, so a link to a folder fails the S_ISDIR test.
    if (lstat(octets.c_str(), &etat) != 0 || !S_ISDIR(etat.st_mode) || etat.st_uid != geteuid())
      return false;
  }
  return true;
}

}  // namespace

// Escaping "%" as well keeps different names apart: "a/b" gives "a%2Fb", whereas a name that is
// already "a%2Fb" gives "a%252Fb".
String NomDossierEchappe(StringView ANom) {
  // As path parts these two mean the current and the parent folder, not a folder of that name.
  if (ANom == u"." || ANom == u"..") return ANom.size() == 1 ? u"%2E" : u"%2E%2E";
  String resultat;
  for (char16_t c : ANom) {
    if (c == u'%')
      resultat += u"%25";
    else if (c == u'/')
      resultat += u"%2F";
    else
      resultat += c;
  }
  return resultat;
}

String NomDossierVersion(IInformationApplication& AInformation) {
  const TypeVersion version = AInformation.GetVersionApplication();
  const TypeVersion millesime = version.VersionMillesime();
  const String r = millesime.EnChaine(u"-");
  const String m = AInformation.GetMillesime();
  // The vintage is compared, as text, with the first number of the application's own version, not
  // with the converted version shown in r. Version 2026 with vintage "2026" therefore gets no
  // parentheses.
  if (m.empty() || m == DepuisUtf8(std::to_string(version.GetNumeroOuZero(0))))
    return Format(u"VERSION %s", {r});
  return Format(u"VERSION %s (%s)", {r, m});
}

TDossierSpecial::TDossierSpecial(IPtr<IInformationApplication> AInformation,
                                 const IPtr<IContexteExecution>& AContexte,
                                 const IPtr<ISurchargeRepertoiresWindows>& ASurcharges)
    : TImplemente(true), FInformation(std::move(AInformation)) {
  // Overrides must be registered before they are read; the system folders then fill just the bases
  // left empty.
  if (ASurcharges) EnregistrerSurchargesRepertoires(*ASurcharges);
  LireSurchargesRepertoires(FDossierDonneesCommunes, FDossierDocuments);
  if (FDossierDonneesCommunes.empty()) FDossierDonneesCommunes = DossierDonneesMachine();
  if (FDossierDocuments.empty()) FDossierDocuments = DossierDocumentsUtilisateur();
  // Comes last because it builds on FInformation and the base folders, and creates folders at
  // once.
  if (AContexte) FDossierApplication = CheminDossierContexte(*AContexte);
}

String TDossierSpecial::CheminDossier(TypeBaseDossierSpecial ABase,
                                      TypeNiveauDossierSpecial ANiveau, uint8_t AOptions,
                                      StringView ASousDossier) {
  return CheminDossierNomme(FInformation->GetCodeGenreApplication(), ABase, ANiveau, AOptions,
                            ASousDossier);
}

String TDossierSpecial::CheminDossierNomme(StringView ANomDossierApplication,
                                           TypeBaseDossierSpecial ABase,
                                           TypeNiveauDossierSpecial ANiveau, uint8_t AOptions,
                                           StringView ASousDossier) {
  String instance;
  TLigneDeCommande::ValeurParam(u"instance", instance);
  String base;
  // Selects the rights at creation: shared for the machine's data, private to the user for
  // documents and temporary files. Documents that fall back on the machine's folder become shared
  // with it.
  bool partage = true;
  switch (ABase) {
    case TypeBaseDossierSpecial::bdsDonneesCommunes:
      base = FDossierDonneesCommunes;
      break;
    case TypeBaseDossierSpecial::bdsDocuments:
      // A service user has no documents: the machine's data folder stands for them.
      partage = FDossierDocuments.empty();
      base = partage ? FDossierDonneesCommunes : FDossierDocuments;
      break;
    case TypeBaseDossierSpecial::bdsTemporaire:
      base = DossierTemporaire();
      partage = false;
      break;
  }
  using N = TypeNiveauDossierSpecial;
  String chemin;
  if (!base.empty()) {
    chemin = Joindre(base, u"Morvane");
    // Each level adds to the previous one. For product P, kind G and instance "a/b", NDS_Societe
    // gives "Morvane/a%2Fb/", NDS_Application "Morvane/P/G/a%2Fb/", and NDS_ApplicationCommun puts
    // "TOUTES VERSIONS" after G.
    if (ANiveau != N::NDS_Societe) chemin = Joindre(chemin, FInformation->GetNomApplication());
    if (ANiveau != N::NDS_Societe && ANiveau != N::NDS_Produit)
      chemin = Joindre(chemin, ANomDossierApplication);
    if (ANiveau == N::NDS_ApplicationCommun) chemin = Joindre(chemin, u"TOUTES VERSIONS");
    if (ANiveau == N::NDS_AppliVersionnee)
      chemin = Joindre(chemin, NomDossierVersion(*FInformation));
  } else {
    // Without a base the level has no effect, but country, sub-folder and instance are still
    // added.
    chemin = GetDossierBin(true);
  }
  if (AOptions & odsPays)
    chemin = Joindre(chemin, CodePaysDistribution(FInformation->GetPaysDistribution()));
  // Joined unescaped, so the sub-folder may itself hold several levels.
  if (!ASousDossier.empty()) chemin = Joindre(chemin, ASousDossier);
  if (!instance.empty()) chemin = Joindre(chemin, NomDossierEchappe(instance));
  chemin = AvecBarreFinale(chemin);
  if (AOptions & odsCreer) {
    if (ABase == TypeBaseDossierSpecial::bdsTemporaire)
      CreerDossiersPrives(base, chemin);
    else if (partage)
      CreerDossiersPartages(chemin);
    else
      CreerDossiers(chemin, 0700);
  }
  return chemin;
}

String TDossierSpecial::CheminDossierContexte(IContexteExecution& AContexte) {
  const uint8_t genre = AContexte.GetGenre();
  // Kinds 0 to 2 index kDossiers; a higher one gets the plain version folder, without country or
  // context name.
  if (genre > 2)
    return CheminDossier(TypeBaseDossierSpecial::bdsDonneesCommunes,
                         TypeNiveauDossierSpecial::NDS_AppliVersionnee, odsCreer, u"");
  static constexpr const char16_t* kDossiers[] = {u"Serveurs", u"Plannings", u"Installations"};
  const String version =
      CheminDossier(TypeBaseDossierSpecial::bdsDonneesCommunes,
                    TypeNiveauDossierSpecial::NDS_AppliVersionnee, odsCreer | odsPays, u"");
  // Kind 1 named "A/B" ends in "Plannings/A%2FB/". These two levels are joined here but not
  // created, and they follow the instance folder if there is one.
  return AvecBarreFinale(
      Joindre(Joindre(version, kDossiers[genre]), NomDossierEchappe(AContexte.GetNom())));
}

String TDossierSpecial::GetDossierApplication() {
  if (FDossierApplication.empty()) {
    // For PKW_OUTIL the path has neither version nor country, so its versions share one folder.
    // The result is kept, and later calls neither compute nor create anything.
    FDossierApplication =
        FInformation->GetProduit() == TypeProduitMorvane::PKW_OUTIL
            ? CheminDossier(TypeBaseDossierSpecial::bdsDonneesCommunes,
                            TypeNiveauDossierSpecial::NDS_Application, odsCreer, u"")
            : CheminDossier(TypeBaseDossierSpecial::bdsDonneesCommunes,
                            TypeNiveauDossierSpecial::NDS_AppliVersionnee, odsCreer | odsPays, u"");
  }
  return FDossierApplication;
}

bool TDossierSpecial::SetDossierApplication(StringView ADossier) {
  // The new path replaces the old one even when the method then returns false.
  FDossierApplication = AvecBarreFinale(String(ADossier));
  return !ADossier.empty() && CreerDossiersPartages(FDossierApplication) == 0 &&
         DossierExiste(FDossierApplication);
}

String DossierTemporaireApplication() {
  const IPtr<IDossierSpecial> dossiers = ServiceEnregistre<IDossierSpecial>(true);
  if (!dossiers) return {};
  // This level has no version folder, so all versions of the application use the same temporary
  // folder.
  return dossiers->CheminDossier(TypeBaseDossierSpecial::bdsTemporaire,
                                 TypeNiveauDossierSpecial::NDS_Application, odsCreer, u"");
}
