/*
 * Keeps an XML list of the servers and executables installed on the machine, shared between
 * processes. Each public operation on the list takes the lock file, opens a fresh document, works
 * on its nodes and saves, so no state from an earlier read is reused. Reading also prunes entries
 * whose executable has gone. A separate class at the end looks up a data folder in the
 * application-level settings file instead, without that lock.
 */
#include "CommunProduits/Application/PersistanceInfosServeursAdministres.h"

#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

constexpr char16_t kServeurs[] = u"SERVEURS";
constexpr char16_t kServeur[] = u"SERVEUR";
constexpr char16_t kExecutables[] = u"EXECUTABLES";
constexpr char16_t kExecutable[] = u"EXECUTABLE";
constexpr char16_t kNomTubeNomme[] = u"NOMTUBENOMME";
constexpr char16_t kNom[] = u"NOM";
constexpr char16_t kDescriptif[] = u"DESCRIPTIF";
constexpr char16_t kIdentifiant[] = u"IDENTIFIANTSERVICEWINDOWS";
constexpr char16_t kChemin[] = u"CHEMINCOMPLETEXE";
constexpr char16_t kPlateforme[] = u"PLATEFORME";
constexpr char16_t kPays[] = u"PAYSDISTRIBUTION";
constexpr char16_t kGuid[] = u"GUID";

// Both sides are upper-cased with invariant rules, so the result does not depend on the user's
// language. It serves for service identifiers and executable paths.
bool MemeTexteSansCasse(StringView A, StringView B) {
  return MajusculesInvariantes(A) == MajusculesInvariantes(B);
}

// A missing element reads as an empty text, so callers cannot tell it from an empty one.
String Texte(const TNoeudXml& ANoeud, StringView ANom) {
  return TXMLUtils::ValeurTexte(ANoeud, ANom, u"");
}

// An identifier that names no value gives the first one, never a value outside the enumeration.
template <class T>
T Valeur(const TNoeudXml& ANoeud, StringView ANom) {
  T valeur{};
  TryValeurDepuisIdentifiant(Texte(ANoeud, ANom), valeur);
  return valeur;
}

TypeVersion Version(const TNoeudXml& ANoeud) {
  TypeVersion version;
  version.DeserialiserDepuisXml(ANoeud);
  return version;
}

std::vector<TNoeudXml> Serveurs(IPersistanceParametresApplicatif& ADocument) {
  return SelectionnerNoeuds(ADocument.GetNodeRoot(), Format(u"%s/%s", {kServeurs, kServeur}));
}

// Creates the element under the root when it is missing, so that a new list can receive its first
// entry.
TNoeudXml SousNoeud(IPersistanceParametresApplicatif& ADocument, StringView ANom) {
  const TNoeudXml racine = ADocument.GetNodeRoot();
  if (const TNoeudXml noeud = SelectionnerNoeud(racine, ANom)) return noeud;
  return TXMLUtils::AjouterNoeudFils(racine, ANom);
}

// The identifier is compared here rather than put into an XPath, where a quote would change the
// query.
TNoeudXml TrouverServeur(IPersistanceParametresApplicatif& ADocument, StringView AIdentifiant) {
  for (const TNoeudXml& serveur : Serveurs(ADocument))
    if (Texte(serveur, kIdentifiant) == AIdentifiant) return serveur;
  return {};
}

// Sets the text of the element AElement under ANoeud where it already holds one.
void RemplacerTexteExistant(const TNoeudXml& ANoeud, StringView AElement, StringView ATexte) {
  // An element that is missing or empty is left so: only a text already present is replaced, and
  // entries written without this element do not gain one.
  const TNoeudXml element = SelectionnerNoeud(ANoeud, AElement);
  if (element && SelectionnerNoeud(element, u"text()")) TXMLUtils::AffecterTexte(element, ATexte);
}

}  // namespace

