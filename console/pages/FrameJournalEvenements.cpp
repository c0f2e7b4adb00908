/*
 * Reads an event journal page by page from a source, as XML, and shows it in a list that can be
 * sorted, filtered by day and category, and grouped. Ouvrir creates the table, binds the list to
 * it and loads the first pages; ActualiserListeEvenements then copies the table's state to the
 * controls. Handlers that reorder or refilter save the selection as article numbers, change the
 * table, update the list and restore the selection. The table tracks a loaded period and a shown
 * one, and asks for older pages only when the shown one starts earlier. The list must let go of
 * the table before it is destroyed.
 */
#include "console/pages/FrameJournalEvenements.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Affichage/Dialogues/FichePatience.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/InfosLibelle.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Affichage/Selection/DialogueEnumeration.h"
#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "CommunProduits/Affichage/Widgets/EditionDate.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Application/Diagnostics/TraceSimple.h"
#include "CommunProduits/Application/EvenementJournal.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Textes/SerialisationXml.h"
#include "CommunProduits/ServicesServeur/PieceJointeJournalEvenement.h"
#include "CommunProduits/Xi/ChampsTri.h"
#include "console/pages/EntreeCourrierAssistance.h"

KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Rafraichir, u"Rafraîchir");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Du, u"Du");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Au, u"Au");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, HintAssistance,
                    u"Envoyer le journal des opérations à l'assistance d'MORVANE");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, OrdonnerParCategorie, u"Ordonner par catégorie");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Chargement, u"Chargement en cours ...");
// %s receives either the word for all categories or a count such as 2/5.
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Categories, u"Catégories (%s)");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Toutes, u"Toutes");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, SelectionCategories, u"Sélection des catégories");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Categorie, u"Catégorie");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Date, u"Date");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, NiveauCourt, u"Niv.");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Niveau, u"Niveau");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Message, u"Message");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Information, u"Information");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Avertissement, u"Avertissement");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Erreur, u"Erreur");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, DateIllisible,
                    u"Évènement de journal ignoré, date illisible : %s");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Historique, u"Historique");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Trace, u"Trace");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, RemplacementBase, u"Remplacement base courante");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Antivirus, u"Antivirus");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Application, u"Application");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Archivage, u"Archivage");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Base, u"Base");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Export, u"Export");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Import, u"Import");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Sauvegarde, u"Sauvegarde");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Securite, u"Sécurité");
KZ_CHAINE_RESSOURCE(FrameJournalEvenements, Snapshot, u"Snapshot");

namespace {

using CJ = TypeColListeEvenements;

constexpr char16_t kTraceJournal[] = u"JournalEvenements";
// The frame's size and rows, at 96 dpi.
constexpr int32_t kLargeurJournal = 780;
constexpr int32_t kHauteurJournal = 420;
// Height of the top and bottom bars; the controls stacked in them are 8 less, that is 22.
constexpr int32_t kHauteurBandeau = 30;

template <class T>
int SigneJournal(const T& A, const T& B) {
  return (A > B) - (A < B);
}

// Where a control lies on the screen.
TRect RectEcran(const TControl& AControle) {
  // The control's own corner (0, 0) is turned into screen coordinates, which is what the category
  // selection needs to open by its button.
  const TPoint origine = AControle.ClientToScreen(TPoint{0, 0});
  return TRect{origine.X, origine.Y, origine.X + AControle.GetWidth(),
               origine.Y + AControle.GetHeight()};
}

// The whole part of a date is its day: 45000.75 gives 45000. Periods and filters compare days
// through this.
double JourDe(double ADate) { return std::floor(ADate); }

// One line: XML reading has made every line break a LF already; CR LF pairs and lone CRs of an
// object's own message become blanks too.
String SurUneLigne(String ATexte) {
  // The text never grows, so the reserve is enough. A CR LF pair gives one blank because the LF is
  // skipped while c still holds the CR: "a\r\nb" becomes "a b", whereas two LFs give two blanks.
  String resultat;
  resultat.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
    resultat += c == u'\r' || c == u'\n' ? u' ' : c;
  }
  return resultat;
}

// A missing or unknown status gives neAucun, which the level column shows as an empty cell.
TypeNiveauEvenement NiveauDeStatut(StringView AStatut) {
  if (AStatut == u"0") return neInformation;
  if (AStatut == u"1") return neAvertissement;
  if (AStatut == u"2") return neErreur;
  return neAucun;
}

// Identical labels are settled without calling the comparison, whose answer comes back through its
// last argument.
int ComparerLibellesJournal(StringView A, StringView B) {
  if (A == B) return 0;
  int resultat = 0;
  ComparerChaines(A, B, resultat);
  return resultat;
}

}  // namespace

// These names identify the columns in the list and come back through ColonneEvenementsDeNom; the
// two functions must stay in step.
String NomColonneEvenements(TypeColListeEvenements AColonne) {
  switch (AColonne) {
    case CJ::colNiveau:
      return u"colNiveau";
    case CJ::colCategorie:
      return u"colCategorie";
    case CJ::colMessage:
      return u"colMessage";
    default:
      return u"colDate";
  }
}

// An unknown or empty name falls back to the date, so a list without a sort column still gives a
// usable order.
TypeColListeEvenements ColonneEvenementsDeNom(StringView ANom) {
  for (const CJ colonne : {CJ::colNiveau, CJ::colCategorie, CJ::colMessage})
    if (NomColonneEvenements(colonne) == ANom) return colonne;
  return CJ::colDate;
}

// Codes are compared exactly, case included: BASE gives "Base", an unlisted code is returned as it
// is. The label, not the code, then serves as the key for groups and filters, so two codes with
// one label would share one group.
String LibelleCategorie(StringView ACode) {
  static const struct {
    const char16_t* Code;
    const TChaineRessource& Libelle;
  } kLibelles[] = {
      {u"HIST", FrameJournalEvenements_RS_Historique},
      {u"TRACE", FrameJournalEvenements_RS_Trace},
      {u"RlBC", FrameJournalEvenements_RS_RemplacementBase},
      {u"ANTIVIRUS", FrameJournalEvenements_RS_Antivirus},
      {u"APPLICATION", FrameJournalEvenements_RS_Application},
      {u"ARCHIVAGE", FrameJournalEvenements_RS_Archivage},
      {u"BASE", FrameJournalEvenements_RS_Base},
      {u"EXPORT", FrameJournalEvenements_RS_Export},
      {u"IMPORT", FrameJournalEvenements_RS_Import},
      {u"SAUVEGARDE", FrameJournalEvenements_RS_Sauvegarde},
      {u"SECURITE", FrameJournalEvenements_RS_Securite},
      {u"SNAPSHOT", FrameJournalEvenements_RS_Snapshot},
  };
  for (const auto& libelle : kLibelles)
    if (ACode == libelle.Code) return ChargerChaine(libelle.Libelle);
  return String(ACode);
}

