// The column chooser and the table viewer, reached through the application's list services.
#include <algorithm>

#include "CommunProduits/Affichage/Controles/InterfacesFiche.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/InstanciateursServicesListe.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Xi/RangsIndex.h"

namespace {

// Handed to the table viewer: its choice of an article selects that row of the list.
class THandlerEventFicheVisuTableAff final
    : public TImplemente<TObjetInterfacable, IHandlerEventFicheVisuTableAff> {
 public:
  explicit THandlerEventFicheVisuTableAff(TKzCustomSkinListe& ASkinListe)
      : TImplemente(true), FSkinListe(ASkinListe) {}
  // The result tells the viewer whether the article has a row in the current display order; on
  // false the selection stays as it was.
  bool SurChoixArticle(uint32_t ANumero) override {
    return FSkinListe.SelectionnerArticle(ANumero);
  }

 private:
  // The host frees the viewer, and so this handler, before it goes.
  TKzCustomSkinListe& FSkinListe;
};

bool ContientNom(const std::vector<String>& ANoms, StringView ANom) {
  return std::find(ANoms.begin(), ANoms.end(), ANom) != ANoms.end();
}

}  // namespace

// Builds one descriptor for each column that has info, then sorts them for the chooser. The four
// name lists only set flags on columns the list already has: a name that matches no column is
// ignored and adds nothing.
std::vector<TypeDescriptifColonne> TKzCustomSkinListe::DescripteursColonnes(
    const std::vector<String>& AFixes, const std::vector<String>& ACachees,
    const std::vector<String>& AAvecPalette, const std::vector<String>& ACumulables) {
  std::vector<TypeDescriptifColonne> descripteurs;
  for (int32_t numero = 1; numero <= GetNombreColonnes(); ++numero) {
    TAbstractInfoColonne* colonne = GetInfoColonne(numero);
    // A number without info is skipped, so the result can be shorter than GetNombreColonnes().
    if (!colonne) continue;
    TypeDescriptifColonne descripteur;
    descripteur.Nom = colonne->Nom;
    // The order rank is taken down by one: rank 1 becomes 0 in the descriptor.
    descripteur.Rang = GetRangOrdreColonne(numero) - 1;
    descripteur.IndexSurcolonne = 0;
    // The groups' titles from the outermost, then the column's own.
    String libelle;
    // The last fixed row holds the columns' own titles, so only the rows above it are searched for
    // groups. With three fixed rows, groups "A" and "B" over column "C" give "A > B > C"; with one
    // fixed row the loop does not run. A row without a group for the column adds nothing.
    for (int32_t ligne = 0; ligne < GetFixedRows() - 1; ++ligne)
      if (TGroupeColonne groupe; FVeskListe->TrouverGroupeParNom(colonne->Nom, groupe, ligne))
        libelle += groupe.Titre + u" > ";
    descripteur.LibelleLong = String(Rogner(libelle + colonne->TitreLong));
    descripteur.LibelleCourt = colonne->TitreCourt;
    descripteur.Hint = colonne->HintCelluleTitre();
    descripteur.Visible = colonne->Affichee;
    const int32_t rangAffichage = GetRangAffichageColonne(numero);
    // With two fixed columns, display ranks 1 and 2 are fixed by position, and rank 3 only if
    // AFixes names it. The test above 0 keeps a column without a display rank from passing as
    // fixed.
    descripteur.Fixe =
        (rangAffichage > 0 && rangAffichage <= GetFixedCols()) || ContientNom(AFixes, colonne->Nom);
    descripteur.ToujoursVisible = descripteur.Fixe || colonne->ToujoursVisible;
    descripteur.Cachee = ContientNom(ACachees, colonne->Nom);
    descripteur.Cumulable = ContientNom(ACumulables, colonne->Nom);
    descripteur.AvecImgPaletteCouleur = ContientNom(AAvecPalette, colonne->Nom);
    descripteur.FixedRight = colonne->FCadran == cRight;
    descripteur.Image = colonne->GetImage();
    descripteur.InfoPlimFont = colonne->GetPlimFontTitre();
    descripteurs.push_back(std::move(descripteur));
  }
  TUtilitaireDescriptifColonne::Trier(descripteurs);
  return descripteurs;
}

