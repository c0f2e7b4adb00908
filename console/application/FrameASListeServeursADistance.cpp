/*
 * Shows the remotely administered servers as a sorted, editable grid and carries accepted changes
 * through to the shared list. The frame builds the controls and owns the table; the content
 * answers the grid's requests from that table and changes the list first, the table second, so a
 * refused write leaves the display as it was. Lines are addressed by display number, which can
 * change when a name is edited, while list entries are addressed by IdentifiantUnique. The content
 * keeps a reference to the table, so the table is made before it and released after it.
 */
#include "console/application/FrameASListeServeursADistance.h"

#include <algorithm>
#include <string>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Listes/EditionTexteCellule.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/SaisiePort.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "CommunProduits/Transports/PortsTcp.h"
#include "console/application/EntiteAdministrable.h"

// The second argument of each entry ends the identifier given to ChargerChaine, as in
// FrameASListeServeursADistance_RS_Nom. A key renamed here must be renamed at its uses too.
KZ_CHAINE_RESSOURCE(FrameASListeServeursADistance, Nom, u"Nom");
KZ_CHAINE_RESSOURCE(FrameASListeServeursADistance, NomDomaine, u"Nom domaine");
KZ_CHAINE_RESSOURCE(FrameASListeServeursADistance, Port, u"Port");
KZ_CHAINE_RESSOURCE(FrameASListeServeursADistance, Description, u"Description");
KZ_CHAINE_RESSOURCE(FrameASListeServeursADistance, TitreListe,
                    u"Liste des serveurs administrés à distance");
KZ_CHAINE_RESSOURCE(FrameASListeServeursADistance, NouveauServeur,
                    u"Administrer un nouveau serveur");
KZ_CHAINE_RESSOURCE(FrameASListeServeursADistance, Administrer, u"Administrer");
KZ_CHAINE_RESSOURCE(FrameASListeServeursADistance, SupprimerAdministration,
                    u"Supprimer l'administration à distance");
KZ_CHAINE_RESSOURCE(
    FrameASListeServeursADistance, ConfirmationSuppression,
    u"Confirmez-vous la suppression de l'administration à distance de ce serveur ?");
KZ_CHAINE_RESSOURCE(FrameASListeServeursADistance, NomDejaUtilise,
                    u"Ce nom est déjà utilisé dans la liste !");
KZ_CHAINE_RESSOURCE(FrameASListeServeursADistance, CreationImpossible, u"Création impossible !");

namespace {

constexpr int32_t kMargeListe = 6;

// The lambda runs during static initialisation; the constant exists only to trigger that call,
// hence maybe_unused.
[[maybe_unused]] const bool kDescriptionFrameASListeServeursADistance = [] {
  EnregistrerDescription<TFrameASListeServeursADistance>(
      [](TFrameASListeServeursADistance& ACadre) { ACadre.SetBounds(0, 0, 640, 400); });
  return true;
}();

}  // namespace

// --- Table

void TTableAffServeurADistance::Recharger() {
  // Ajouter only inserts, so without this a reload would show the servers twice. Pointers from
  // GetLigne and line numbers taken earlier no longer hold afterwards.
  FLignes.clear();
  for (const TypeServeurAdministreADistance& serveur : FListe->GetServeurs())
    Ajouter({.Nom = serveur.Nom,
             .NomDomaine = serveur.AdresseServeur,
             .Port = serveur.PortServeur,
             .Description = serveur.Description,
             .IdentifiantUnique = serveur.Identifiant});
}

int32_t TTableAffServeurADistance::Ajouter(const TypeAffServeurADistance& ALigne) {
  // upper_bound finds the first line that sorts strictly after ALigne, so an equal name goes
  // behind those already there: with "Alpha" and "Paris" present, "paris" gets number 2. The
  // search needs FLignes sorted by Comparer, so lines must not be inserted any other way.
  const auto place =
      std::upper_bound(FLignes.begin(), FLignes.end(), ALigne,
                       [](const TypeAffServeurADistance& A, const TypeAffServeurADistance& B) {
                         return Comparer(A, B) < 0;
                       });
  return static_cast<int32_t>(FLignes.insert(place, ALigne) - FLignes.begin());
}