// --- TTableAffEvenement ---

TTableAffEvenement::TTableAffEvenement(IPtr<ISourceJournalEvenements> ASource,
                                       StringView ACategories, StringView ADescripteurs,
                                       IPtr<IFabriqueProgression> AFabriqueProgression)
    : FSource(std::move(ASource)),
      FCategories(ACategories),
      FDescripteurs(ADescripteurs),
      FFabriqueProgression(std::move(AFabriqueProgression)) {
  // The base class is given the tree's fields by name: renaming one of them in TypeAffEvenement
  // means changing the string here.
  DeclarerChampsArborescence(u"FNumeroPere", u"FEstUnCumul", u"FEstUnCumul", u"FEstDeploye",
                             u"FValeurTri", u"FVisible");
  SetArborescent(false);
  // The loaded period ends today. Its start, while 0, means that no event has been read yet;
  // LireEvenement and AfficherLesEvements test for that value.
  FPeriodeChargee.Fin = JourDe(Maintenant().Valeur);
}

// Reads one page and tells whether to ask for the next. False covers several cases: no source or
// document, another root element, a page without events, an event already known, or a page that
// announces no successor.
bool TTableAffEvenement::ChargerJournal(int32_t AIndice) {
  if (!FSource) return false;
  // With descriptors, the extraction replaces the paged reading and takes no index.
  const IDocumentXml document = FDescripteurs.empty() ? FSource->GetJournal(FCategories, AIndice)
                                                      : FSource->ExtraireJournal(FDescripteurs);
  if (!document) return false;
  const TNoeudXml racine = document->Racine();
  if (!racine || racine.Nom() != u"ROOT") return false;
  if (!LireEvenements(racine)) return false;
  // Reached only when the page was read to its end. The maximum keeps the index from going back
  // when a page is read again.
  FDernierIndice = std::max(FDernierIndice, AIndice);
  return static_cast<bool>(racine.SelectionnerPremier(u"JOURNALSUIVANT[text()=\"true\"]"));
}

// Two passes: the first counts the events, the second reads them backwards while giving each its
// place from the start. With three events the reading order is 2, 1, 0. Counting from the start
// leaves the earlier places unchanged when events are added at the end, which the search for known
// events relies on.
bool TTableAffEvenement::LireEvenements(const TNoeudXml& ARacine) {
  // The EVENT children of every EVENTS, numbered in document order; walked one step at a time, so
  // that a refresh that stops at once costs little whatever the page's size.
  int32_t nombre = 0;
  for (TNoeudXml liste = ARacine.PremierFils(); liste; liste.AllerAuSuivant())
    if (liste.EstElement("EVENTS"))
      for (TNoeudXml evenement = liste.PremierFils(); evenement; evenement.AllerAuSuivant())
        nombre += evenement.EstElement("EVENT") ? 1 : 0;
  // Stays false when the page holds no event, which ends the loading.
  bool resultat = false;
  // Newest first, down to the first event already read.
  int32_t position = nombre;
  for (TNoeudXml liste = ARacine.DernierFils(); liste; liste.AllerAuPrecedent()) {
    if (!liste.EstElement("EVENTS")) continue;
    for (TNoeudXml evenement = liste.DernierFils(); evenement; evenement.AllerAuPrecedent()) {
      if (!evenement.EstElement("EVENT")) continue;
      // The place goes down for an unreadable event too, so that its neighbours keep their own.
      resultat = LireEvenement(evenement, --position);
      if (!resultat) return false;
    }
  }
  return resultat;
}

namespace {

// The text of an element as TXMLUtils::ValeurTexte reads it: its first text child; empty for none
// or for no element.
String TexteElement(const TNoeudXml& AElement) {
  for (TNoeudXml fils = AElement.PremierFils(); fils; fils.AllerAuSuivant())
    if (fils.Type() == TypeNoeudXml::Texte) return fils.Valeur();
  return {};
}

}  // namespace

// Returns true to go on to the next older event, false to stop the reading. A date that cannot be
// read is a reason to skip, not to stop, so it returns true.
bool TTableAffEvenement::LireEvenement(const TNoeudXml& AEvenement, int32_t APosition) {
  // One pass over the children: the first DATE, STATUT and MESSAGE, the last CATEGORIE.
  TNoeudXml date, statut, message, categorie;
  for (TNoeudXml fils = AEvenement.PremierFils(); fils; fils.AllerAuSuivant()) {
    if (fils.EstElement("DATE")) {
      if (!date) date = fils;
    } else if (fils.EstElement("STATUT")) {
      if (!statut) statut = fils;
    } else if (fils.EstElement("MESSAGE")) {
      if (!message) message = fils;
    } else if (fils.EstElement("CATEGORIE")) {
      categorie = fils;
    }
  }
  TypeAffEvenement article;
  const String texteDate = TexteElement(date);
  try {
    article.Date = TexteEnDateHeure(texteDate, false);
  } catch (const Exception&) {
    // One unreadable entry loses nothing else of the page.
    ++FNombreIgnores;
    TTraceSimple::Tracer(
        kTraceJournal, Format(ChargerChaine(FrameJournalEvenements_RS_DateIllisible), {texteDate}),
        0);
    return true;
  }
  article.Position = APosition;
  // The date and the place together identify an event: two events of the same instant differ by
  // their place. Reading goes from newest to oldest, so the first known key means the rest has
  // been read already, and false ends the page.
  const std::pair<double, int32_t> cle{article.Date.Valeur, APosition};
  if (FRechercheDatePosition.count(cle)) return false;
  article.Niveau = NiveauDeStatut(TexteElement(statut));
  IPtr<IEvenementJournal> objet;
  // The event's own object words the message when it can be rebuilt; otherwise the raw MESSAGE
  // text is used, so an unknown type still gives a line.
  try {
    objet = As<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(AEvenement));
  } catch (const Exception&) {
    objet = nullptr;
  }
  article.Msg = SurUneLigne(objet ? objet->GetMessage() : TexteElement(message));
  article.Categorie = LibelleCategorie(TexteElement(categorie));
  // The category's article must exist first, as its number is the event's parent.
  article.FNumeroPere = ArticleCategorie(article.Categorie);
  // A provisional value: the filter is applied later, by Reafficher or by PlacerNouveaux.
  article.FVisible = true;
  article.FEstDeploye = true;
  const uint32_t numero = AjouterArticle(article);
  // Number 0 means that nothing was added. The key is recorded after this test, so an event that
  // was not added does not pass for a known one.
  if (numero == 0) return false;
  // NoterExtremes searches this list by halves, so the numbers must be pushed in rising order,
  // that is, in the order of creation.
  if (FNoterNouveaux) FNouveaux.push_back(numero);
  FRechercheDatePosition.insert(cle);
  const double jour = JourDe(article.Date.Valeur);
  // The first event sets the start and older ones move it back: 0, then 45000, then 44998.
  FPeriodeChargee.Debut = FPeriodeChargee.Debut == 0 ? jour : std::min(FPeriodeChargee.Debut, jour);
  return true;
}

