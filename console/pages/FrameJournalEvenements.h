#pragma once

// The event-journal viewer: the events of a journal source read page by page (0 the current page,
// then older ones) into a sortable list, with a period, a category filter, grouping by category,
// refresh and the sending of the journal to the support.
//
// A page (text of the operations journal):
//   <ROOT>                    any other document element: an unusable page
//     <JOURNALSUIVANT>        "true" when an older page exists
//     <EVENTS>                the events, oldest first
//       <EVENT [metainfo=...]> DATE (XML date-time), STATUT ("0", "1", "2"; else no level),
//                              CATEGORIE (one or more, the last kept), MESSAGE
// An event is known by its date and its position in its page: a refresh reads the current page
// from its newest event back to the first one already known. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Affichage/Selection/KzInfoColonneClientGraphique.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/ServicesServeur/SourceJournalEvenements.h"
#include "console/coquille/ElargissementColonne.h"
#include "console/coquille/ServiceActualisation.h"

class TKzButton;
class TKzEditDateCalendar;
class TKzLabel;
class TKzSkinListe;
class TKzSkinPanel;
class TKzFlatBoutonImage;

enum TypeNiveauEvenement : uint8_t { neInformation, neAvertissement, neErreur, neAucun };

// One event, or one category's group row.
struct TypeAffEvenement {
  bool FEstUnCumul = false;
  int32_t FValeurTri = 0;
  bool FVisible = false;
  uint32_t FNumeroPere = 0;
  bool FEstDeploye = false;
  TDateTime Date;  // local time
  int32_t Position = 0;
  TypeNiveauEvenement Niveau = neAucun;
  String Categorie;  // the label
  String Msg;        // on one line
};
KZ_DECRIRE_ENREGISTREMENT(TypeAffEvenement, KZ_CHAMP(FEstUnCumul), KZ_CHAMP(FValeurTri),
                          KZ_CHAMP(FVisible), KZ_CHAMP(FNumeroPere), KZ_CHAMP(FEstDeploye))

enum class TypeColListeEvenements : uint8_t { colDate, colNiveau, colCategorie, colMessage };
String NomColonneEvenements(TypeColListeEvenements AColonne);
// colDate for an unknown name.
TypeColListeEvenements ColonneEvenementsDeNom(StringView ANom);
// The label of a category code; an unknown code as it is.
String LibelleCategorie(StringView ACode);

// A day range, both ends included; a start of 0 is no day yet.
struct TypeIntervalDateTime {
  double Debut = 0;
  double Fin = 0;
};

// The articles of the viewer and their loading. Loading only goes from newer to older pages and
// only adds articles.
class TTableAffEvenement final : public TXiTableAffListe<TypeAffEvenement> {
 public:
  KZ_CLASSE(TTableAffEvenement, TXiTableAffListe<TypeAffEvenement>)
  // ACategories: one code asked of the source, every category when empty; ADescripteurs not
  // empty: pages come from the source's extraction. AFabriqueProgression may be null (no window).
  TTableAffEvenement(IPtr<ISourceJournalEvenements> ASource, StringView ACategories,
                     StringView ADescripteurs, IPtr<IFabriqueProgression> AFabriqueProgression);

  // The current page and the next older one; the period shown becomes what was read.
  void AfficherLesPremiersEvenements();
  // Reads older pages until the period is covered or the oldest page is read.
  void AfficherLesEvements(double APremierJour, double ADernierJour);
  // The new events of the current page (and older pages only while a whole page is new).
  void Raffraichir();

  void SetCategoriesSelectionnees(const std::set<String>& ALibelles);
  void SetColonneTri(TypeColListeEvenements AColonne);
  TypeColListeEvenements GetColonneTri() const { return FColonneTri; }
  // The events that pass the filter, groups not counted.
  int32_t NombreEvenementsAffiches();

  const String& GetCategories() const { return FCategories; }
  const std::set<String>& GetToutesCategories() const { return FToutesCategories; }
  const std::set<String>& GetCategoriesSelectionnees() const { return FCategoriesSelectionnees; }
  const TypeIntervalDateTime& GetPeriodeChargee() const { return FPeriodeChargee; }
  const TypeIntervalDateTime& GetPeriodeAffichee() const { return FPeriodeAffichee; }
  int32_t GetDernierIndice() const { return FDernierIndice; }
  bool GetToutCharge() const { return FToutCharge; }
  // Events whose date could not be read, skipped.
  int32_t GetNombreEvenementsIgnores() const { return FNombreIgnores; }