int32_t TTableAffServeurADistance::Remplacer(int32_t ALigne,
                                             const TypeAffServeurADistance& ANouvelle) {
  if (GetLigne(ALigne)) FLignes.erase(FLignes.begin() + ALigne);
  return Ajouter(ANouvelle);
}

const TypeAffServeurADistance* TTableAffServeurADistance::GetLigne(int32_t ALigne) const {
  // Checked before the cast to size_t, which would turn a negative number into a huge index. The
  // pointer returned points into FLignes and holds only until the table next changes.
  if (ALigne < 0 || ALigne >= GetNombre()) return nullptr;
  return &FLignes[static_cast<size_t>(ALigne)];
}

String TTableAffServeurADistance::TexteCellule(const TypeAffServeurADistance& ALigne,
                                               int32_t AColonne) {
  switch (AColonne) {
    case 1:
      return ALigne.Nom;
    case 2:
      return ALigne.NomDomaine;
    case 3:
      return DepuisUtf8(std::to_string(ALigne.Port));
    case 4:
      return ALigne.Description;
    default:
      return {};
  }
}

String TTableAffServeurADistance::TitreColonne(int32_t AColonne) {
  switch (AColonne) {
    case 1:
      return ChargerChaine(FrameASListeServeursADistance_RS_Nom);
    case 2:
      return ChargerChaine(FrameASListeServeursADistance_RS_NomDomaine);
    case 3:
      return ChargerChaine(FrameASListeServeursADistance_RS_Port);
    case 4:
      return ChargerChaine(FrameASListeServeursADistance_RS_Description);
    default:
      return {};
  }
}

int32_t TTableAffServeurADistance::Comparer(const TypeAffServeurADistance& A,
                                            const TypeAffServeurADistance& B) {
  // By the convention of CompareString, 1, 2 and 3 mean less, equal and greater; taking away
  // CSTR_EQUAL, which is 2, gives -1, 0 or 1. Only the names count, so 0 does not mean the same
  // server.
  return ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A.Nom, B.Nom) - CSTR_EQUAL;
}

// --- Content

TContenuServeursADistance::TContenuServeursADistance(
    TTableAffServeurADistance& ATable, IPtr<IListeServeursAdministresADistance> AListe,
    uint16_t APortDefaut)
    : TContenuSelec(false), FTable(ATable), FListe(std::move(AListe)), FPortDefaut(APortDefaut) {
  // Gives the creation line its port even before SurEtatCreation first receives cValidationDebut.
  FNouvelleLigne.Port = FPortDefaut;
}

bool TContenuServeursADistance::Charger(TListeSelec*, TypeLignesSelec&, TypeLignesSelec&,
                                        int32_t& ANombreLignes, bool) {
  // Only the count is handed over here; the texts are fetched cell by cell through
  // GetTexteCellule, so the table must be up to date before the grid asks.
  ANombreLignes = FTable.GetNombre();
  return false;
}

String TContenuServeursADistance::GetTexteCellule(TListeSelec*, int32_t ACol, int32_t ALigne) {
  const TypeAffServeurADistance* ligne = FTable.GetLigne(ALigne);
  return ligne ? TTableAffServeurADistance::TexteCellule(*ligne, ACol) : String();
}

String TContenuServeursADistance::GetTexteTitre(TListeSelec*, int32_t ACol, TypeLigneTitre) {
  return TTableAffServeurADistance::TitreColonne(ACol);
}

String TContenuServeursADistance::GetTexteTitreCourt(TListeSelec*, int32_t ACol, TypeLigneTitre) {
  return TTableAffServeurADistance::TitreColonne(ACol);
}

bool TContenuServeursADistance::SaisirTexte(TListeSelec* AListe, int32_t ALongueurMax,
                                            String& ATexte) {
  // The editor reports the key that ended the entry, which is not used afterwards. ATexte goes in
  // as the starting text and comes back as the typed one.
  TypeToucheDeValidation touche = tvAucune;
  return EditerTexteCellule(*AListe->GetGrille(), ALongueurMax, true, false, nullptr, touche,
                            ATexte, nullptr);
}