// Returns the group of a label, creating it on first use. A group is an article like the others
// and is counted by NombreArticles; it has no date, which is why FiltreLigneT settles groups
// before looking at days.
uint32_t TTableAffEvenement::ArticleCategorie(const String& ALibelle) {
  const auto trouve = FRechercheCategorie.find(ALibelle);
  if (trouve != FRechercheCategorie.end()) return trouve->second;
  TypeAffEvenement groupe;
  groupe.FEstUnCumul = true;
  groupe.FEstDeploye = true;
  groupe.FVisible = true;
  groupe.Categorie = ALibelle;
  const uint32_t numero = AjouterArticle(groupe);
  if (numero != 0 && FNoterNouveaux) FNouveaux.push_back(numero);
  FRechercheCategorie.emplace(ALibelle, numero);
  FToutesCategories.insert(ALibelle);
  return numero;
}

// Loads the pages that follow FDernierIndice until there is nothing more to read, AArret is
// satisfied or the user interrupts. The test comes after the reading, so at least one page is
// requested.
void TTableAffEvenement::Charger(const std::function<bool()>& AArret) {
  IPtr<IProgression> progression;
  if (FFabriqueProgression) {
    progression = FFabriqueProgression->Creer(
        {TKzPatienceOption::KzPOAvecInterruption, TKzPatienceOption::KzPOInfinie},
        ChargerChaine(FrameJournalEvenements_RS_Chargement));
    if (progression) progression->Afficher();
  }
  bool lu = false;
  try {
    // The index is worked out again at each turn, since ChargerJournal moves FDernierIndice
    // forward.
    do lu = ChargerJournal(FDernierIndice + 1);
    while (lu && !AArret() && !(progression && progression->Interruption()));
  } catch (...) {
    // The wait window is hidden before the exception goes on, so it does not stay above whatever
    // reports the error.
    if (progression) progression->Masquer();
    throw;
  }
  if (progression) progression->Masquer();
  // Until the user has chosen, categories just discovered are selected too. After a choice the set
  // is left alone, and a category that appears later stays hidden until it is ticked.
  if (!FFiltreCategoriesChoisi)
    FCategoriesSelectionnees.insert(FToutesCategories.begin(), FToutesCategories.end());
  // lu is still true when AArret or the user stopped the loop: older pages remain, and a later
  // call resumes at the next index.
  FToutCharge = !lu;
}

// The full path, which goes over the whole table. PlacerNouveaux is the short one, for the
// articles brought by a refresh.
void TTableAffEvenement::Reafficher() {
  RecalculerVisibles();
  Retrier();
  // Outside a refresh every article has its rank.
  if (FNouveaux.empty()) NoterExtremes();
}

// Finds the first and last ranks among the articles that are not new, and returns whether the
// ranks between them are consecutive. Five articles ranked 1 to 5 give 5 - 1 + 1 = 5, hence true;
// equal ranks or gaps give another number, and PlacerNouveaux then declines. The 64-bit sum cannot
// overflow.
bool TTableAffEvenement::NoterExtremes() {
  FPremier = FDernier = 0;
  int32_t anciens = 0;
  for (const uint32_t numero : GetNumerosArticles()) {
    // New articles have no rank yet and would distort the bounds.
    if (std::binary_search(FNouveaux.begin(), FNouveaux.end(), numero)) continue;
    ++anciens;
    const int32_t rang = Contenu(numero)->FValeurTri;
    if (!FPremier || rang < FRangPremier) FPremier = numero, FRangPremier = rang;
    if (!FDernier || rang > FRangDernier) FDernier = numero, FRangDernier = rang;
  }
  return anciens > 1 && int64_t{FRangDernier} - FRangPremier + 1 == anciens;
}

void TTableAffEvenement::AfficherLesPremiersEvenements() {
  // From an index of -1, page 0 leaves FDernierIndice at 0 and the loop goes on; page 1 makes the
  // condition true and ends it. Two pages are thus read at the start, when there are that many.
  if (FDernierIndice < 2) Charger([this] { return FDernierIndice > 0; });
  if (NombreArticles() > 0) FPeriodeAffichee = FPeriodeChargee;
  Reafficher();
}

// Shows the days from the first to the last, both included. Older pages are loaded one by one
// until the loaded period reaches the first day.
void TTableAffEvenement::AfficherLesEvements(double APremierJour, double ADernierJour) {
  FPeriodeAffichee = {JourDe(APremierJour), JourDe(ADernierJour)};
  const auto couvert = [this] {
    return FPeriodeChargee.Debut != 0 && FPeriodeChargee.Debut <= FPeriodeAffichee.Debut;
  };
  // Past the oldest page there is nothing more to ask.
  if (!couvert() && !FToutCharge) Charger(couvert);
  // The start is brought back to what was really loaded, for a journal that begins later or a
  // loading that was interrupted: asking for 44990 with 44995 as the oldest day shows from 44995.
  FPeriodeAffichee.Debut = std::max(FPeriodeChargee.Debut, FPeriodeAffichee.Debut);
  Reafficher();
}

// Reads again from page 0 and adds what is not known yet. The condition given to Charger never
// stops it: the first known event does, so several pages of new events are all taken in. FNouveaux
// collects the added numbers so that they can be placed without sorting the whole table again.
void TTableAffEvenement::Raffraichir() {
  const int32_t ancien = FDernierIndice;
  const bool toutCharge = FToutCharge;
  FDernierIndice = -1;
  FNouveaux.clear();
  FNoterNouveaux = true;
  try {
    Charger([] { return false; });
  } catch (...) {
    FNoterNouveaux = false;
    FNouveaux.clear();
    throw;
  }
  FNoterNouveaux = false;
  // No page had been read before: this refresh counts as a first loading, so the period shown is
  // set and the full path taken.
  if (ancien == -1) {
    if (NombreArticles() > 0) FPeriodeAffichee = FPeriodeChargee;
  } else {
    // Back to the oldest page reached: with 4 before the refresh and 0 after it, the next loading
    // must ask for page 5, not page 1.
    FDernierIndice = std::max(FDernierIndice, ancien);
    // A refresh stops at the first known event, which says nothing of the oldest page.
    FToutCharge = toutCharge;
  }
  const bool places = ancien != -1 && PlacerNouveaux();
  // Emptied after PlacerNouveaux, which needs the list, and before Reafficher, which notes the
  // extremes only when it is empty.
  FNouveaux.clear();
  if (!places) Reafficher();
}

