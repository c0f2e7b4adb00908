/*
 * Loads a shared XML settings file into memory, serves its nodes and writes it back under a lock
 * file. The constructor reads at once; from then on callers work on the document in memory, and
 * their changes reach the disk through EcrireFichier. FDateConnue, the stamp of the file as last
 * seen, links the parts: loading, writing and the external check each refresh it, and a stamp on
 * disk that differs from it means another program wrote. With a handler set, such a difference
 * refuses a write or triggers a notification. A file that cannot be parsed is either moved aside
 * or, if another program seems to be writing it, left until its next change.
 */
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Objets/Temps/DateSysteme.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Plateforme/SignalementEcritures.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kRacine[] = u"ROOT";
constexpr char16_t kAttributVersion[] = u"VERSION";
constexpr char kMarqueOrdreOctets[] = "\xEF\xBB\xBF";
constexpr StringView kErreurLecture = u"Erreur lecture fichier XML";
constexpr StringView kRacineInvalide = u"root invalide";

// Reads the file whole: the XML layer refuses more anyway.
constexpr uint64_t kTailleLueMax = kTailleDocumentXmlMax + 1;

// std::filesystem gets the path as UTF-8 bytes, the same encoding the stat calls here use, so both
// name the same file.
fs::path CheminFs(StringView AChemin) { return fs::path(EnUtf8(AChemin)); }

// Folder (with its "/"), base name and extension (with its ".") of a path.
struct TPartiesChemin {
  String Dossier;
  String Base;
  String Extension;
};

// Cuts at the last "/" and then at the last "." of the name, so dots in folder names do not count:
// "/v1.2/app.old.xcfg" gives "/v1.2/", "app.old" and ".xcfg". The three parts joined give the path
// back.
TPartiesChemin Decouper(StringView AChemin) {
  const size_t barre = AChemin.rfind(u'/');
  const size_t debutNom = barre == StringView::npos ? 0 : barre + 1;
  const StringView nom = AChemin.substr(debutNom);
  const size_t point = nom.rfind(u'.');
  // A name whose only dot comes first, such as ".profil", is all base name with no extension.
  if (point == StringView::npos || point == 0)
    return {String(AChemin.substr(0, debutNom)), String(nom), {}};
  return {String(AChemin.substr(0, debutNom)), String(nom.substr(0, point)),
          String(nom.substr(point))};
}

IDocumentXml DocumentVide() { return TXMLUtils::NouveauDocumentAvecRacine(kRacine); }

// The outcomes are kept apart because they are handled differently: Illisible and Incomplet may be
// a write in progress, while RacineInvalide parsed whole and is thus a finished file of the wrong
// kind.
enum class TypeLecture : uint8_t { Lu, Illisible, Incomplet, RacineInvalide };

// Reads and parses an open file. AEmpreinte is taken before the read: a change made during it
// still differs from it afterwards.
TypeLecture LireOuvert(TFichier& AFichier, IDocumentXml& ADocument, TEmpreinteFichier& AEmpreinte) {
  // A stamp that cannot be taken becomes the empty one; the read itself goes on.
  if (LireEmpreinteDescripteur(AFichier.Descripteur(), AEmpreinte) != 0) AEmpreinte = {};
  // A file over the limit is read to one byte past it, so the parser sees an oversized document
  // and refuses it rather than judging a cut one.
  std::vector<uint8_t> octets(static_cast<size_t>(std::min(AFichier.Taille(), kTailleLueMax)));
  // Fewer bytes than the announced size says nothing about the content, so nothing is parsed. An
  // emptied file passes this test, 0 bytes for 0, and is left to the parser.
  if (AFichier.Lire(octets.data(), octets.size()) != octets.size()) return TypeLecture::Incomplet;
  ADocument = TDocumentXml::Charger(octets);
  if (!ADocument) return TypeLecture::Illisible;
  const TNoeudXml racine = ADocument->Racine();
  if (!racine || MajusculesInvariantes(racine.Nom()) != kRacine) return TypeLecture::RacineInvalide;
  return TypeLecture::Lu;
}