bool TContenuServeursADistance::EditerPort(TListeSelec* AListe, uint16_t& APort) {
  // Another edit still running is ended, and this one does not start.
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  // Typed apart from APort, which is assigned only after the last check, so a cancelled or refused
  // entry keeps the old port.
  String texte = PortEnTexte(APort);
  if (!SaisirTexte(AListe, kLongueurPort, texte)) return false;
  // Read after the typing, so the check uses the forbidden ports as they stand at validation.
  const std::vector<uint16_t> interdits = FListe->GetPortsInterdits();
  uint16_t port = 0;
  // Zero is refused even if the validation accepts the text, since SurEtatCreation takes port 0
  // for a missing value.
  if (!ValiderPortTexteSaisi(texte, true, interdits, port, true) || port == 0) return false;
  APort = port;
  return true;
}

bool TContenuServeursADistance::EditerValeur(TListeSelec* AListe, int32_t ACol,
                                             TypeAffServeurADistance& ALigne) {
  if (ACol == 3) return EditerPort(AListe, ALigne.Port);
  String* champ = nullptr;
  int32_t longueur = 0;
  switch (ACol) {
    case 1:
      champ = &ALigne.Nom;
      longueur = kLongueurNom;
      break;
    case 2:
      champ = &ALigne.NomDomaine;
      longueur = kLongueurNomDomaine;
      break;
    case 4:
      champ = &ALigne.Description;
      longueur = kLongueurDescription;
      break;
    default:
      return false;
  }
  String texte = *champ;
  if (!SaisirTexte(AListe, longueur, texte)) return false;
  // The editor stops at the length; a text from elsewhere is held to it as well.
  String valeur(Rogner(StringView(texte).substr(0, static_cast<size_t>(longueur))));
  // The cut comes before Rogner, so the limit applies to the text as typed: a name of 120
  // characters keeps at most its first 100. An empty result is accepted only for column 4, the
  // description.
  if (valeur.empty() && ACol != 4) return false;
  *champ = std::move(valeur);
  return true;
}

bool TContenuServeursADistance::EditerCellule(TListeSelec* AListe, TypeModeEditionSelec AMode,
                                              int32_t ACol, int32_t& ALigne) {
  if (AMode == cEditSelecNouveau) return EditerValeur(AListe, ACol, FNouvelleLigne);
  const TypeAffServeurADistance* existante = FTable.GetLigne(ALigne);
  if (!existante) return false;
  // A copy, so the table keeps the old value if the entry is cancelled or the list raises.
  TypeAffServeurADistance ligne = *existante;
  if (!EditerValeur(AListe, ACol, ligne)) return false;
  // Raises for an entry the list no longer holds: nothing is written.
  TypeServeurAdministreADistance serveur = FListe->GetServeur(ligne.IdentifiantUnique);
  // Only the edited field is put onto the entry just read, so the list's current values for the
  // other fields are kept.
  switch (ACol) {
    case 1:
      serveur.Nom = ligne.Nom;
      break;
    case 2:
      serveur.AdresseServeur = ligne.NomDomaine;
      break;
    case 3:
      serveur.PortServeur = ligne.Port;
      break;
    // Column 4: EditerValeur has already refused numbers outside 1 to 4.
    default:
      serveur.Description = ligne.Description;
      break;
  }
  // The list comes before the table: if it raises, the displayed line stays unchanged.
  FListe->ModifierServeur(ligne.IdentifiantUnique, serveur);
  // Handed back through the reference, because a changed name may give the line another number.
  ALigne = FTable.Remplacer(ALigne, ligne);
  return true;
}