// Ranks the new articles just before or after the old ones. False means that a full ranking is
// needed; no article has been changed at that point, since the writing happens in the last loop.
bool TTableAffEvenement::PlacerNouveaux() {
  if (FNouveaux.empty()) return true;
  // Groups follow their parents' order: the whole tree is ranked again.
  if (GetArborescent()) return false;
  // A ranking since the last one noted (a column, grouping) gave the extremes other ranks.
  const int32_t anciens = NombreArticles() - static_cast<int32_t>(FNouveaux.size());
  const bool aJour = FPremier && FDernier && ArticleExiste(FPremier) && ArticleExiste(FDernier) &&
                     Contenu(FPremier)->FValeurTri == FRangPremier &&
                     Contenu(FDernier)->FValeurTri == FRangDernier &&
                     int64_t{FRangDernier} - FRangPremier + 1 == anciens;
  // The test above looks at two articles only; the scan of the whole table is kept for the case
  // where the noted extremes no longer hold.
  if (!aJour && !NoterExtremes()) return false;
  const uint32_t premier = FPremier, dernier = FDernier;
  const int32_t rangPremier = FRangPremier, rangDernier = FRangDernier;
  const auto comparer = [this](const void* A, const void* B) { return ComparerPourTri(A, B); };
  // The new articles are ordered among themselves by the same comparison as the full ranking,
  // which lets them be treated as two runs.
  const std::vector<uint32_t> ordre =
      TrierNumerosParComparaison(this, FNouveaux, comparer, nullptr, false);
  // The new articles sort first then last, as a whole ranking would place them, or not at all.
  size_t avant = 0;
  // avant counts those that sort before the first old article. Each of the others must sort after
  // the last one; a single article falling in between would shift old ranks, hence the return.
  while (avant < ordre.size() && ComparerPourTri(Contenu(ordre[avant]), Contenu(premier)) < 0)
    ++avant;
  for (size_t i = avant; i < ordre.size(); ++i)
    if (ComparerPourTri(Contenu(ordre[i]), Contenu(dernier)) < 0) return false;
  const auto nombre = static_cast<int64_t>(ordre.size());
  // Ranks may drop to 0 and below, and grow with each refresh. The limits are tested in 64 bits
  // before the 32-bit sums are made.
  if (int64_t{rangPremier} - nombre < INT32_MIN + 1 || int64_t{rangDernier} + nombre > INT32_MAX)
    return false;
  // With old ranks 1 to 100 and three new articles that sort first, the ranks given are -2, -1 and
  // 0. If they sort last, avant is 0 and the jump at i == avant gives 101, 102 and 103.
  int32_t rang = rangPremier - static_cast<int32_t>(avant);
  for (size_t i = 0; i < ordre.size(); ++i, ++rang) {
    if (i == avant) rang = rangDernier + 1;
    // The article is copied, completed and handed back through ModifierArticle rather than changed
    // in place; the filter is applied to it here because Reafficher will not run.
    TypeAffEvenement article = *Contenu(ordre[i]);
    article.FValeurTri = rang;
    article.FVisible = FiltreLigneT(article);
    ModifierArticle(ordre[i], article);
  }
  // The extremes move with the new articles, so the next refresh passes the quick test: from -2 to
  // 100 there are 103 ranks for 103 articles.
  if (avant > 0) FPremier = ordre.front();
  if (avant < ordre.size()) FDernier = ordre.back();
  FRangPremier = rangPremier - static_cast<int32_t>(avant);
  FRangDernier = rangDernier + static_cast<int32_t>(ordre.size() - avant);
  return true;
}

void TTableAffEvenement::SetCategoriesSelectionnees(const std::set<String>& ALibelles) {
  // Set before the display is redone and never cleared here: from now on Charger no longer adds
  // categories to the selection.
  FFiltreCategoriesChoisi = true;
  FCategoriesSelectionnees = ALibelles;
  Reafficher();
}

// Keeps the current column when given the message. The direction is not stored here;
// ComparerPourTri asks for it when comparing.
void TTableAffEvenement::SetColonneTri(TypeColListeEvenements AColonne) {
  // The message orders nothing.
  if (AColonne == CJ::colMessage) return;
  FColonneTri = AColonne;
  Retrier();
}

// Goes through the lines shown, whose ranks start at 1, and leaves out the group headings, so the
// number stays a count of events in both displays.
int32_t TTableAffEvenement::NombreEvenementsAffiches() {
  int32_t nombre = 0;
  for (int32_t rang = 1; rang <= GetNombreLignes(); ++rang) {
    const TypeAffEvenement* article = Contenu(GetNumeroDuRang(rang));
    if (article && !article->FEstUnCumul) ++nombre;
  }
  return nombre;
}

// The category applies to groups and events alike. A heading shows only in the tree display; an
// event must fall within the shown days, both ends included: one at 45000.9 is kept when the
// period ends on 45000.
bool TTableAffEvenement::FiltreLigneT(const TypeAffEvenement& AArticle) {
  if (!FCategoriesSelectionnees.count(AArticle.Categorie)) return false;
  if (AArticle.FEstUnCumul) return GetArborescent();
  const double jour = JourDe(AArticle.Date.Valeur);
  return jour >= FPeriodeAffichee.Debut && jour <= FPeriodeAffichee.Fin;
}