TPersistanceInfosServeursAdministres::TPersistanceInfosServeursAdministres(
    IPtr<IInformationApplication> AInformationApplication, IDossierSpecial& ADossierSpecial,
    StringView AIDComposant)
    : FInformationApplication(std::move(AInformationApplication)) {
  // The list's full path is fixed here; the lock file's path is later derived from it, so both sit
  // in the same folder.
  FNomFichier =
      CombinerChemin(ADossierSpecial.CheminDossierNomme(
                         AIDComposant, TypeBaseDossierSpecial::bdsDonneesCommunes,
                         TypeNiveauDossierSpecial::NDS_AppliVersionnee, odsCreer | odsPays, u""),
                     u"ListeServeursAdministrables.xml", true);
}

std::unique_ptr<TVerrouFichier> TPersistanceInfosServeursAdministres::Verrouiller() const {
  // Keeps everything up to and including the last slash: "/d/x.xml" gives "/d/", then the lock's
  // own name is added.
  const String chemin =
      FNomFichier.substr(0, FNomFichier.rfind(u'/') + 1) + u"ListeServeursAdministrables.lock";
  uint32_t erreur = 0;
  std::unique_ptr<TVerrouFichier> verrou =
      TVerrouFichier::Prendre(chemin, ModeNouveauFichier(chemin), erreur);
  // Failing to lock raises an error instead of returning null, so callers go on without testing
  // the result.
  if (!verrou) RaiserErreurOuverture(chemin, erreur, true);
  return verrou;
}

IPtr<IPersistanceParametresApplicatif> TPersistanceInfosServeursAdministres::Ouvrir() const {
  return IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateFichier(
      *FInformationApplication, FNomFichier, nullptr));
}

// The caller must already hold the lock, because this read can rewrite the file. The nodes passed
// over are removed from ADocument itself, which AjouterInfosServeur then goes on editing.
TypeInfosServeurs TPersistanceInfosServeursAdministres::LireInfos(
    IPersistanceParametresApplicatif& ADocument) const {
  TypeInfosServeurs infos;
  bool retires = false;
  for (const TNoeudXml& serveur : Serveurs(ADocument)) {
    const String chemin = Texte(serveur, kChemin);
    // An entry lives only as long as its executable exists; an empty path is tested in the same
    // way. The loop runs over a list of nodes collected beforehand, so a removal does not shift
    // it.
    if (!FichierExiste(chemin)) {
      TXMLUtils::SupprimerNoeud(serveur);
      retires = true;
      continue;
    }
    infos.InfosServeursSignales.push_back(
        {Texte(serveur, kNomTubeNomme), Texte(serveur, kNom), Texte(serveur, kDescriptif),
         Texte(serveur, kIdentifiant), chemin, Version(serveur),
         Valeur<TypePlateforme>(serveur, kPlateforme), Valeur<TypePaysDistribution>(serveur, kPays),
         Texte(serveur, kGuid)});
  }
  for (const TNoeudXml& executable :
       SelectionnerNoeuds(ADocument.GetNodeRoot(), Format(u"%s/%s", {kExecutables, kExecutable}))) {
    const String chemin = Texte(executable, kChemin);
    if (!FichierExiste(chemin)) {
      TXMLUtils::SupprimerNoeud(executable);
      retires = true;
      continue;
    }
    infos.InfosExecutables.push_back({chemin, Version(executable),
                                      Valeur<TypePlateforme>(executable, kPlateforme),
                                      Valeur<TypePaysDistribution>(executable, kPays)});
  }
  // One save covers the removals from both lists; when nothing was removed, a read leaves the file
  // alone.
  if (retires) ADocument.EcrireFichier();
  return infos;
}

TypeInfosServeurs TPersistanceInfosServeursAdministres::GetInfosServeursAdministres() {
  // Taken before Ouvrir and held to the end of the method, so that no other holder of the lock
  // changes the file between the read and a possible save.
  const std::unique_ptr<TVerrouFichier> verrou = Verrouiller();
  return LireInfos(*Ouvrir());
}