void TContenuServeursADistance::SurEtatCreation(TListeSelec*, TypeEtatValidation AEtat) {
  if (AEtat == cValidationDebut) {
    // Clears what an earlier creation left behind. The empty value has port 0, so the default port
    // must be set again after it.
    FNouvelleLigne = {};
    FNouvelleLigne.Port = FPortDefaut;
    return;
  }
  if (AEtat != cValidationOk) return;
  // A creation begun past the first cells validates at the last one: an incomplete line is
  // dropped rather than written.
  if (FNouvelleLigne.Nom.empty() || FNouvelleLigne.NomDomaine.empty() || FNouvelleLigne.Port == 0)
    return;
  TypeServeurAdministreADistance serveur;
  serveur.AdresseServeur = FNouvelleLigne.NomDomaine;
  serveur.PortServeur = FNouvelleLigne.Port;
  serveur.Nom = FNouvelleLigne.Nom;
  serveur.Description = FNouvelleLigne.Description;
  TypeAffServeurADistance ligne = FNouvelleLigne;
  // The identifier comes from the list, so the entry is added there first; without it the new line
  // could not be edited or removed later. If this raises, the table gains no line.
  ligne.IdentifiantUnique = FListe->AjouterServeur(serveur);
  FTable.Ajouter(ligne);
}

bool TContenuServeursADistance::AutoriserSuppression(TListeSelec*, const TypeLignesSelec& ALignes,
                                                     String& AMessage) {
  // Removal is allowed for exactly one line. Its name is handed back in AMessage; the question
  // itself is asked by Supprimer.
  if (ALignes.size() != 1) return false;
  const TypeAffServeurADistance* ligne = FTable.GetLigne(ALignes.front());
  if (!ligne || ligne->Nom.empty()) return false;
  AMessage = ligne->Nom;
  return true;
}

bool TContenuServeursADistance::Supprimer(TListeSelec* AListe, const TypeLignesSelec& ALignes) {
  if (ALignes.empty()) return false;
  const TypeAffServeurADistance* ligne = FTable.GetLigne(ALignes.front());
  if (!ligne) return false;
  // Copied because Recharger below clears FLignes, which would leave the line pointer dangling.
  const String identifiant = ligne->IdentifiantUnique;
  if (ConfirmationSimple(ChargerChaine(FrameASListeServeursADistance_RS_ConfirmationSuppression),
                         u"") != mrYes)
    return false;
  FListe->SupprimerServeur(identifiant);
  FTable.Recharger();
  if (AListe) AListe->Actualiser(true);
  return false;
}

bool TContenuServeursADistance::GererException(int32_t, const Exception& AException) {
  // The type test also recognises exceptions derived from EResultatAnnulation; a false return
  // leaves the others to the caller.
  if (!dynamic_cast<const EResultatAnnulation*>(&AException)) return false;
  ErreurSimpleAvecTitre(ChargerChaine(FrameASListeServeursADistance_RS_NomDejaUtilise),
                        ChargerChaine(FrameASListeServeursADistance_RS_CreationImpossible));
  return true;
}

void TContenuServeursADistance::Administrer(TListeSelec* AListe,
                                            const IPtr<IInvocateurMultipleInterface>& AInvocateur) {
  if (!AListe || !AInvocateur) return;
  const TypeLignesSelec lignes = AListe->GetLignesSelectionnees();
  if (lignes.empty()) return;
  const TypeAffServeurADistance* ligne = FTable.GetLigne(lignes.front());
  if (!ligne) return;
  // A copy: switching may rebuild the page and this table with it.
  const String identifiant = ligne->IdentifiantUnique;
  AInvocateur->GetInvocateurDe<IAbonneDemandeActionSurEntiteAdministrable>()->BasculerVers(
      identifiant);
}

// --- Frame

TFrameASListeServeursADistance::TFrameASListeServeursADistance(
    TCleComposant ACle, TComponent* AOwner, TEntiteAdministrable& AEntite,
    IPtr<IListeServeursAdministresADistance> AListe, uint16_t APortDefaut, StringView ATitreListe,
    StringView ALibelleCreation)
    : TImplemente(ACle, AOwner),
      FEntite(AEntite),
      FListe(std::move(AListe)),
      FPortDefaut(APortDefaut),
      FTitreListe(ATitreListe),
      FLibelleCreation(ALibelleCreation) {}

