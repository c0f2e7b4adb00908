/*
 * Keeps an event journal as an XML document in memory and on disk, and rolls its oldest events
 * into numbered archive files. Construction loads the file or creates one, then purges old
 * archives. Adding an event appends an entry to FNoeudEvenements, may roll over, then saves the
 * whole document. JOURNAUXPRECEDENTS lists the archives from newest to oldest, so journal index 0
 * is the current one and index n the n-th entry of that list. Reading builds a new document with
 * the events selected by category. Failures while adding or reading an event are mostly absorbed,
 * so that logging does not stop the caller.
 */
#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"

#include <sys/stat.h>

#include <limits>
#include <span>
#include <string>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Plateforme/SignalementEcritures.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

// These names are the format of the files on disk. A journal whose root or EVENTS element has
// another name is not recognised at loading and gives way to a new one.
constexpr char16_t kRacine[] = u"ROOT";
constexpr char16_t kJournauxPrecedents[] = u"JOURNAUXPRECEDENTS";
constexpr char16_t kIndiceMax[] = u"INDICEMAX";
constexpr char16_t kJournal[] = u"JOURNAL";
constexpr char16_t kEvenements[] = u"EVENTS";
constexpr char16_t kEvenement[] = u"EVENT";
constexpr char16_t kCategorie[] = u"CATEGORIE";
constexpr char16_t kStatut[] = u"STATUT";
constexpr char16_t kMessage[] = u"MESSAGE";
constexpr char16_t kDate[] = u"DATE";
constexpr char16_t kJournalPrecedent[] = u"JOURNALPRECEDENT";
constexpr char16_t kJournalSuivant[] = u"JOURNALSUIVANT";
constexpr char16_t kCategorieHistorique[] = u"HIST";

// Looks at direct children only and returns the first match. A null parent gives a null node, so
// callers can pass the result of an earlier search untested.
TNoeudXml ElementFils(const TNoeudXml& AParent, StringView ANom) {
  if (!AParent) return {};
  for (const TNoeudXml& fils : AParent.Fils())
    if (fils.Type() == TypeNoeudXml::Element && fils.Nom() == ANom) return fils;
  return {};
}

// The empty XPath designates the element itself. An element without text gives an empty string,
// which NomFichierSimple then refuses as a file name.
String TexteElement(const TNoeudXml& AElement) {
  return TXMLUtils::ValeurTexte(AElement, u"", u"");
}

// Puts ANoeud, the last child of AParent, first.
void MettreEnPremier(TNoeudXml AParent, const TNoeudXml& ANoeud) {
  // Appending a child that is already there moves it to the end, so the others pass behind ANoeud
  // in their order: A, B, N becomes B, N, A, then N, A, B.
  for (const TNoeudXml& fils : AParent.Fils())
    if (fils != ANoeud) AParent.AjouterFils(fils);
}

// Entries name files of the journal folder: anything else is never opened nor deleted.
bool NomFichierSimple(StringView ANom) {
  // An empty name or "." would designate the folder itself, and a null character would end the
  // path early in C file calls.
  return !ANom.empty() && ANom != u"." && ANom != u".." && ANom.find(u'/') == StringView::npos &&
         ANom.find(u'\0') == StringView::npos;
}

// -1 when missing or not an integer.
int32_t IndiceMax(const TNoeudXml& AJournauxPrecedents) {
  // A negative number stored in the attribute is returned as it is; the loader treats any value
  // below 0 as missing.
  int32_t indice = -1;
  if (!AJournauxPrecedents || !AJournauxPrecedents.AAttribut(kIndiceMax) ||
      !TryTexteEnEntier32(AJournauxPrecedents.Attribut(kIndiceMax), indice))
    return -1;
  return indice;
}