// Opens the file, five attempts at most, and reads it.
TypeLecture Charger(StringView AChemin, IDocumentXml& ADocument, TEmpreinteFichier& AEmpreinte) {
  // Other processes may replace the file at any time; the one opened is the one read.
  uint32_t erreur = 0;
  std::unique_ptr<TFichier> fichier;
  // The first success ends the loop. Each failure is followed by a wait on an event that nobody
  // signals, so the wait simply runs out; the fifth failure waits too before the error is raised.
  for (int essai = 0; essai < 5 && !fichier; ++essai) {
    fichier =
        TFichier::Ouvrir(AChemin, TypeOuvertureFichier::Lecture, TypePartageFichier::Tout, erreur);
    if (!fichier) {
      TEvenement pause;
      Horloge().AttendreEvenement(pause, 100);
    }
  }
  if (!fichier) RaiserErreurOuverture(AChemin, erreur, false);
  return LireOuvert(*fichier, ADocument, AEmpreinte);
}

// What a program writing the file in place leaves between emptying it and writing it.
bool EnCoursDEcriture(TypeLecture ALecture) {
  return ALecture == TypeLecture::Illisible || ALecture == TypeLecture::Incomplet;
}

// The folder of a file and its parents, as the folder that holds them shares: with the
// administrators' group under their folders, else private.
void CreerDossierDe(StringView AChemin) {
  const String dossier = Decouper(AChemin).Dossier;
  if (dossier.empty() || DossierExiste(dossier)) return;
  // Climbs to the nearest existing ancestor, whose mode decides how the new folders are made. With
  // only "/a" present, "/a/b/c/" becomes "/a/b/" and then "/a/". A relative "x/" has no "/" left
  // once trimmed and becomes ".", whose single character ends the loop.
  String existant = dossier;
  while (existant.size() > 1 && !DossierExiste(existant)) {
    while (existant.size() > 1 && existant.back() == u'/') existant.pop_back();
    const size_t barre = existant.rfind(u'/');
    existant = barre == String::npos ? String(u".") : existant.substr(0, barre + 1);
  }
  struct stat etat;
  // Group write permission on that ancestor is what counts as shared; if stat fails, the folders
  // are created private, with mode 0700.
  const bool partage = stat(EnUtf8(existant).c_str(), &etat) == 0 && (etat.st_mode & S_IWGRP) != 0;
  if (const uint32_t erreur =
          partage ? CreerDossiersPartages(dossier) : CreerDossiers(dossier, 0700))
    RaiserErreurOuverture(AChemin, erreur, true);
}

// The running program's name: from the command line's first position, which is its full path.
String CheminProgramme() { return TLigneDeCommande::ParamStr(0); }

// Replaces the last extension or adds one when there is none: "/opt/serveur.bin" and
// "/opt/serveur" both give "/opt/serveur.xcfg" for ".xcfg".
String ChangerExtension(StringView AChemin, StringView AExtension) {
  const TPartiesChemin parties = Decouper(AChemin);
  return parties.Dossier + parties.Base + String(AExtension);
}

// The final "/" alone tells a folder from a file; the disk is not consulted, so a folder given
// without it is taken as the file's own path.
String CheminParDefaut(StringView AChemin) {
  if (AChemin.empty()) return ChangerExtension(CheminProgramme(), u".xcfg");
  if (AChemin.back() != u'/') return String(AChemin);
  const TPartiesChemin programme = Decouper(CheminProgramme());
  return String(AChemin) + programme.Base + u".xcfg";
}

int32_t VersionNoeud(const TNoeudXml& ANoeud) {
  return TXMLUtils::ValeurAttributInt(ANoeud, kAttributVersion, 1);
}