// Replaces the entry with the same service identifier, or adds one. Returns false when an
// identical entry is already there, otherwise what EcrireFichier returns.
bool TPersistanceInfosServeursAdministres::AjouterInfosServeur(
    const TypeInfosServeurAdministre& AInfos, TypeVersion& AAncienneVersion) {
  const std::unique_ptr<TVerrouFichier> verrou = Verrouiller();
  const IPtr<IPersistanceParametresApplicatif> document = Ouvrir();
  // LireInfos is called directly rather than GetInfosServeursAdministres: the lock is already
  // held, and the removals below must act on this same document.
  const TypeInfosServeurs infos = LireInfos(*document);
  // Reset first, so the caller gets an empty version for a new server and for one whose version
  // did not change.
  AAncienneVersion = {};
  for (const TypeInfosServeurAdministre& existant : infos.InfosServeursSignales) {
    if (!MemeTexteSansCasse(existant.IdentifiantServiceWindows, AInfos.IdentifiantServiceWindows))
      continue;
    if (existant.Nom == AInfos.Nom && existant.Descriptif == AInfos.Descriptif &&
        existant.NomTubeNomme == AInfos.NomTubeNomme &&
        MemeTexteSansCasse(existant.CheminCompletExe, AInfos.CheminCompletExe) &&
        existant.Version == AInfos.Version && existant.Plateforme == AInfos.Plateforme &&
        existant.PaysDistribution == AInfos.PaysDistribution)
      return false;
    // If 1.2 is listed and 1.3 is being added, the caller receives 1.2.
    if (existant.Version != AInfos.Version) AAncienneVersion = existant.Version;
    // TrouverServeur compares exactly, so it is given the spelling stored in the file. With
    // "Relais" stored and "RELAIS" given, the test above matches, but a search for "RELAIS" would
    // find nothing.
    if (const TNoeudXml ancien = TrouverServeur(*document, existant.IdentifiantServiceWindows))
      TXMLUtils::SupprimerNoeud(ancien);
  }
  // The new entry goes in after the old one is removed, so an updated server moves to the end of
  // the list.
  const TNoeudXml serveur = TXMLUtils::AjouterNoeudFils(SousNoeud(*document, kServeurs), kServeur);
  TXMLUtils::AjouterNoeudTexte(serveur, kNomTubeNomme, AInfos.NomTubeNomme);
  TXMLUtils::AjouterNoeudTexte(serveur, kNom, AInfos.Nom);
  TXMLUtils::AjouterNoeudTexte(serveur, kDescriptif, AInfos.Descriptif);
  TXMLUtils::AjouterNoeudTexte(serveur, kIdentifiant, AInfos.IdentifiantServiceWindows);
  TXMLUtils::AjouterNoeudTexte(serveur, kChemin, AInfos.CheminCompletExe);
  AInfos.Version.SerialiserDansXml(serveur);
  TXMLUtils::AjouterNoeudTexte(serveur, kPlateforme,
                               IdentifiantValeur(FInformationApplication->GetPlateforme()));
  TXMLUtils::AjouterNoeudTexte(serveur, kPays,
                               IdentifiantValeur(FInformationApplication->GetPaysDistribution()));
  TXMLUtils::AjouterNoeudTexte(serveur, kGuid, AInfos.GUID);
  return document->EcrireFichier();
}