// Negative when the first article comes before the second. Groups are compared by label alone,
// whatever the column or the direction.
int TTableAffEvenement::ComparerPourTri(const void* AArticle1, const void* AArticle2) {
  const auto& a = *static_cast<const TypeAffEvenement*>(AArticle1);
  const auto& b = *static_cast<const TypeAffEvenement*>(AArticle2);
  if (a.FEstUnCumul && b.FEstUnCumul) return ComparerLibellesJournal(a.Categorie, b.Categorie);
  int resultat = 0;
  switch (FColonneTri) {
    case CJ::colDate:
      // The operands are swapped: a direction of 1 puts the newest event first.
      resultat = SigneJournal(b.Date.Valeur, a.Date.Valeur);
      break;
    case CJ::colNiveau:
      resultat = SigneJournal(a.Niveau, b.Niveau);
      break;
    case CJ::colCategorie:
      resultat = ComparerLibellesJournal(a.Categorie, b.Categorie);
      break;
    case CJ::colMessage:
      break;
  }
  // The direction is applied before the tie-break, which must not depend on it: two errors of the
  // same level stay newest first when the level column is reversed.
  resultat *= GetSensTri(1);
  if (resultat != 0) return resultat;
  // Newest first whatever the direction; within one instant, the later entry first.
  resultat = SigneJournal(b.Date.Valeur, a.Date.Valeur);
  return resultat != 0 ? resultat : SigneJournal(b.Position, a.Position);
}

// Describes a group's heading: its text is the label stored by ArticleCategorie and its open or
// closed state comes from the article.
void TTableAffEvenement::RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t, const void* AArticle) {
  const auto& article = *static_cast<const TypeAffEvenement*>(AArticle);
  AInfos = TypeInfoCumul::CreateLigneSeule(article.FEstDeploye, dcLigne);
  AInfos.OptionsCumul = {ocDeployable};
  AInfos.Texte = article.Categorie;
}

// --- TInfoColonneListeEvenements ---

TInfoColonneListeEvenements::TInfoColonneListeEvenements(TKzSkinListe& AListe,
                                                         TTableAffEvenement& ATable,
                                                         TypeColListeEvenements AColonne)
    : FTable(ATable), FColonne(AColonne) {
  String court, lng;
  int32_t largeur = 0;
  // The short title heads the column and the long one is given apart, since the level column, 30
  // wide, has no room for its full word.
  switch (AColonne) {
    case CJ::colDate:
      court = lng = ChargerChaine(FrameJournalEvenements_RS_Date);
      largeur = 120;
      break;
    case CJ::colNiveau:
      court = ChargerChaine(FrameJournalEvenements_RS_NiveauCourt);
      lng = ChargerChaine(FrameJournalEvenements_RS_Niveau);
      largeur = 30;
      break;
    case CJ::colCategorie:
      court = lng = ChargerChaine(FrameJournalEvenements_RS_Categorie);
      largeur = 95;
      break;
    case CJ::colMessage:
      court = lng = ChargerChaine(FrameJournalEvenements_RS_Message);
      largeur = 500;
      break;
  }
  CreateTitre(AListe, {}, NomColonneEvenements(AColonne), court, lng, largeur, lng,
              AColonne != CJ::colCategorie, nullptr);
}

// Returns false for a number without content and for a group, whose heading is described by
// RemplirInfosCumul. FTable is a reference, so a column must not be asked for cells once its table
// is destroyed.
bool TInfoColonneListeEvenements::GetInfosCell(uint32_t ANumero, TListQovDrawState& AState,
                                               TypeInfosCell& AInfosCell) {
  const TypeAffEvenement* article = FTable.Contenu(ANumero);
  if (!article || article->FEstUnCumul) return false;
  AState.Inclure(TQovDrawState::gdNotEditable);
  switch (FColonne) {
    case CJ::colDate:
      AInfosCell.CreateDate(article->Date.Valeur, dfAnnee4Digits | dfAvecHeures, 0);
      AInfosCell.FTxtHAlign = taCenter;
      break;
    case CJ::colNiveau: {
      // Indexed directly by the level: the three entries must follow the order of the enumeration.
      // neAucun has no entry and must be dealt with before the array is read.
      static const struct {
        const char16_t* Image;
        const TChaineRessource& Hint;
      } kNiveaux[] = {{u"EvenementInformation", FrameJournalEvenements_RS_Information},
                      {u"EvenementAvertissement", FrameJournalEvenements_RS_Avertissement},
                      {u"EvenementErreur", FrameJournalEvenements_RS_Erreur}};
      if (article->Niveau == neAucun) {
        AInfosCell.CreateStd(u"", taCenter, u"");
        break;
      }
      const auto& niveau = kNiveaux[article->Niveau];
      AInfosCell.CreateImage(niveau.Image, taCenter, ChargerChaine(niveau.Hint), taVerticalCenter);
      break;
    }
    case CJ::colCategorie:
      AInfosCell.CreateStd(article->Categorie, taLeftJustify, u"");
      break;
    case CJ::colMessage:
      AInfosCell.CreateStd(article->Msg, taLeftJustify, u"");
      break;
  }
  return true;
}

// --- TFrameJournalDesEvenements ---

TFrameJournalDesEvenements::TFrameJournalDesEvenements(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner) {
  // Its controls are made by InitialiserFrame.
  static const bool kDecrite = [] {
    // The static local makes the registration happen at the first construction and not at the
    // following ones.
    EnregistrerDescription<TFrameJournalDesEvenements>([](TFrameJournalDesEvenements&) {});
    return true;
  }();
  (void)kDecrite;
}