// The watcher's handler: a change it reports is checked against the file's known stamp. It points
// back to its settings file without a reference; the file makes the watcher forget it before it
// goes.
class TTraitementModifExternePersistanceApplicatif
    : public TImplemente<TObjetInterfacable, ITraitementSurModificationFichier> {
 public:
  KZ_CLASSE(TTraitementModifExternePersistanceApplicatif, TObjetInterfacable)
  explicit TTraitementModifExternePersistanceApplicatif(
      IPersistanceParametresApplicatifPartages& APersistance)
      : TImplemente(true), FPersistance(APersistance) {}

  // Runs through the same check as a direct call, so a notification caused by this object's own
  // write finds the known stamp and goes no further.
  void SurModificationFichier(StringView) override { FPersistance.VerifierModifExterne(); }
  void SurEchecSurveillance(StringView, const Exception&) override {}

 private:
  IPersistanceParametresApplicatifPartages& FPersistance;
};

}  // namespace

// The file is loaded during construction, so a file that cannot be opened or read makes the
// construction raise and no object results.
TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(
    TypeNiveauDossierSpecial ANiveau, StringView AChemin,
    IPtr<IRecuperateurConfiguration> ARecuperateur, StringView AVersion)
    : TImplemente(true),
      FNiveau(ANiveau),
      FChemin(AChemin),
      FVersion(AVersion),
      FRecuperateur(std::move(ARecuperateur)) {
  LireFichier();
}

TPersistanceParametresApplicatif::~TPersistanceParametresApplicatif() {
  // The registered watcher holds a handler with a plain reference to this object; it must be
  // detached before the members go, or a later change would call into a destroyed object.
  SetAvecServiceVeskSurveillance(false);
}

IPtr<TPersistanceParametresApplicatif> TPersistanceParametresApplicatif::CreateAvecVersion(
    StringView AChemin, IPtr<IRecuperateurConfiguration> ARecuperateur, StringView AVersion) {
  return CreerReference<TPersistanceParametresApplicatif>(TypeNiveauDossierSpecial::NDS_Societe,
                                                          CheminParDefaut(AChemin),
                                                          std::move(ARecuperateur), AVersion);
}

IPtr<TPersistanceParametresApplicatif> TPersistanceParametresApplicatif::CreateFichier(
    IInformationApplication& AInformation, StringView AChemin,
    IPtr<IRecuperateurConfiguration> ARecuperateur) {
  return CreateAvecVersion(AChemin, std::move(ARecuperateur),
                           AInformation.GetVersionApplication().EnChaine(u"."));
}

IPtr<TPersistanceParametresApplicatif> TPersistanceParametresApplicatif::Create(
    IInformationApplication& AInformation, IDossierSpecial& ADossierSpecial,
    TypeNiveauDossierSpecial ANiveau, StringView ASousDossier,
    IPtr<IRecuperateurConfiguration> ARecuperateur) {
  // The file name is appended directly to this folder, so the returned path has to end with "/".
  const String dossier = ADossierSpecial.CheminDossier(TypeBaseDossierSpecial::bdsDonneesCommunes,
                                                       ANiveau, odsCreer | odsPays, ASousDossier);
  return CreerReference<TPersistanceParametresApplicatif>(
      ANiveau, dossier + u"config.xcfg", std::move(ARecuperateur),
      AInformation.GetVersionApplication().EnChaine(u"."));
}

IPtr<TPersistanceParametresApplicatif>
TPersistanceParametresApplicatif::CreateDansDossierApplication(
    IInformationApplication& AInformation, IDossierSpecial& ADossierSpecial,
    IPtr<IRecuperateurConfiguration> ARecuperateur, std::optional<uint32_t> AModeForce) {
  String nom = Decouper(CheminProgramme()).Base;
  String suffixe;
  // The switch given with an empty value leaves the name alone instead of producing one that ends
  // in "_".
  if (TLigneDeCommande::ValeurParam(u"ForcerSuffixeXFCGApp", suffixe) && !suffixe.empty())
    nom = Format(u"%s_%s", {nom, suffixe});
  IPtr<TPersistanceParametresApplicatif> fichier = CreerReference<TPersistanceParametresApplicatif>(
      TypeNiveauDossierSpecial::NDS_Application,
      ADossierSpecial.GetDossierApplication() + nom + u".xcfg", std::move(ARecuperateur),
      AInformation.GetVersionApplication().EnChaine(u"."));
  // Set after the constructor has loaded the file, which is early enough: the mode is consulted
  // when writing, by EcrireFichier and Inchange, and not by the load.
  fichier->FModeForce = AModeForce;
  return fichier;
}