// The largest number among the entries: the file name without its extension, after its first
// "_".
int32_t IndiceMaxDesEntrees(const TNoeudXml& AJournauxPrecedents) {
  // For "Journal_12.xml" the extension goes, "12" follows the first "_", and the next rollover
  // starts at 13. Names without a number are skipped, and with no usable entry the result is 0.
  int32_t maximum = 0;
  for (const TNoeudXml& entree : AJournauxPrecedents.Fils()) {
    String nom = TexteElement(entree);
    if (const size_t point = nom.rfind(u'.'); point != String::npos) nom.resize(point);
    const size_t souligne = nom.find(u'_');
    int32_t numero = 0;
    if (souligne != String::npos &&
        TryTexteEnEntier32(StringView(nom).substr(souligne + 1), numero))
      maximum = std::max(maximum, numero);
  }
  return maximum;
}

// A file that cannot be examined counts as 0 bytes, so a journal not yet on disk does not reach a
// positive size limit.
int64_t TailleSurDisque(StringView AChemin) {
  struct stat etat {};
  if (::stat(EnUtf8(AChemin).c_str(), &etat) != 0) return 0;
  return etat.st_size;
}

void EnregistrerDocument(const IDocumentXml& ADocument, StringView AChemin) {
  const std::string texte = ADocument->EnTexteUtf8();
  const uint32_t erreur = RemplacerFichier(
      AChemin, std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()),
      ModeNouveauFichier(AChemin));
  // The outcome is reported before the error is raised, so that failed writes are signalled as
  // well as successful ones.
  SignalerEcriture(AChemin, erreur);
  if (erreur) RaiserErreurOuverture(AChemin, erreur, true);
}

// Null when the file cannot be read within the size limit; callers must test the result before
// using it.
IDocumentXml ChargerDocument(StringView AChemin) {
  std::vector<uint8_t> octets;
  if (LireFichierEntier(AChemin, octets, kTailleDocumentXmlMax) != 0) return nullptr;
  return TDocumentXml::Charger(octets);
}

// "/CATEGORIE[.="A" or .="B"]/.." (the codes without "/", "." nor double quotes, so that none
// leaves its literal), or nothing for all events.
String FiltreCategories(const std::vector<String>& ACategories) {
  // The path goes down to the matching CATEGORIE elements and "/.." climbs back to their event. An
  // XPath result is a set of nodes, so an event matching two codes is selected once.
  if (ACategories.empty()) return String();
  String termes;
  for (const String& categorie : ACategories) {
    String code;
    for (char16_t c : categorie)
      if (c != u'/' && c != u'.' && c != u'"') code += c;
    if (!termes.empty()) termes += u" or ";
    termes += Format(u".=\"%s\"", {code});
  }
  return Format(u"/%s[%s]/..", {kCategorie, termes});
}

TAdminServeurJournalEvenement::TypeParametres ParametresDansDossier(StringView ADossier) {
  TAdminServeurJournalEvenement::TypeParametres parametres;
  parametres.Dossier = String(ADossier);
  return parametres;
}

// The text is one category code and is not split: "A,B" looks for the code "A,B". An empty text
// gives an empty list, which means no filter.
std::vector<String> CategoriesDuTexte(const String& ACategories) {
  if (ACategories.empty()) return {};
  return {ACategories};
}

}  // namespace

// The limits and the folder must be set before the body runs, since loading, purging and the
// history event all use them. A journal that cannot be created makes the construction fail,
// whereas a failed purge does not.
TAdminServeurJournalEvenement::TAdminServeurJournalEvenement(const TypeParametres& AParametres)
    : TImplemente(true),
      FFormatNomPrecedent(AParametres.FormatNomPrecedent),
      FNbMaxEvenements(AParametres.NbMaxEvenements),
      FNbMaxJournaux(AParametres.NbMaxJournaux),
      FTailleMax(AParametres.TailleMax),
      FDossier(CombinerChemin(AParametres.Dossier, AParametres.SousDossier, false)) {
  FCheminFichier = CombinerChemin(FDossier, AParametres.NomFichier, false);
  // The program owns its journal: what a killed save left beside it goes.
  SupprimerTemporairesRemplacement(FCheminFichier);
  ChargerOuCreerDocument();
  try {
    // The list is saved only if the purge removed an entry. If that save fails, the file may still
    // name deleted archives, which JournalDisponible detects by checking that the file exists.
    if (FNbMaxJournaux > 0 && PurgerJournauxPrecedents(static_cast<size_t>(FNbMaxJournaux)))
      Enregistrer();
  } catch (const std::exception&) {
  }
  if (!AParametres.MessageHistorique.empty())
    AjouterEvenement({kCategorieHistorique}, 0, AParametres.MessageHistorique);
}