// Builds the frame empty: the columns and the table come with Ouvrir. The positions given here
// order the controls, and the alignment then settles their places.
void TFrameJournalDesEvenements::InitialiserFrame() {
  TImplemente::InitialiserFrame();
  SetBounds(0, 0, kLargeurJournal, kHauteurJournal);
  const auto panneau = [this](TKzSkinPanel*& APanneau, TWinControl* AParent, TAlign AAlign) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(AParent);
    APanneau->BevelOuter = bvNone;
    APanneau->BevelInner = bvNone;
    APanneau->BorderStyle = bsNone;
    APanneau->SetHeight(kHauteurBandeau);
    // PanelCat is created without an alignment because empiler gives it one afterwards.
    if (AAlign != alNone) APanneau->SetAlign(AAlign);
  };
  // Stacked along the left edge, each after the previous one.
  int32_t gauche = 0;
  const auto empiler = [&gauche](TControl* AControle, int32_t ALargeur) {
    // Each control takes its width plus 8, its two margins of 4. In the top bar the lefts are 0,
    // 28, 136, 164 and 272, which keeps the aligned controls in the order of creation.
    AControle->SetBounds(gauche, 0, ALargeur, kHauteurBandeau - 8);
    AControle->SetMargins({4, 4, 4, 4});
    AControle->SetAlignWithMargins(true);
    AControle->SetAlign(alLeft);
    gauche += ALargeur + 8;
  };
  const auto libelle = [this](TKzLabel*& ALibelle, TWinControl* AParent, StringView ACaption) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(AParent);
    ALibelle->SetCaption(ACaption);
  };
  const auto date = [this](TKzEditDateCalendar*& ADate) {
    CreerComposantDans(ADate, this);
    ADate->SetParent(PanelHaut);
    // Both calendars call the same handler, which reads the two dates whichever one changed.
    ADate->OnDateChange = TNotifyEvent(this, &TFrameJournalDesEvenements::DCDateChange);
  };

  panneau(PanelHaut, this, alTop);
  // A label's text stands at its top: lowered to the edits' text line.
  const auto abaisser = [](TKzLabel* ALibelle) { ALibelle->SetMargins({4, 8, 4, 0}); };
  libelle(LabelDu, PanelHaut, ChargerChaine(FrameJournalEvenements_RS_Du));
  // empiler sets the margins to 4 on each side, so abaisser has to come after it.
  empiler(LabelDu, 20);
  abaisser(LabelDu);
  date(DCDu);
  empiler(DCDu, 100);
  libelle(LabelAu, PanelHaut, ChargerChaine(FrameJournalEvenements_RS_Au));
  empiler(LabelAu, 20);
  abaisser(LabelAu);
  date(DCAu);
  empiler(DCAu, 100);
  panneau(PanelCat, PanelHaut, alNone);
  empiler(PanelCat, 260);
  PanelCat->SetShowHint(true);
  CreerComposantDans(BtnCategorie, this);
  BtnCategorie->SetParent(PanelCat);
  BtnCategorie->SetCaption(u"...");
  BtnCategorie->SetAutoSize(false);
  BtnCategorie->SetBounds(0, 0, 26, kHauteurBandeau - 8);
  BtnCategorie->SetAlign(alLeft);
  BtnCategorie->OnClick = TNotifyEvent(this, &TFrameJournalDesEvenements::BtnCategorieClick);
  libelle(LabelCat, PanelCat, u"");
  LabelCat->SetBounds(30, 0, 220, kHauteurBandeau - 8);
  LabelCat->SetMargins({6, 4, 0, 0});
  LabelCat->SetAlignWithMargins(true);
  LabelCat->SetAlign(alLeft);

  panneau(PanelBas, this, alBottom);
  // The bottom bar starts again from its own left edge.
  gauche = 0;
  CreerComposantDans(BtnRafraichir, this);
  BtnRafraichir->SetParent(PanelBas);
  BtnRafraichir->SetCaption(ChargerChaine(FrameJournalEvenements_RS_Rafraichir));
  BtnRafraichir->OnClick = TNotifyEvent(this, &TFrameJournalDesEvenements::BtnRafraichirClick);
  empiler(BtnRafraichir, 80);
  BtnAssistance = CreerComposant<TKzFlatBoutonImage>(this);
  BtnAssistance->SetParent(PanelBas);
  BtnAssistance->SetButtonStates(bs1Etat);
  BtnAssistance->SetImageRessource(u"EnvoyerJournalSav");
  BtnAssistance->SetHint(ChargerChaine(FrameJournalEvenements_RS_HintAssistance));
  BtnAssistance->SetShowHint(true);
  BtnAssistance->OnClick = TNotifyEvent(this, &TFrameJournalDesEvenements::BtnAssistanceClick);
  empiler(BtnAssistance, 26);
  // Hidden while no support-mail wizard is registered.
  BtnAssistance->SetVisible(TEntreeCourrierAssistance::Disponible());

  ListeEvenements = CreerComposant<TKzSkinListe>(this);
  ListeEvenements->SetName(u"ListeEvenements");
  ListeEvenements->SetParent(this);
  ListeEvenements->SetAlign(alClient);
  ListeEvenements->SetQovOptions({AvecMultiSelec});
  ListeEvenements->SetOptions(
      {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goThumbTracking, goColSizing});
  ListeEvenements->SetShowHintTitre(true);
  ListeEvenements->SetAvecBouton(bRecherche, true);
  ListeEvenements->SetAvecBouton(bCumulEnListe, true);
  ListeEvenements->SetAvecBouton(bDeploiement, true);
  ListeEvenements->SetDefaultMinColWidth(0);
  ListeEvenements->SurTrierColonnes =
      TTrisChangesEvent(this, &TFrameJournalDesEvenements::ListeEvenementsSurTrierColonnes);
  ListeEvenements->SurAutoriserTri =
      TTriAutoriseEvent(this, &TFrameJournalDesEvenements::ListeEvenementsSurAutoriserTri);
  ListeEvenements->OnBoutonFamillesClick =
      TNotifyEvent(this, &TFrameJournalDesEvenements::BoutonFamillesClick);
  if (TKzSkinListeBoutonImage* bouton = ListeEvenements->GetBoutonInterne(bCumulEnListe))
    bouton->SetHint(ChargerChaine(FrameJournalEvenements_RS_OrdonnerParCategorie));
  // The automatic count is turned off because ActualiserListeEvenements writes its own, without
  // the group headings.
  ListeEvenements->GetLibelleExtraction()->Automatique = false;

  FSelection.clear();
  const TDateTime aujourdhui = JourEntier(Maintenant());
  // No event is dated after today as far as the calendars are concerned; the limits are tightened
  // once a journal is loaded.
  DCDu->SetDateMax(aujourdhui);
  DCAu->SetDateMax(aujourdhui);
  CreerControlesSupplementaires();
}

void TFrameJournalDesEvenements::AvantDestruction() {
  // The list reads its cells through the table, so it is detached before the table is destroyed;
  // the base class comes last, while the controls still exist.
  if (ListeEvenements) ListeEvenements->SetInterfaceur(nullptr);
  if (FTable) Detruire(FTable);
  FTable = nullptr;
  FSource = nullptr;
  TImplemente::AvantDestruction();
}

// Can be called again on the same frame: the former table is detached and destroyed first. The
// order that follows matters: the table, then the columns that refer to it, then the loading, then
// the update of the controls.
void TFrameJournalDesEvenements::Ouvrir(const IPtr<ISourceJournalEvenements>& ASource,
                                        StringView ACategories, StringView ADescripteurs,
                                        const IPtr<IInformationApplication>& AInformation,
                                        const IPtr<ISessionsClientsHttp>& ASessions,
                                        const IPtr<IAttente>& AAttente) {
  if (ListeEvenements) ListeEvenements->SetInterfaceur(nullptr);
  if (FTable) Detruire(FTable);
  // A factory the program registered comes first (the tests' quiet one), else wait windows.
  IPtr<IFabriqueProgression> fabrique;
  if (!TSingletonDictionnaireExtensions::TryGet(fabrique))
    fabrique = CreerFabriqueProgression(true);
  FTable = Creer<TTableAffEvenement>(ASource, ACategories, ADescripteurs, fabrique);
  FTable->SetArborescent(false);
  DefinirColonnes();
  FInformationApplication = AInformation;
  FSessionsHttp = ASessions;
  FAttente = AAttente;
  FSource = ASource;
  FTable->AfficherLesPremiersEvenements();
  ActualiserListeEvenements();
}