String TPersistanceParametresApplicatif::CheminCorrompu() const {
  const TPartiesChemin parties = Decouper(FChemin);
  return parties.Dossier + parties.Base + u".corrompu" + parties.Extension;
}

// AUTCMs is in UTC and converted here, so the name shows local time: "app.xcfg" on 6 February 2026
// at 09:05 gives "app_2026_02_06_09_05.xcfg". Two calls within the same minute give the same name.
String TPersistanceParametresApplicatif::CheminCopieDatee(int64_t AUTCMs) const {
  const TSystemTime t = UTCMsEnSystemTime(UTCMsEnHeureLocale(AUTCMs));
  const String horodatage =
      Format(u"%.4d_%.2d_%.2d_%.2d_%.2d", {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute});
  const TPartiesChemin parties = Decouper(FChemin);
  return Format(u"%s%s_%s%s", {parties.Dossier, parties.Base, horodatage, parties.Extension});
}

String TPersistanceParametresApplicatif::CheminVerrou() const { return FChemin + u".lock"; }

// Splits by hand so that each part gives one number: "2026.2.6" gives 2026, 2 and 6. A missing or
// empty attribute gives a version without numbers and no error.
TypeVersion TPersistanceParametresApplicatif::GetVersion() {
  TypeVersion version;
  const String texte = TXMLUtils::ValeurAttribut(GetNodeRoot(), kAttributVersion);
  if (texte.empty()) return version;
  size_t debut = 0;
  for (;;) {
    const size_t point = texte.find(u'.', debut);
    version.Numeros.push_back(static_cast<uint32_t>(TexteEnEntier32(
        StringView(texte).substr(debut, point == String::npos ? String::npos : point - debut))));
    if (point == String::npos) return version;
    debut = point + 1;
  }
}

TNoeudXml TPersistanceParametresApplicatif::GetNodeRoot() {
  return FDocument ? FDocument->Racine() : TNoeudXml();
}

// An earlier damaged copy is removed first, so just the latest one is kept. File system errors
// here are ignored and the program carries on. The caller decides what document follows:
// LireFichier starts an empty one, EcrireFichier goes on to write the one in memory.
void TPersistanceParametresApplicatif::MettreDeCote(StringView AErreur) {
  const fs::path corrompu = CheminFs(CheminCorrompu());
  std::error_code ignoree;
  fs::remove(corrompu, ignoree);
  fs::rename(CheminFs(FChemin), corrompu, ignoree);
  const std::string contenu = kMarqueOrdreOctets + EnUtf8(AErreur);
  const String cheminTexte = CheminCorrompu() + u".txt";
  RemplacerFichier(cheminTexte,
                   std::span(reinterpret_cast<const uint8_t*>(contenu.data()), contenu.size()),
                   ModeNouveauFichier(cheminTexte));
  // The file moved aside is no change of another program's: the next write makes a fresh one.
  if (LireEmpreinteFichier(FChemin, FDateConnue) != 0) FDateConnue = {};
  FEmpreinteIllisible.reset();
  FCorrompu = true;
}