TAdminServeurJournalEvenement::TAdminServeurJournalEvenement(StringView ADossier)
    : TAdminServeurJournalEvenement(ParametresDansDossier(ADossier)) {}

TAdminServeurJournalEvenement::TAdminServeurJournalEvenement(IDossierSpecial& ADossierSpecial)
    : TAdminServeurJournalEvenement(
          CombinerChemin(ADossierSpecial.GetDossierApplication(), u"Journaux", false)) {}

// Accepts the existing file only with a ROOT root and an EVENTS child. In other cases a new, empty
// journal is built and saved at once under the same path, and an error of that save reaches the
// caller.
void TAdminServeurJournalEvenement::ChargerOuCreerDocument() {
  if (FichierExiste(FCheminFichier)) {
    if (const IDocumentXml document = ChargerDocument(FCheminFichier)) {
      TNoeudXml racine = document->Racine();
      const TNoeudXml evenements = ElementFils(racine, kEvenements);
      if (racine.Nom() == kRacine && evenements) {
        FDocument = document;
        FNoeudEvenements = evenements;
        TNoeudXml precedents = ElementFils(racine, kJournauxPrecedents);
        if (!precedents) {
          // So that the journal can be queried and roll over; saved with the next event.
          precedents = racine.AjouterElement(kJournauxPrecedents);
          precedents.SetAttribut(kIndiceMax, u"0");
          // AjouterElement has just put the list last, as MettreEnPremier requires. The list then
          // precedes EVENTS, as in a newly created journal.
          MettreEnPremier(racine, precedents);
        } else if (IndiceMax(precedents) < 0) {
          // Recomputing the number from the listed archives lets numbering continue above them
          // instead of starting again at 0.
          precedents.SetAttribut(kIndiceMax, Format(u"%d", {IndiceMaxDesEntrees(precedents)}));
        }
        return;
      }
    }
  }
  FDocument = TXMLUtils::NouveauDocumentAvecRacine(kRacine);
  TNoeudXml precedents = FDocument->Racine().AjouterElement(kJournauxPrecedents);
  precedents.SetAttribut(kIndiceMax, u"0");
  FNoeudEvenements = FDocument->Racine().AjouterElement(kEvenements);
  Enregistrer();
}

void TAdminServeurJournalEvenement::Enregistrer() {
  if (!FDocument || FCheminFichier.empty()) return;
  // The folder has to exist before the file can be written in it, so it is ensured at each save.
  CreerDossiersPartages(FDossier);
  EnregistrerDocument(FDocument, FCheminFichier);
}

void TAdminServeurJournalEvenement::AjouterEvenement(const std::vector<String>& ACategories,
                                                     int32_t AStatut, const String& AMessage) {
  AjouterEvenementComplet(ACategories, AStatut, AMessage, nullptr);
}

void TAdminServeurJournalEvenement::AjouterEvenementObjet(
    const std::vector<String>& ACategories, int32_t AStatut,
    const IPtr<IEvenementJournal>& AEvenement) {
  // Raised before the journal is touched. Unlike errors met while the entry is built, this one
  // reaches the caller, as does an exception from GetMessage.
  if (!AEvenement) throw EArgumentException(u"Aucun évènement à ajouter au journal");
  AjouterEvenementComplet(ACategories, AStatut, AEvenement->GetMessage(), AEvenement);
}