void TFrameJournalDesEvenements::DefinirColonnes() {
  TKzSkinListe& liste = *ListeEvenements;
  // Columns of an earlier opening refer to a table already destroyed and must go before the list
  // is bound to the new one.
  liste.ViderColonnes();
  liste.SetFixedRows(1);
  liste.SetInterfaceur(ReferenceVers<IInterfaceurListe>(FTable));
  // A journal opened on given categories has no category column. ActualiserListeEvenements still
  // names that column when setting its visibility.
  for (const CJ colonne : {CJ::colDate, CJ::colNiveau, CJ::colCategorie, CJ::colMessage})
    if (colonne != CJ::colCategorie || FTable->GetCategories().empty())
      new TInfoColonneListeEvenements(liste, *FTable, colonne);
  FElargissements.Clear();
  // The message column alone is declared for widening, so it takes up the width left in the list.
  FElargissements.DefinirElargissement(NomColonneEvenements(CJ::colMessage), 1, 0);
  liste.SetNombreTris(0);
  // The date is named as the first sort key while the list has no sort, then the single sort is
  // switched on.
  liste.SetNomColonneTri(1, NomColonneEvenements(CJ::colDate));
  liste.SetNombreTris(1);
}

// Copies the table's state to the list, the bars and the calendars; to be called after each change
// to the table. It changes nothing in the table, and does nothing before Ouvrir.
void TFrameJournalDesEvenements::ActualiserListeEvenements() {
  if (!FTable || !ListeEvenements) return;
  TKzSkinListe& liste = *ListeEvenements;
  liste.SetNombreLignes(FTable->GetNombreLignes());
  const std::set<String>& toutes = FTable->GetToutesCategories();
  const std::set<String>& choisies = FTable->GetCategoriesSelectionnees();
  // With a single category there is nothing to choose or group, so its panel, its column and the
  // two tree buttons go away.
  const bool plusieurs = toutes.size() > 1;
  PanelCat->SetVisible(plusieurs);
  liste.SetAvecBouton(bCumulEnListe, plusieurs);
  liste.SetAvecBouton(bDeploiement, plusieurs);
  size_t montrees = 0;
  String hint;
  // Counts the selected labels among the known ones and lists them in the hint, one per line. Two
  // out of five give 2/5; as many as there are give the word for all.
  for (const String& libelle : toutes)
    if (choisies.count(libelle)) {
      ++montrees;
      if (!hint.empty()) hint += u"\r\n";
      hint += libelle;
    }
  LabelCat->SetCaption(Format(
      ChargerChaine(FrameJournalEvenements_RS_Categories),
      {montrees == toutes.size() ? ChargerChaine(FrameJournalEvenements_RS_Toutes)
                                 : Format(u"%d/%d", {static_cast<int64_t>(montrees),
                                                     static_cast<int64_t>(toutes.size())})}));
  PanelCat->SetHint(hint);
  const TKzSkinListeBoutonImage* cumul = liste.GetBoutonInterne(bCumulEnListe);
  const bool groupe = cumul && cumul->GetDown();
  if (TKzSkinListeBoutonImage* deploiement = liste.GetBoutonInterne(bDeploiement))
    deploiement->SetEnabled(groupe);
  // Once grouped, the headings already carry the category and the column would repeat them.
  liste.GetListe()->SetColonneVisibleParNom(NomColonneEvenements(CJ::colCategorie),
                                            plusieurs && !groupe);
  liste.GetLibelleExtraction()->SetCaption(
      Format(u"%d", {static_cast<int64_t>(FTable->NombreEvenementsAffiches())}));
  // Comes after the category column is shown or hidden, since the width left depends on it.
  Elargir();

  const TypeIntervalDateTime& chargee = FTable->GetPeriodeChargee();
  const TypeIntervalDateTime& affichee = FTable->GetPeriodeAffichee();
  // The earliest day is a limit only when the whole journal is loaded. Before that, choosing an
  // older day must remain possible, as it is what makes DCDateChange load more pages.
  if (FTable->GetToutCharge() && chargee.Debut != 0) {
    DCDu->SetDateMin(TDateTime(chargee.Debut));
    DCAu->SetDateMin(TDateTime(chargee.Debut));
  }
  const bool articles = FTable->NombreArticles() > 0;
  if (articles) {
    // Each calendar is bounded by the other's date, which keeps the start from passing the end.
    DCDu->SetDateMax(TDateTime(affichee.Fin));
    DCAu->SetDateMin(TDateTime(affichee.Debut));
    // Set without events: otherwise DCDateChange would run and call this method again. This also
    // shows the start that AfficherLesEvements may have moved.
    DCDu->SetDateSansEvenement(TDateTime(affichee.Debut));
    DCAu->SetDateSansEvenement(TDateTime(affichee.Fin));
  }
  DCDu->SetEnabled(articles);
  DCAu->SetEnabled(articles);
  liste.Reagencer();
  liste.GetListe()->Invalidate();
}

void TFrameJournalDesEvenements::Elargir() {
  // The frame can be resized before its list exists: InitialiserFrame sets the bounds first.
  if (!ListeEvenements) return;
  TKzSkinListe& liste = *ListeEvenements;
  FElargissements.Elargir(*liste.GetListe(), liste.GetWidth() - liste.GetLargeurIdeale());
}

void TFrameJournalDesEvenements::DoPostResize() {
  TImplemente::DoPostResize();
  Elargir();
}

// Null without a table or for a rank that has no article, number 0 meaning none.
const TypeAffEvenement* TFrameJournalDesEvenements::ArticleDuRang(int32_t ARang) const {
  if (!FTable) return nullptr;
  const uint32_t numero = FTable->GetNumeroDuRang(ARang);
  return numero ? FTable->Contenu(numero) : nullptr;
}

// Turns the selected lines, counted from 1, into article numbers. Numbers stay with their
// articles, while ranks change with the sort, the filter and a refresh.
std::vector<uint32_t> TFrameJournalDesEvenements::ArticlesSelectionnes() const {
  std::vector<uint32_t> numeros;
  if (!FTable) return numeros;
  for (int32_t i = 1; i <= ListeEvenements->GetNombreLignesSelectionnees(); ++i)
    if (const uint32_t numero =
            FTable->GetNumeroDuRang(static_cast<int32_t>(ListeEvenements->GetLigneSelectionnee(i))))
      numeros.push_back(numero);
  return numeros;
}