  bool FiltreLigneT(const TypeAffEvenement& AArticle) override;
  int ComparerPourTri(const void* AArticle1, const void* AArticle2) override;
  void RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t ANumero, const void* AArticle) override;

 protected:
  ~TTableAffEvenement() override = default;

 private:
  // One page read: whether an older page exists and the page was usable.
  bool ChargerJournal(int32_t AIndice);
  bool LireEvenements(const TNoeudXml& ARacine);
  bool LireEvenement(const TNoeudXml& AEvenement, int32_t APosition);
  uint32_t ArticleCategorie(const String& ALibelle);
  void Charger(const std::function<bool()>& AArret);
  void Reafficher();
  // The articles of the lowest and highest ranks, those being read left out; true when the ranks
  // are as a whole ranking writes them, one each from the lowest to the highest.
  bool NoterExtremes();
  // Ranks and shows only the articles a refresh added, when they all sort before or after the
  // others; false when the whole table must be ranked again.
  bool PlacerNouveaux();

  IPtr<ISourceJournalEvenements> FSource;
  String FCategories;
  String FDescripteurs;
  IPtr<IFabriqueProgression> FFabriqueProgression;
  std::set<std::pair<double, int32_t>> FRechercheDatePosition;
  std::map<String, uint32_t> FRechercheCategorie;
  std::set<String> FToutesCategories;
  std::set<String> FCategoriesSelectionnees;
  bool FFiltreCategoriesChoisi = false;
  TypeIntervalDateTime FPeriodeChargee;
  TypeIntervalDateTime FPeriodeAffichee;
  int32_t FDernierIndice = -1;
  bool FToutCharge = false;
  TypeColListeEvenements FColonneTri = TypeColListeEvenements::colDate;
  int32_t FNombreIgnores = 0;
  // The articles added since the refresh began, while it reads.
  std::vector<uint32_t> FNouveaux;
  bool FNoterNouveaux = false;
  // Kept by whole rankings and refreshes; another ranking is found by the ranks they no longer have.
  uint32_t FPremier = 0;
  uint32_t FDernier = 0;
  int32_t FRangPremier = 0;
  int32_t FRangDernier = 0;
};

class TFrameJournalDesEvenements;

// A column of the viewer's list; never editable.
class TInfoColonneListeEvenements final
    : public TKzInfoColonneSuppressionDefinirColonnesAEradiquer {
 public:
  KZ_CLASSE(TInfoColonneListeEvenements, TKzInfoColonneSuppressionDefinirColonnesAEradiquer)
  TInfoColonneListeEvenements(TKzSkinListe& AListe, TTableAffEvenement& ATable,
                              TypeColListeEvenements AColonne);

  bool GetInfosCell(uint32_t ANumero, TListQovDrawState& AState,
                    TypeInfosCell& AInfosCell) override;

 private:
  TTableAffEvenement& FTable;
  TypeColListeEvenements FColonne;
};

// The viewer's frame. Open it once with Ouvrir; a subclass adds its controls in
// CreerControlesSupplementaires and may refresh more in Rafraichir.
class TFrameJournalDesEvenements : public TImplemente<TKzSkinFrame, IActualisable> {
 public:
  KZ_CLASSE(TFrameJournalDesEvenements, TKzSkinFrame)
  TFrameJournalDesEvenements(TCleComposant ACle, TComponent* AOwner);

  void Ouvrir(const IPtr<ISourceJournalEvenements>& ASource, StringView ACategories,
              StringView ADescripteurs, const IPtr<IInformationApplication>& AInformation,
              const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente);
  virtual void Rafraichir();
  void Actualiser() override { Rafraichir(); }

  TTableAffEvenement* GetTable() const { return FTable; }
  const TTableElargissementsColonnes& GetElargissements() const { return FElargissements; }
  // The article shown at a data row (from 1); null when none.
  const TypeAffEvenement* ArticleDuRang(int32_t ARang) const;
  // The article numbers of the selected rows.
  std::vector<uint32_t> ArticlesSelectionnes() const;
  void SelectionnerArticles(const std::vector<uint32_t>& ANumeros);

  void DCDateChange(TObject* ASender);
  void BtnCategorieClick(TObject* ASender);
  void BtnRafraichirClick(TObject* ASender);
  void BtnAssistanceClick(TObject* ASender);
  void BoutonFamillesClick(TObject* ASender);
  void ListeEvenementsSurTrierColonnes(TObject* ASender, const std::vector<int32_t>& ATris);
  void ListeEvenementsSurAutoriserTri(TObject* ASender, int32_t AX, int32_t AY,
                                      const String& AColName, bool& AAccept);
  // The categories chosen as from the dialog's OK.
  void ChoisirCategories(const std::set<String>& ALibelles);

  TKzSkinListe* ListeEvenements = nullptr;
  TKzSkinPanel* PanelHaut = nullptr;
  TKzLabel* LabelDu = nullptr;
  TKzEditDateCalendar* DCDu = nullptr;
  TKzLabel* LabelAu = nullptr;
  TKzEditDateCalendar* DCAu = nullptr;
  TKzSkinPanel* PanelCat = nullptr;
  TKzButton* BtnCategorie = nullptr;
  TKzLabel* LabelCat = nullptr;
  TKzSkinPanel* PanelBas = nullptr;
  TKzButton* BtnRafraichir = nullptr;
  TKzFlatBoutonImage* BtnAssistance = nullptr;

 protected:
  void InitialiserFrame() override;
  void AvantDestruction() override;
  void DoPostResize() override;
  virtual void CreerControlesSupplementaires() {}
  void ActualiserListeEvenements();
  IPtr<ISourceJournalEvenements> GetSource() const { return FSource; }

 private:
  void DefinirColonnes();
  void GarderSelection();
  void RestaurerSelection();
  void Elargir();

  TTableElargissementsColonnes FElargissements;
  TTableAffEvenement* FTable = nullptr;
  std::vector<uint32_t> FSelection;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IAttente> FAttente;
  IPtr<ISourceJournalEvenements> FSource;
};

// The frame, opened, in a resizable general dialog titled ATitre with only its close button.
bool AfficherJournalDansDialogue(StringView ATitre, const IPtr<ISourceJournalEvenements>& ASource,
                                 StringView ACategories, StringView ADescripteurs,
                                 const IPtr<IInformationApplication>& AInformation,
                                 const IPtr<ISessionsClientsHttp>& ASessions,
                                 const IPtr<IAttente>& AAttente);