void TAdminServeurJournalEvenement::AjouterEvenementComplet(
    const std::vector<String>& ACategories, int32_t AStatut, String AMessage,
    const IPtr<IEvenementJournal>& AEvenement) {
  // Declared outside the try block so that the handler can remove the partial entry. Building and
  // saving have separate handlers: a failed build discards the event, a failed save keeps it.
  TNoeudXml evenement;
  try {
    if (!FDocument) ChargerOuCreerDocument();
    evenement = FNoeudEvenements.AjouterElement(kEvenement);
    // The object's own data comes first, then the decorator, which therefore sees the entry before
    // its CATEGORIE, STATUT, MESSAGE and DATE elements exist. The message is written after the
    // decorator has received it.
    if (AEvenement) TFSSerialisationXml::SerialiserDansXml(evenement, AEvenement.get());
    if (FDecorateur) {
      FDecorateur->DecorerEvenement(evenement);
      FDecorateur->DecorerMessage(AMessage);
    }
    // One CATEGORIE element per code, so that a filter on any one of them finds the event.
    for (const String& categorie : ACategories)
      TXMLUtils::AjouterNoeudTexte(evenement, kCategorie, categorie);
    TXMLUtils::AjouterNoeudTexte(evenement, kStatut, Format(u"%d", {AStatut}));
    TXMLUtils::AjouterNoeudTexte(evenement, kMessage, AMessage);
    TXMLUtils::AjouterNoeudTexte(evenement, kDate,
                                 DateHeureEnTexte(UTCMsEnDateTime(Horloge().UTCMs(), false), true));
  } catch (const std::exception&) {
    // A half-built entry is not kept.
    if (evenement) FNoeudEvenements.SupprimerFils(evenement);
    return;
  }
  try {
    // Archiving comes first so that the save writes the shortened journal. The size it tests is
    // that of the previous save, without the event just added.
    ArchiverSiNecessaire();
    Enregistrer();
  } catch (const std::exception&) {
    // Kept in memory, saved with the next event that can be.
  }
}

// Moves the first events, which are the oldest since new ones are appended, into an archive. An
// error leaves the current journal in use, and the rollover is tried again with the next event.
void TAdminServeurJournalEvenement::ArchiverSiNecessaire() {
  if (!FDocument || !FNoeudEvenements) return;
  try {
    std::vector<TNoeudXml> evenements = FNoeudEvenements.Fils();
    const auto nombre = static_cast<int64_t>(evenements.size());
    int64_t limite = FNbMaxEvenements;
    // With a limit of 100 events, rollover waits for 200, then moves 100 and leaves 100. When the
    // file has reached FTailleMax, half go whatever the count: of 7 events, 3 move and 4 stay. A
    // limit of 0 or less leaves only the size criterion.
    if (TailleSurDisque(FCheminFichier) >= FTailleMax) limite = nombre / 2;
    // Without a single event to move, a rollover would only write an empty journal.
    if (limite < 1 || nombre < 2 * limite) return;
    try {
      // Makes room for the archive about to be added. With FNbMaxJournaux at 5, the purge receives
      // 4 and leaves at most 3 entries; the new one makes 4, or 5 journals with the current one.
      // Values of 0 and 1 both pass 0, which targets all entries.
      PurgerJournauxPrecedents(static_cast<size_t>(std::max(FNbMaxJournaux - 1, 0)));
    } catch (const std::exception&) {
    }
    TNoeudXml precedents = JournauxPrecedents();
    int32_t numero = IndiceMax(precedents);
    String chemin;
    // Takes the next number whose path is free or can be freed. After 12 it tries 13, and goes to
    // 14 only if a file 13 exists and cannot be deleted. At the largest 32-bit number it gives up,
    // as incrementing would overflow.
    do {
      if (numero == std::numeric_limits<int32_t>::max()) return;
      ++numero;
      chemin = CombinerChemin(FDossier, Format(FFormatNomPrecedent, {numero}), false);
    } while (FichierExiste(chemin) && DetruireFichier(chemin) != 0);

    const IDocumentXml archive = TXMLUtils::NouveauDocumentAvecRacine(kRacine);
    for (const TNoeudXml& fils : FDocument->Racine().Fils()) {
      // The list of archives belongs to the current journal alone. Other children of the root go
      // into the archive whole, except EVENTS, which is rebuilt with the moved events.
      if (fils == precedents) continue;
      if (fils != FNoeudEvenements) {
        archive->Racine().AjouterFils(fils);
        continue;
      }
      TNoeudXml copie = archive->Racine().AjouterElement(kEvenements);
      for (int64_t i = 0; i < limite; ++i) copie.AjouterFils(evenements[static_cast<size_t>(i)]);
    }
    // The archive is written before the current journal is changed: if this raises, the number,
    // the events' removal and the new entry are all skipped. A stop before the next save repeats
    // events in both files rather than losing them.
    EnregistrerDocument(archive, chemin);

    if (precedents) precedents.SetAttribut(kIndiceMax, Format(u"%d", {numero}));
    for (int64_t i = 0; i < limite; ++i)
      FNoeudEvenements.SupprimerFils(evenements[static_cast<size_t>(i)]);
    if (precedents) {
      // Only the file name is stored, because entries are resolved against FDossier and names with
      // "/" are refused. Placing it first keeps the newest archive at index 1 and lets the purge
      // remove the oldest from the end.
      const String nom = chemin.substr(chemin.rfind(u'/') + 1);
      MettreEnPremier(precedents, TXMLUtils::AjouterNoeudTexte(precedents, kJournal, nom));
    }
  } catch (const std::exception&) {
  }
}