void TPersistanceParametresApplicatif::LireFichier() {
  // The previous document is held back for the case of a write in progress below. If anything
  // raises after this point, FDocument is the new document created next, not the previous one and
  // not null.
  const IDocumentXml precedent = std::move(FDocument);
  FDocument = TXMLUtils::NouveauDocument();
  FEmpreinteIllisible.reset();
  uint32_t erreur = 0;
  // Without write access to the folder and without a lock file, the file is read unlocked: each
  // write replaces it whole, so the read still sees one version of it.
  const std::unique_ptr<TVerrouFichier> verrou =
      TVerrouFichier::Prendre(CheminVerrou(), ModeNouveauFichier(FChemin), erreur);
  // Under the lock every writer takes: what a killed write left beside the file goes.
  if (verrou) SupprimerTemporairesRemplacement(FChemin);
  // The flag follows the copy on disk, so damage found in an earlier run is still reported until
  // EffacerCorruption removes that copy.
  FCorrompu = FichierExiste(CheminCorrompu());
  struct stat etat;
  // Just these two errors mean that there is no file, which is a normal first start. Any other
  // failure, such as denied access, goes on to Charger, which raises rather than pass the settings
  // off as empty.
  if (stat(EnUtf8(FChemin).c_str(), &etat) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    FDocument = DocumentVide();
    FDateConnue = {};
    return;
  }
  IDocumentXml document;
  // The stamp goes straight into FDateConnue, so it is the known one even when the content turns
  // out unreadable.
  const TypeLecture lecture = Charger(FChemin, document, FDateConnue);
  if (lecture == TypeLecture::Lu) {
    FDocument = std::move(document);
    return;
  }
  // The previous document is kept on three conditions: the reload comes from within a change
  // notification, there is a document to fall back on, and the content looks half written. On a
  // first load there is none, so an unreadable file is moved aside.
  if (FModifExterneSignalee && precedent && EnCoursDEcriture(lecture)) {
    // Caught between the emptying and the writing of a program that writes the file in place:
    // its next change is reported again.
    FDocument = precedent;
    // Remembers which state of the file was unreadable. If EcrireFichier finds this same stamp,
    // nobody finished the write and the file is set aside then.
    FEmpreinteIllisible = FDateConnue;
    return;
  }
  // A short read is no proof of damage, so the file stays in place and the caller gets the error.
  if (lecture == TypeLecture::Incomplet) RaiserErreurLecture();
  MettreDeCote(lecture == TypeLecture::Illisible ? kErreurLecture : kRacineInvalide);
  FDocument = DocumentVide();
}

// Compares content, and permissions too when a mode is forced: with 0600 forced, a file at 0644
// counts as changed even if its bytes match, so that the write corrects its mode. The mask 07777
// drops the file type bits from st_mode. A failed stat or read counts as changed.
bool TPersistanceParametresApplicatif::Inchange(std::span<const uint8_t> AOctets) const {
  struct stat etat;
  if (stat(EnUtf8(FChemin).c_str(), &etat) != 0 ||
      (FModeForce && (etat.st_mode & 07777) != *FModeForce))
    return false;
  std::vector<uint8_t> actuel;
  return LireFichierEntier(FChemin, actuel, AOctets.size()) == 0 &&
         std::ranges::equal(actuel, AOctets);
}