// The content shares the frame's list and default port and refers to the frame's table. Charger
// calls this once, when it makes the table.
TContenuServeursADistance* TFrameASListeServeursADistance::CreerContenu(
    TTableAffServeurADistance& ATable) {
  return Creer<TContenuServeursADistance>(ATable, FListe, FPortDefaut);
}

void TFrameASListeServeursADistance::InitialiserFrame() {
  TImplemente::InitialiserFrame();
  SetAlign(alClient);

  CreerComposantDans(PanelPrincipal, this);
  PanelPrincipal->SetParent(this);
  PanelPrincipal->SetAlign(alClient);
  PanelPrincipal->SetBorderWidth(2);

  CreerComposantDans(PanelTitreListe, PanelPrincipal);
  PanelTitreListe->SetParent(PanelPrincipal);
  PanelTitreListe->SetAlign(alTop);
  PanelTitreListe->SetCaption(FTitreListe.empty()
                                  ? ChargerChaine(FrameASListeServeursADistance_RS_TitreListe)
                                  : FTitreListe);

  CreerComposantDans(PanelBouton, PanelPrincipal);
  PanelBouton->SetParent(PanelPrincipal);
  PanelBouton->SetAlign(alBottom);
  PanelBouton->SetHeight(40);
  CreerComposantDans(BtnAdministrer, PanelBouton);
  BtnAdministrer->SetParent(PanelBouton);
  BtnAdministrer->SetCaption(ChargerChaine(FrameASListeServeursADistance_RS_Administrer));
  BtnAdministrer->SetAlign(alRight);
  BtnAdministrer->SetAlignWithMargins(true);
  // Off until NotifierChangementSelection reports exactly one selected line.
  BtnAdministrer->SetEnabled(false);
  BtnAdministrer->OnClick =
      TNotifyEvent(this, &TFrameASListeServeursADistance::BtnAdministrerClick);

  CreerComposantDans(PanelListe, PanelPrincipal);
  PanelListe->SetParent(PanelPrincipal);
  PanelListe->SetAlign(alClient);

  FListeSelec = CreerComposant<TListeSelec>(PanelListe, static_cast<IContainerListeSelec*>(this));
  FListeSelec->SetParent(PanelListe);
  FListeSelec->SetAlign(alClient);
  // These numbers must match the cases of TexteCellule, TitreColonne and EditerValeur, which count
  // from 1.
  FListeSelec->DefinirColonnes({1, 2, 3, 4}, {140, 200, -70, 200});
  FListeSelec->DefinirColonnesEditables({1, 2, 3, 4}, {1, 2, 3, 4});
  FListeSelec->SetNombreLignesFixes(1);
  const String creation = FLibelleCreation.empty()
                              ? ChargerChaine(FrameASListeServeursADistance_RS_NouveauServeur)
                              : FLibelleCreation;
  FListeSelec->SetLibellesCreation(creation, creation);
  FListeSelec->SetAvecBoutonExportCSV(false);
  // The lambda captures the frame, so AvantDestruction clears it before the list is destroyed.
  FListeSelec->FSurClicDroit = [this](TListeSelec* AListe, int32_t, int32_t, TPoint APoint) {
    SurClicDroit(AListe, APoint);
  };
  FPopupMenu = CreerComposant<TPopupMenu>(this);

  // Comes last because the first Charger attaches the content to FListeSelec, which must already
  // exist with its columns set.
  Charger();
}

void TFrameASListeServeursADistance::AvantDestruction() {
  // The handler and the content are detached before the list is destroyed; then the content is
  // released, and the table last because the content refers to it. The tests let a frame through
  // whose controls were never made.
  if (FListeSelec) {
    FListeSelec->FSurClicDroit = nullptr;
    FListeSelec->DetacherContenu();
    Detruire(FListeSelec);
    FListeSelec = nullptr;
  }
  if (FContenu) FContenu->Liberer();
  FContenu = nullptr;
  FTable.reset();
  TImplemente::AvantDestruction();
}