// Returns true when at least one entry was removed from the document in memory; saving is left to
// the caller.
bool TAdminServeurJournalEvenement::PurgerJournauxPrecedents(size_t AGarder) {
  TNoeudXml precedents = JournauxPrecedents();
  if (!precedents) return false;
  const std::vector<TNoeudXml> entrees = precedents.Fils();
  if (entrees.size() < AGarder) return false;
  bool retire = false;
  // Goes from the oldest entry towards the newest and leaves AGarder - 1 of them: with AGarder 5
  // and 6 entries, indexes 5 and 4 go and 0 to 3 stay. With 0, all are removed.
  for (size_t i = entrees.size(); i-- > (AGarder > 0 ? AGarder - 1 : 0);) {
    const String nom = TexteElement(entrees[i]);
    if (NomFichierSimple(nom)) {
      const String chemin = CheminPrecedent(nom);
      // A file that cannot be deleted keeps its entry, and the purge stops there so that a later
      // one can retry. An entry whose file is already gone, or whose name is refused, is simply
      // dropped.
      if (FichierExiste(chemin) && DetruireFichier(chemin) != 0) break;
    }
    precedents.SupprimerFils(entrees[i]);
    retire = true;
  }
  return retire;
}

TNoeudXml TAdminServeurJournalEvenement::JournauxPrecedents() const {
  return FDocument ? ElementFils(FDocument->Racine(), kJournauxPrecedents) : TNoeudXml();
}

String TAdminServeurJournalEvenement::CheminPrecedent(StringView ANomFichier) const {
  return CombinerChemin(FDossier, ANomFichier, false);
}

// Index 0 is the current journal and always available. A higher index needs an entry in the list,
// an acceptable name and a file present on disk.
bool TAdminServeurJournalEvenement::JournalDisponible(int32_t AIndiceJournal) const {
  if (AIndiceJournal == 0) return true;
  if (AIndiceJournal < 0) return false;
  const TNoeudXml precedents = JournauxPrecedents();
  if (!precedents) return false;
  const std::vector<TNoeudXml> entrees = precedents.Fils();
  if (entrees.size() < static_cast<size_t>(AIndiceJournal)) return false;
  const String nom = TexteElement(entrees[static_cast<size_t>(AIndiceJournal) - 1]);
  return NomFichierSimple(nom) && FichierExiste(CheminPrecedent(nom));
}