// The order matters: version attribute, folder, lock, stamp check, comparison, replacement. The
// lock covers everything from the stamp check to the new stamp, so no program that honours it can
// write in between.
bool TPersistanceParametresApplicatif::EcrireFichier() {
  if (const TNoeudXml racine = GetNodeRoot())
    TXMLUtils::AffecterAttribut(racine, kAttributVersion, FVersion);
  // Must come before the lock, whose file lies in this same folder.
  CreerDossierDe(FChemin);
  uint32_t erreur = 0;
  std::unique_ptr<TVerrouFichier> verrou =
      TVerrouFichier::Prendre(CheminVerrou(), ModeNouveauFichier(FChemin), erreur);
  // Unlike a read, a write does not go ahead without the lock.
  if (!verrou) RaiserErreurOuverture(CheminVerrou(), erreur, true);
  TEmpreinteFichier empreinte;
  if ((erreur = LireEmpreinteFichier(FChemin, empreinte)) != 0)
    RaiserErreurOuverture(FChemin, erreur, false);
  // The comparison needs a handler; without one, another program's changes are overwritten by this
  // document.
  if (FTraitement && empreinte != FDateConnue) {
    // Taken as known before the handler is told, so a repeated call gets past this test and
    // writes, unless the file has changed again.
    FDateConnue = empreinte;
    // The handler may read the file again: the lock must be free by then.
    verrou.reset();
    SignalerModifExterne(true);
    return false;
  }
  // Left unreadable since another program changed it: damaged after all, and kept aside.
  if (FEmpreinteIllisible == empreinte) MettreDeCote(kErreurLecture);
  const std::string texte =
      kMarqueOrdreOctets + EnUtf8(TXMLUtils::DocumentEnChaine(FDocument, true));
  const std::span octets(reinterpret_cast<const uint8_t*>(texte.data()), texte.size());
  // An unchanged file is left as it is, and its model with it: a start on a full disk needs no
  // write.
  if (Inchange(octets)) {
    // The stamp is refreshed here as well, and the outcome is signalled as a success, since the
    // file holds what was asked.
    FDateConnue = empreinte;
    SignalerEcriture(FChemin, 0);
    return true;
  }
  erreur = FModeForce ? EcrireFichierAtomique(FChemin, octets, *FModeForce)
                      : RemplacerFichier(FChemin, octets, ModeNouveauFichier(FChemin));
  SignalerEcriture(FChemin, erreur);
  if (erreur != 0) RaiserErreurOuverture(FChemin, erreur, true);
  // Takes the stamp of the file just written; otherwise this object's own write would look like
  // another program's at the next check.
  LireEmpreinteFichier(FChemin, FDateConnue);
  if (FRecuperateur) FRecuperateur->EnregistrerModele(FDocument);
  return true;
}

// The document comes before the model. aVersion is filled from a node of the document and stays 0
// for a node of the model, which is how the outputs also stand when nothing is found. A model node
// belongs to FModele, so changing it does not alter what EcrireFichier writes.
bool TPersistanceParametresApplicatif::AtteindreNoeud(StringView aNom, TNoeudXml& aNoeud,
                                                      bool& aModele, int32_t& aVersion) {
  aNoeud = {};
  aModele = false;
  aVersion = 0;
  if (const TNoeudXml racine = GetNodeRoot())
    if (const TNoeudXml noeud = SelectionnerNoeud(racine, aNom)) {
      aNoeud = noeud;
      aVersion = VersionNoeud(noeud);
      return true;
    }
  if (!FRecuperateur) return false;
  // The model is requested at the first miss and kept, a null answer included, so later misses do
  // not ask again.
  if (!FModeleLu) {
    FModele = FRecuperateur->GetModele();
    FModeleLu = true;
  }
  if (!FModele) return false;
  if (const TNoeudXml racine = FModele->Racine())
    if (const TNoeudXml noeud = SelectionnerNoeud(racine, aNom)) {
      aNoeud = noeud;
      aModele = true;
      return true;
    }
  return false;
}

// aNom serves both as the XPath searched and as the name of the element created, so it has to be a
// plain element name.
TNoeudXml TPersistanceParametresApplicatif::AjouterNoeud(StringView aNom, int32_t aVersion,
                                                         bool aRecreer) {
  const TNoeudXml racine = GetNodeRoot();
  TNoeudXml noeud = SelectionnerNoeud(racine, aNom);
  // Removing the node drops its children and attributes with it, its old version included.
  if (noeud && aRecreer) {
    TXMLUtils::SupprimerNoeud(noeud);
    noeud = {};
  }
  if (!noeud) noeud = TXMLUtils::AjouterNoeudFils(racine, aNom);
  // With 0, an existing node keeps the version it has.
  if (aVersion != 0)
    TXMLUtils::AffecterAttribut(noeud, kAttributVersion, DepuisUtf8(std::to_string(aVersion)));
  return noeud;
}