// Looks up the current rank of each number. Articles that the filter now hides have no positive
// rank and drop out of the selection. The table must exist; the handlers test it before coming
// here.
void TFrameJournalDesEvenements::SelectionnerArticles(const std::vector<uint32_t>& ANumeros) {
  ListeEvenements->ViderSelection();
  std::vector<uint32_t> rangs;
  for (const uint32_t numero : ANumeros)
    if (const int32_t rang = FTable->RangDansTriCourant(numero); rang > 0)
      rangs.push_back(static_cast<uint32_t>(rang));
  if (!rangs.empty()) ListeEvenements->AjouterLignesSelectionnees(rangs);
}

// Must run before the table changes: the selected lines are ranks, which would then designate
// other articles.
void TFrameJournalDesEvenements::GarderSelection() { FSelection = ArticlesSelectionnes(); }

void TFrameJournalDesEvenements::RestaurerSelection() { SelectionnerArticles(FSelection); }

void TFrameJournalDesEvenements::DCDateChange(TObject*) {
  if (!FTable) return;
  FTable->AfficherLesEvements(DCDu->GetDate().Valeur, DCAu->GetDate().Valeur);
  ActualiserListeEvenements();
}

void TFrameJournalDesEvenements::BoutonFamillesClick(TObject*) {
  if (!FTable) return;
  GarderSelection();
  const TKzSkinListeBoutonImage* cumul = ListeEvenements->GetBoutonInterne(bCumulEnListe);
  // Follows the button's own state instead of toggling a flag, so the list and the table cannot
  // disagree.
  FTable->SetArborescent(cumul && cumul->GetDown());
  ActualiserListeEvenements();
  RestaurerSelection();
}

void TFrameJournalDesEvenements::ListeEvenementsSurTrierColonnes(TObject*,
                                                                 const std::vector<int32_t>&) {
  if (!FTable) return;
  GarderSelection();
  // The list supplies the name of its first sort column, and ComparerPourTri asks for the
  // direction itself.
  FTable->SetColonneTri(ColonneEvenementsDeNom(ListeEvenements->GetNomColonneTri(1)));
  ActualiserListeEvenements();
  RestaurerSelection();
}

void TFrameJournalDesEvenements::ListeEvenementsSurAutoriserTri(TObject*, int32_t, int32_t,
                                                                const String& AColName,
                                                                bool& AAccept) {
  // Refuses the message in the list, in keeping with SetColonneTri, which ignores it.
  AAccept = AColName != NomColonneEvenements(CJ::colMessage);
}

void TFrameJournalDesEvenements::BtnCategorieClick(TObject*) {
  if (!FTable) return;
  // The dialog works with indices into this vector, so it must not change until the answer is
  // read. The two ends come from separate calls: the getter has to return the same set, not a
  // copy.
  const std::vector<String> libelles(FTable->GetToutesCategories().begin(),
                                     FTable->GetToutesCategories().end());
  std::vector<int32_t> cochees;
  for (size_t i = 0; i < libelles.size(); ++i)
    if (FTable->GetCategoriesSelectionnees().count(libelles[i]))
      cochees.push_back(static_cast<int32_t>(i));
  int32_t resultat = mrNone;
  const std::vector<int32_t> choix = TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
      ChargerChaine(FrameJournalEvenements_RS_SelectionCategories), libelles, {}, {}, {}, cochees,
      RectEcran(*BtnCategorie), {}, {}, ChargerChaine(FrameJournalEvenements_RS_Categorie), nullptr,
      resultat);
  // Any way out other than OK leaves the filter as it was.
  if (resultat != mrOk) return;
  std::set<String> choisies;
  for (const int32_t i : choix)
    if (i >= 0 && static_cast<size_t>(i) < libelles.size()) choisies.insert(libelles[i]);
  ChoisirCategories(choisies);
}

// Kept apart from the dialog, so a set of labels can be applied without showing it.
void TFrameJournalDesEvenements::ChoisirCategories(const std::set<String>& ALibelles) {
  if (!FTable) return;
  GarderSelection();
  FTable->SetCategoriesSelectionnees(ALibelles);
  ActualiserListeEvenements();
  RestaurerSelection();
}

void TFrameJournalDesEvenements::BtnRafraichirClick(TObject*) { Rafraichir(); }

// The saved numbers remain valid, as a refresh adds articles and removes none. New lines may come
// first, hence the restoring by number and not by line.
void TFrameJournalDesEvenements::Rafraichir() {
  if (!FTable) return;
  GarderSelection();
  FTable->Raffraichir();
  ActualiserListeEvenements();
  RestaurerSelection();
}

void TFrameJournalDesEvenements::BtnAssistanceClick(TObject*) {
  // The journal is attached through its source, not as the list shows it: the filters on screen
  // are not passed on.
  TEntreeCourrierAssistance::Lancer(
      FInformationApplication, FSessionsHttp, FAttente,
      {CreerReference<IPieceJointeCourrierAssistance, TPieceJointeJournalEvenement>(FSource)});
}

bool AfficherJournalDansDialogue(StringView ATitre, const IPtr<ISourceJournalEvenements>& ASource,
                                 StringView ACategories, StringView ADescripteurs,
                                 const IPtr<IInformationApplication>& AInformation,
                                 const IPtr<ISessionsClientsHttp>& ASessions,
                                 const IPtr<IAttente>& AAttente) {
  // The frame has no owner, so nothing else would free it: the guard below does.
  auto* frame = CreerComposant<TFrameJournalDesEvenements>(nullptr);
  auto* boite = CreerComposant<TKzBoiteDeDialogueGenerale>(Application()->GetMainForm(),
                                                           TKzBDBoutons{KzBFermer}, ATitre, frame);
  struct TLiberation {
    TKzBoiteDeDialogueGenerale* Boite;
    TFrameJournalDesEvenements* Frame;
    ~TLiberation() {
      // The box goes first, since it hosts the frame. The guard also runs when the opening or the
      // modal display throws.
      Detruire(Boite);
      Detruire(Frame);
    }
  } liberation{boite, frame};
  // The first pages are loaded before the box appears, so an error in loading leaves without
  // showing it.
  frame->Ouvrir(ASource, ACategories, ADescripteurs, AInformation, ASessions, AAttente);
  frame->SetAlign(alClient);
  boite->BorderStyle = bsSizeable;
  boite->ShowModal();
  // Reached once the box is closed, however that was done; a failure comes out as an exception,
  // not as false.
  return true;
}