// Returns the root of a newly built document, or a null node when the index is invalid, the
// journal is unavailable or an error occurs. A journal without matching events still gives a root,
// with an empty EVENTS.
TNoeudXml TAdminServeurJournalEvenement::GetNoeudJournal(const std::vector<String>& ACategories,
                                                         int32_t AIndiceJournal) {
  if (AIndiceJournal < 0) return {};
  try {
    if (!FDocument) ChargerOuCreerDocument();
    const TNoeudXml precedents = JournauxPrecedents();
    if (!precedents) return {};
    IDocumentXml lu = FDocument;
    bool precedent = false;
    // "Suivant" goes towards older journals and "precedent" towards newer ones. From index 1, the
    // preceding journal is therefore index 0, the current one.
    bool suivant = JournalDisponible(1);
    if (AIndiceJournal != 0) {
      precedent = JournalDisponible(AIndiceJournal - 1);
      // The comparison comes first because adding 1 to the largest index would overflow.
      suivant = AIndiceJournal < std::numeric_limits<int32_t>::max() &&
                JournalDisponible(AIndiceJournal + 1);
      // This check also guarantees that the entry read just below exists in the list.
      if (!JournalDisponible(AIndiceJournal)) return {};
      lu = ChargerDocument(CheminPrecedent(
          TexteElement(precedents.Fils()[static_cast<size_t>(AIndiceJournal) - 1])));
      if (!lu) return {};
      FDocumentLu = lu;
    } else {
      FDocumentLu = FDocument;
    }
    const IDocumentXml resultat = TXMLUtils::NouveauDocumentAvecRacine(kRacine);
    TNoeudXml racine = resultat->Racine();
    TXMLUtils::AjouterNoeudTexte(racine, kJournalPrecedent, precedent ? u"true" : u"false");
    TXMLUtils::AjouterNoeudTexte(racine, kJournalSuivant, suivant ? u"true" : u"false");
    TNoeudXml evenements = racine.AjouterElement(kEvenements);
    // For the category HIST this gives /ROOT/EVENTS/EVENT/CATEGORIE[.="HIST"]/.. and, without
    // categories, /ROOT/EVENTS/EVENT.
    const String chemin =
        Format(u"/%s/%s/%s%s", {kRacine, kEvenements, kEvenement, FiltreCategories(ACategories)});
    if (const TNoeudXml racineLue = lu->Racine())
      for (const TNoeudXml& evenement : racineLue.Selectionner(chemin))
        evenements.AjouterFils(evenement);
    return racine;
  } catch (const std::exception&) {
    return {};
  }
}

String TAdminServeurJournalEvenement::GetJournalTexte(const std::vector<String>& ACategories,
                                                      int32_t AIndiceJournal) {
  const TNoeudXml racine = GetNoeudJournal(ACategories, AIndiceJournal);
  if (!racine) return String();
  // The document holds the element alone: its text without the declaration.
  const std::string texte = racine.Document()->EnTexteUtf8();
  // The first "?>" ends the XML declaration, and the next "<" opens the root element. Line ends
  // after the closing tag are then dropped.
  const size_t debut = texte.find('<', texte.find("?>"));
  size_t fin = texte.size();
  while (fin > debut && (texte[fin - 1] == '\n' || texte[fin - 1] == '\r')) --fin;
  return DepuisUtf8(std::string_view(texte).substr(debut, fin - debut));
}

String TAdminServeurJournalEvenement::GetExtractionTexte(const std::vector<String>& ACategories) {
  // The extractor receives the path of the file, so it works from what was saved, not from the
  // document in memory. Without an extractor the result is empty.
  return FExtracteur ? FExtracteur->ExtraireJournal(FCheminFichier, ACategories) : String();
}

IDocumentXml TAdminServeurJournalEvenement::GetJournal(const String& ACategories,
                                                       int32_t AIndiceJournal) {
  if (const TNoeudXml racine = GetNoeudJournal(CategoriesDuTexte(ACategories), AIndiceJournal))
    return racine.Document();
  // An unavailable journal gives a new document instead of null, so callers need not test for it.
  return TXMLUtils::NouveauDocument();
}

IDocumentXml TAdminServeurJournalEvenement::ExtraireJournal(const String& ACategories) {
  // The extracted text is parsed as UTF-8 bytes; when it is empty or yields no document, a new one
  // is returned instead.
  const std::string texte = EnUtf8(GetExtractionTexte(CategoriesDuTexte(ACategories)));
  if (!texte.empty())
    if (IDocumentXml document = TDocumentXml::Charger(
            std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size())))
      return document;
  return TXMLUtils::NouveauDocument();
}

TypeFabriqueAdminJournalEvenement FabriqueAdminServeurJournalEvenement() {
  // The folder object must not be null, as it is dereferenced here. The constructor only asks it
  // for the application folder and keeps no reference to it.
  return [](const IPtr<IDossierSpecial>& ADossierSpecial) {
    return CreerReference<IAdminJournalEvenement, TAdminServeurJournalEvenement>(*ADossierSpecial);
  };
}