void TPersistanceParametresApplicatif::ReInitialiserDocument(bool AConserverAncienFichier) {
  if (AConserverAncienFichier) {
    // Never over an earlier copy; a failed copy is no reason to keep the settings.
    std::error_code ignoree;
    // Copied before the write below replaces the file. With copy_options::none an existing target
    // makes the copy fail, which is what protects a copy made in the same minute.
    fs::copy_file(CheminFs(FChemin), CheminFs(CheminCopieDatee(Horloge().UTCMs())),
                  fs::copy_options::none, ignoree);
  }
  FDocument = DocumentVide();
  EcrireFichier();
}

void TPersistanceParametresApplicatif::EffacerCorruption() {
  std::error_code ignoree;
  fs::remove(CheminFs(CheminCorrompu()), ignoree);
  FCorrompu = false;
}

void TPersistanceParametresApplicatif::VerifierModifExterne() {
  // Without a handler the stamp is not refreshed either, so a change made meanwhile is still
  // noticed once one is set.
  if (!FTraitement) return;
  TEmpreinteFichier empreinte;
  if (LireEmpreinteFichier(FChemin, empreinte) != 0 || empreinte == FDateConnue) return;
  // Recorded before anyone is told, so one change is reported once however often the check runs.
  FDateConnue = empreinte;
  if (!EnCoursDEcritureExterne()) SignalerModifExterne(false);
}

bool TPersistanceParametresApplicatif::EnCoursDEcritureExterne() {
  uint32_t erreur = 0;
  const std::unique_ptr<TFichier> fichier =
      TFichier::Ouvrir(FChemin, TypeOuvertureFichier::Lecture, TypePartageFichier::Tout, erreur);
  // A file that cannot be opened is the reload's to report.
  if (!fichier) return false;
  // Parsed just for the verdict and then dropped; FDocument does not change until the handler
  // chooses to reload.
  IDocumentXml document;
  TEmpreinteFichier empreinte;
  if (!EnCoursDEcriture(LireOuvert(*fichier, document, empreinte))) return false;
  // The file may have changed again since the caller took its stamp; this one belongs to the
  // content actually judged.
  FDateConnue = empreinte;
  FEmpreinteIllisible = empreinte;
  return true;
}

void TPersistanceParametresApplicatif::SignalerModifExterne(bool AEcritureEnCours) {
  // A local reference keeps the handler alive for the whole call, even if it replaces or clears
  // itself through SetTraitementModifExterne. Both callers have checked that one is set.
  const IPtr<ITraitementModifExternePersistanceApplicatif> traitement = FTraitement;
  FModifExterneSignalee = true;
  // Clears the flag on every way out, an exception from the handler included; left set, it would
  // make a later ordinary reload tolerate a damaged file.
  struct TFinSignalement {
    bool& Signalee;
    ~TFinSignalement() { Signalee = false; }
  } fin{FModifExterneSignalee};
  traitement->SurModificationExterne(*this, AEcritureEnCours);
}

void TPersistanceParametresApplicatif::SetAvecServiceVeskSurveillance(bool AAvecServiceVesk) {
  // Asking for the current state does nothing, so there is at most one watcher, and the part that
  // detaches it can count on FSurveillant being set.
  if (AAvecServiceVesk == (FSurveillant != nullptr)) return;
  if (AAvecServiceVesk) {
    auto traitement = CreerReference<ITraitementSurModificationFichier,
                                     TTraitementModifExternePersistanceApplicatif>(*this);
    auto surveillant =
        CreerReference<IServiceVeskSurveillantModificationFichier, TSurveillantModificationFichier>(
            FChemin, traitement, FILE_NOTIFY_CHANGE_LAST_WRITE);
    TServicesApplication::Ajouter(surveillant, dsiIdle, psiIndifferent, true);
    FSurveillant = std::move(surveillant);
    return;
  }
  // Moved out first: the object already reports surveillance as off while the watcher is being
  // taken down, and the local reference keeps it alive until it is removed from the services.
  const IPtr<IServiceVeskSurveillantModificationFichier> surveillant = std::move(FSurveillant);
  // A pass under way may still hold the watcher: it must not call back into this file.
  surveillant->OublierGestionnaire();
  surveillant->SetActif(false);
  TServicesApplication::Enlever(surveillant.get());
}