void TFrameASListeServeursADistance::Charger() {
  // A missing table marks the first call. The table is filled before SetContenu, so a count asked
  // for while attaching is right. Later calls keep both objects and only refresh them.
  if (!FTable) {
    FTable = std::make_unique<TTableAffServeurADistance>(FListe);
    FContenu = CreerContenu(*FTable);
    FTable->Recharger();
    FListeSelec->SetContenu(FContenu, {cSelecAvecMultiSelection, cSelecAvecLigneNouveau,
                                       cSelecEditableDoubleClic, cSelecSansBoutonRecherche});
    return;
  }
  FTable->Recharger();
  FListeSelec->Actualiser(true);
}

void TFrameASListeServeursADistance::NotifierChangementSelection(IListeSelec* AListe) {
  if (BtnAdministrer && AListe)
    BtnAdministrer->SetEnabled(AListe->GetLignesSelectionnees().size() == 1);
}

void TFrameASListeServeursADistance::BtnAdministrerClick(TObject*) {
  // Serves the button and the popup item alike, acting on the current selection. Nothing may use
  // the frame after this call, since switching can rebuild the page.
  if (FContenu) FContenu->Administrer(FListeSelec, FEntite.GetInvocateurDemandesAction());
}

void TFrameASListeServeursADistance::SupprimerAdministrationClick(TObject*) {
  if (!FContenu) return;
  // Acts on the lines recorded when the menu was built, whatever the selection has become since.
  FContenu->Supprimer(FListeSelec, FLignesMenu);
  FListeSelec->Actualiser(true);
}

void TFrameASListeServeursADistance::InitialiserPopupMenuListeServeurs(
    TPopupMenu& AMenu, const TypeLignesSelec& ALignes) {
  // Emptied before the test, because an empty menu is how SurClicDroit learns that there is
  // nothing to offer.
  AMenu.GetItems()->Clear();
  if (ALignes.size() != 1 || !FTable || !FTable->GetLigne(ALignes.front())) return;
  auto* administrer = CreerComposant<TMenuItem>(&AMenu);
  administrer->Caption = ChargerChaine(FrameASListeServeursADistance_RS_Administrer);
  administrer->OnClick = TNotifyEvent(this, &TFrameASListeServeursADistance::BtnAdministrerClick);
  AMenu.GetItems()->Add(administrer);
  auto* supprimer = CreerComposant<TMenuItem>(&AMenu);
  supprimer->Caption = ChargerChaine(FrameASListeServeursADistance_RS_SupprimerAdministration);
  FLignesMenu = ALignes;
  supprimer->OnClick =
      TNotifyEvent(this, &TFrameASListeServeursADistance::SupprimerAdministrationClick);
  AMenu.GetItems()->Add(supprimer);
}

void TFrameASListeServeursADistance::SurClicDroit(TListeSelec* AListe, TPoint APoint) {
  InitialiserPopupMenuListeServeurs(*FPopupMenu, AListe->GetLignesSelectionnees());
  if (FPopupMenu->GetItems()->GetCount() == 0) return;
  // Popup takes screen coordinates, while the click arrives in those of the grid.
  const TPoint ecran = AListe->GetGrille()->ClientToScreen(APoint);
  FPopupMenu->Popup(ecran.X, ecran.Y);
}

void TFrameASListeServeursADistance::PanelPrincipalResize() {
  if (!FListeSelec || !PanelPrincipal) return;
  // With a panel 400 high and the list's top at 30, the minimum height is 400 - 30 - 6 = 364. max
  // stops a very small panel from giving a negative size.
  FListeSelec->SetHauteurMin(
      std::max(0, PanelPrincipal->GetHeight() - FListeSelec->GetTop() - kMargeListe));
  FListeSelec->SetWidth(std::max(0, PanelPrincipal->GetWidth() - kMargeListe));
}

void TFrameASListeServeursADistance::DoPostResize() {
  TImplemente::DoPostResize();
  PanelPrincipalResize();
}

TControl* TInstanciateurFrameASListeServeursADistance::CreerFrame(TComponent* AOwner) {
  return CreerComposant<TFrameASListeServeursADistance>(AOwner, GetEntite(), FListe, FPortDefaut,
                                                        FTitreListe, FLibelleCreation);
}