// Returns true only when the chooser is closed with mrOk; without services, creator or form it
// returns false. ANombreCumuls goes in as the starting count and is written back only on mrOk, so
// a cancelled dialog leaves the caller's value alone.
bool TKzCustomSkinListe::PersonnaliserListe(const std::vector<String>& AFixes,
                                            const std::vector<String>& ACachees,
                                            const std::vector<String>& AAvecPalette,
                                            const std::vector<String>& ACumulables,
                                            int32_t& ANombreCumuls, int32_t ANombreCumulsMax,
                                            const IPtr<IDecorateurChoixColonne>& ADecorateur,
                                            bool AAvecParDefaut) {
  if (StatistiquesOuvertes()) SurFermetureStatistiques();
  FVeskListe->ReinitialiserZoom(true);
  bool reponse = true;
  // Sent before the chooser is known to exist, while pcApresModale is sent only after mrOk. A
  // handler cannot count on receiving the two in pairs.
  if (OnActionPersoColonne) OnActionPersoColonne(this, pcAvantModale, reponse);
  const IPtr<IInstanciateursServicesListe> services = InstanciateursServicesListe();
  const IPtr<IInstanciateurFicheChoixColonne> instanciateur =
      services ? services->GetInstanciateurFicheChoixColonne() : nullptr;
  if (!instanciateur) return false;
  const IPtr<IFicheCPChoixColonne> choix = instanciateur->CreerFiche(GetParentForm(this));
  if (!choix) return false;
  const std::vector<TypeDescriptifColonne> descripteurs =
      DescripteursColonnes(AFixes, ACachees, AAvecPalette, ACumulables);
  // Two columns when a column has a short title of its own.
  const bool deuxColonnes =
      std::any_of(descripteurs.begin(), descripteurs.end(), [](const TypeDescriptifColonne& D) {
        // One column is enough. The long title includes the group titles, so a short title "Qty"
        // differs from "Stock > Qty" even when the column's own long title is also "Qty".
        return !D.LibelleCourt.empty() && D.LibelleCourt != D.LibelleLong;
      });
  bool resultat = false;
  // From here on the decorator must be released on each way out, so an exception is caught, the
  // release made and the exception passed on.
  try {
    choix->Initialiser(descripteurs, static_cast<int32_t>(ACumulables.size()),
                       u"Personnalisation de la liste", false, ANombreCumuls, ANombreCumulsMax,
                       deuxColonnes);
    if (AAvecParDefaut)
      choix->AfficherBoutonLargeursParDefaut(
          TNotifyEvent(this, &TKzCustomSkinListe::LargeursParDefautClick));
    if (ADecorateur) choix->DefinirDecorateur(ADecorateur);
    if (choix->ShowModal() == mrOk) {
      resultat = true;
      std::vector<std::pair<String, bool>> liste;
      choix->GetResultat(liste);
      // The columns are applied and the count updated before pcApresModale is sent, so the handler
      // finds the list in its new state.
      FVeskListe->AppliquerListeColonnes(liste);
      ANombreCumuls = choix->GetNombreCumuls();
      if (OnActionPersoColonne) OnActionPersoColonne(this, pcApresModale, reponse);
    }
  } catch (...) {
    choix->LibererDecorateur();
    throw;
  }
  choix->LibererDecorateur();
  return resultat;
}

// The handler of OnActionPersoColonne may set the flag to false to take the reset over; without a
// handler the list resets the widths itself.
void TKzCustomSkinListe::LargeursParDefautClick(TObject*) {
  bool parLaListe = true;
  if (OnActionPersoColonne) OnActionPersoColonne(this, pcParDefaut, parLaListe);
  if (!parLaListe) return;
  // Only the displayed columns are walked, by rank from 1; the others keep their width.
  const TTableInfoColonneOrdonnee& affichees = FVeskListe->GetColonnesAffichees();
  for (int32_t rang = 1; rang <= affichees.Count(); ++rang)
    if (TAbstractInfoColonne* colonne = affichees.GetColonneParRang(rang))
      SetLargeurColonneNumero(colonne->Numero, colonne->GetLargeurDefaultAuDPI());
}

// Keeps one viewer at a time: while FVisualiseur is set, a new call only shows that form again.
void TKzCustomSkinListe::AfficherVisualiseur() {
  if (FVisualiseur) {
    if (const IPtr<IWindowForm> fiche = Supports<IWindowForm>(FVisualiseur)) fiche->Show();
    return;
  }
  const IPtr<IInstanciateursServicesListe> services = InstanciateursServicesListe();
  const IPtr<IInstanciateurVisuTableAff> instanciateur =
      services ? services->GetInstanciateurVisuTableAff() : nullptr;
  if (!instanciateur) return;
  // The viewer is placed from the right edge of the grid or of the vertical scroll bar, whichever
  // is further. A grid 400 wide with a bar at 400, 17 wide, gives 417.
  const int32_t droite =
      std::max(FVeskListe->GetWidth(), FAscenseurV->GetLeft() + FAscenseurV->GetWidth());
  FVisualiseur = instanciateur->CreerFicheVisuTableAff(
      this, ClientToScreen({droite, 0}), GetInterfaceur(),
      CreerReference<IHandlerEventFicheVisuTableAff, THandlerEventFicheVisuTableAff>(*this),
      GetKzSkinData(), FVisualiseurAvecOptions);
  // Closing the form must clear FVisualiseur, or the next call would try to show the closed form
  // instead of creating one.
  if (const IPtr<IWindowForm> fiche = Supports<IWindowForm>(FVisualiseur))
    fiche->SetOnClose(TCloseEvent(this, &TKzCustomSkinListe::FermetureVisualiseur));
}

void TKzCustomSkinListe::FermetureVisualiseur(TObject*, TCloseAction&) { FVisualiseur = nullptr; }

// The close event is detached before the reference is dropped, so a close that comes with the
// release, or later, cannot call back into this list.
void TKzCustomSkinListe::LibererVisualiseur() {
  if (!FVisualiseur) return;
  if (const IPtr<IWindowForm> fiche = Supports<IWindowForm>(FVisualiseur))
    fiche->SetOnClose(TCloseEvent());
  FVisualiseur = nullptr;
}

// Turns an article number into its rank in the display order, since the grid selects by rank. Rank
// 0 stands for no adapter, no order or a number absent from the order, and leaves the selection
// untouched.
bool TKzCustomSkinListe::SelectionnerArticle(uint32_t ANumero) {
  IInterfaceurListe* interfaceur = FVeskListe->GetInterfaceur().get();
  TIndexComparaison_* ordre = interfaceur ? interfaceur->GetOrdreAffichage() : nullptr;
  const int32_t rang = ordre ? RangIndexDuNumero(*ordre, ANumero) : 0;
  if (rang == 0) return false;
  FVeskListe->SetLignesSelectionnees({static_cast<uint32_t>(rang)});
  FVeskListe->RendreSelectionVisible();
  return true;
}