// Records the version now installed at a path, in the executables' list and in each server entry
// that runs from that same path.
void TPersistanceInfosServeursAdministres::MettreAJourVersionInstallation(
    StringView ACheminCompletExe, const TypeVersion& ANouvelleVersion) {
  const std::unique_ptr<TVerrouFichier> verrou = Verrouiller();
  const IPtr<IPersistanceParametresApplicatif> document = Ouvrir();
  // Fetched, or created, before the search so that the new entry has a parent even in an empty
  // list.
  const TNoeudXml executables = SousNoeud(*document, kExecutables);
  // The search stops at the first match, ignoring letter case, so one earlier entry at most is
  // removed before the new one is added.
  for (const TNoeudXml& executable : ChercherNoeudsParValeur(
           document->GetNodeRoot(), kExecutables, kExecutable, kChemin, ACheminCompletExe, true))
    TXMLUtils::SupprimerNoeud(executable);
  const String plateforme = IdentifiantValeur(FInformationApplication->GetPlateforme());
  const String pays = IdentifiantValeur(FInformationApplication->GetPaysDistribution());
  const TNoeudXml executable = TXMLUtils::AjouterNoeudFils(executables, kExecutable);
  TXMLUtils::AjouterNoeudTexte(executable, kChemin, ACheminCompletExe);
  TXMLUtils::AjouterNoeudTexte(executable, kPlateforme, plateforme);
  TXMLUtils::AjouterNoeudTexte(executable, kPays, pays);
  ANouvelleVersion.SerialiserDansXml(executable);
  for (const TNoeudXml& serveur : Serveurs(*document)) {
    // Several services may share one executable; the loop has no early exit, so each of them gets
    // the new version.
    if (!MemeTexteSansCasse(Texte(serveur, kChemin), ACheminCompletExe)) continue;
    ANouvelleVersion.SerialiserDansXml(serveur);
    RemplacerTexteExistant(serveur, kPlateforme, plateforme);
    RemplacerTexteExistant(serveur, kPays, pays);
  }
  document->EcrireFichier();
}

bool TPersistanceInfosServeursAdministres::SupprimerServeur(StringView AIdentifiantServiceWindows) {
  const std::unique_ptr<TVerrouFichier> verrou = Verrouiller();
  const IPtr<IPersistanceParametresApplicatif> document = Ouvrir();
  // The identifier must be given in the stored letter case. When it is unknown, the method returns
  // false and the file is not rewritten.
  const TNoeudXml serveur = TrouverServeur(*document, AIdentifiantServiceWindows);
  if (!serveur) return false;
  TXMLUtils::SupprimerNoeud(serveur);
  return document->EcrireFichier();
}

// Returns the AFils elements under AParent whose ACheminRelatif text equals AValeur, ignoring
// case. The value is compared in code and never placed in the query, so quotes in a path do no
// harm; the result is empty when nothing matches.
std::vector<TNoeudXml> ChercherNoeudsParValeur(const TNoeudXml& ANoeud, StringView AParent,
                                               StringView AFils, StringView ACheminRelatif,
                                               StringView AValeur, bool APremierSeulement) {
  std::vector<TNoeudXml> trouves;
  for (const TNoeudXml& noeud : SelectionnerNoeuds(ANoeud, Format(u"%s/%s", {AParent, AFils}))) {
    if (!MemeTexteSansCasse(Texte(noeud, ACheminRelatif), AValeur)) continue;
    trouves.push_back(noeud);
    if (APremierSeulement) break;
  }
  return trouves;
}

// Builds an element name from the application kind's identifier and reads it from the settings
// file. Each missing link, be it the list, the file or the element, gives an empty text rather
// than an error.
String TPersistanceInfosServeurAnnexe::GetRepertoireData(TypeGenreApplicationVesk AApplication) {
  const String genre = IdentifiantValeur(AApplication);
  const size_t souligne = genre.find(u'_');
  // The suffix starts at the first underscore and keeps it: an identifier "XX_Abc" gives
  // "REPERTOIREDATA_ABC". Without an underscore the name is "REPERTOIREDATA" alone.
  const String element =
      u"REPERTOIREDATA" + MajusculesInvariantes(souligne == String::npos
                                                    ? StringView()
                                                    : StringView(genre).substr(souligne));
  const auto liste =
      TSingletonDictionnaireExtensions::Get<IListePersistanceParametresApplicatif>(true);
  if (!liste) return {};
  const IPtr<IPersistanceParametresApplicatif> fichier =
      liste->GetPersistance(TypeNiveauDossierSpecial::NDS_Application);
  if (!fichier) return {};
  return Texte(fichier->GetNodeRoot(), u"INFOSSERVEURANNEXE/" + element);
}
