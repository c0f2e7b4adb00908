// The structure spy's property panel: the identity grid and the log at the bottom left, the
// options, colours and box model at the bottom right, and their editing handlers.

#include <algorithm>
#include <optional>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionPasAPas.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Plateforme/PanneauxDisposition.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/DialogueCouleur.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "console/outils/FicheEspionStructureF11.h"

namespace {

// In pixels at 96 PPI; CreerGrille scales it for the grid rows.
constexpr int32_t kHauteurLigne = 20;
// The order is that of the VCL's TAlign values, and the item order of CBAlign follows it.
constexpr StringView kNomsAlignements[] = {u"alNone",  u"alTop",    u"alBottom", u"alLeft",
                                           u"alRight", u"alClient", u"alCustom"};
// Three runs of four: bounds, margins, padding. CreerPanneauDroit relies on the runs starting at
// 0, 4 and 8, and builds the component names from these texts, so EdBoxModel may not be longer
// than this table.
constexpr StringView kLibellesBoxModel[] = {u"Left",   u"Top",   u"Width",   u"Height",
                                            u"MgLeft", u"MgTop", u"MgRight", u"MgBottom",
                                            u"PdLeft", u"PdTop", u"PdRight", u"PdBottom"};
// The position of a text is its index in CBCtrlInfos. The bound makes one text too many a compile
// error, but one too few would give an empty entry.
constexpr StringView kLibellesModes[kNombreModesSurimpression] = {
    u"Ctrl + (Fils directs avec leur TabOrder)",
    u"Ctrl + Margins/Padding",
    u"Zone cliente et non cliente du Ctrl",
    u"Voir tous les ctrl identiques de la fiche/frame/scrollbox",
    u"Voir tous les ctrl identiques de la treeview",
    u"Sans surimpression"};

// The AutoSize of the controls that have one here, in the order the panel tests them; none for
// the others (the layer's windowed controls have no AutoSize of their own).
std::optional<bool> AutoSizeDe(TControl& AControle) {
  if (auto* libelle = dynamic_cast<TLabel*>(&AControle)) return libelle->GetAutoSize();
  if (auto* bouton = dynamic_cast<TKzButton*>(&AControle)) return bouton->GetAutoSize();
  if (auto* radio = dynamic_cast<TKzRadioButton*>(&AControle)) return radio->GetAutoSize();
  if (auto* boite = dynamic_cast<TKzCustomCheckBox*>(&AControle)) return boite->GetAutoSize();
  return std::nullopt;
}

// Tests the same types in the same order as AutoSizeDe, so the box changes the property it
// displays. Other controls are left alone without a word, which lets a mixed selection go through.
void ModifierAutoSize(TControl& AControle, bool AValeur) {
  if (auto* libelle = dynamic_cast<TLabel*>(&AControle))
    libelle->SetAutoSize(AValeur);
  else if (auto* bouton = dynamic_cast<TKzButton*>(&AControle))
    bouton->SetAutoSize(AValeur);
  else if (auto* radio = dynamic_cast<TKzRadioButton*>(&AControle))
    radio->SetAutoSize(AValeur);
  else if (auto* boite = dynamic_cast<TKzCustomCheckBox*>(&AControle))
    boite->SetAutoSize(AValeur);
}

// Shows a bar by giving it something to scroll: the range is the client extent plus the thickness
// of a scroll bar. With a client width of 300 and a metric of 17 the range is 317, more than fits.
// Hiding sets the range back to 0.
void DefinirBarre(TScrollingWinControl& AControle, TScrollBarKind AGenre, bool AVisible) {
  TControlScrollBar& barre =
      AGenre == sbHorizontal ? *AControle.GetHorzScrollBar() : *AControle.GetVertScrollBar();
  // Taken before the bar is switched, as showing or hiding it can change the client area.
  const int32_t etendue =
      AGenre == sbHorizontal ? AControle.GetClientWidth() : AControle.GetClientHeight();
  const int32_t metrique = GetSystemMetricsForDpi(
      AGenre == sbHorizontal ? SM_CXVSCROLL : SM_CYVSCROLL, PpiFiche(AControle));
  barre.SetVisible(AVisible);
  barre.SetRange(AVisible ? etendue + metrique : 0);
}

TScrollStyle StyleBarres(bool AHorizontale, bool AVerticale) {
  if (AHorizontale) return AVerticale ? ssBoth : ssHorizontal;
  return AVerticale ? ssVertical : ssNone;
}

}  // namespace

// With a handler set, the double click stops here and TPanel does not see it; without one it
// follows the inherited path.
void TPastilleCouleur::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_LBUTTONDBLCLK && OnDblClick) {
    OnDblClick(this);
    return;
  }
  TPanel::WndProc(AMessage);
}

// The form owns the label while AParent displays it. AutoSize is turned off so that the text does
// not set the size, and the label fills its parent or cell until a caller gives it another
// alignment, as empiler does.
TKzLabel* TFicheEspionStructureF11::CreerLibelle(TWinControl* AParent, StringView ACaption) {
  TKzLabel* libelle = nullptr;
  CreerComposantDans(libelle, this);
  libelle->SetAutoSize(false);
  libelle->SetParent(AParent);
  libelle->SetAlign(alClient);
  libelle->Layout = tlCenter;
  libelle->SetCaption(ACaption);
  return libelle;
}

TKzEdit* TFicheEspionStructureF11::CreerEdition(TWinControl* AParent, bool ALectureSeule) {
  TKzEdit* edition = nullptr;
  CreerComposantDans(edition, this);
  edition->SetParent(AParent);
  edition->SetAlign(alClient);
  edition->SetReadOnly(ALectureSeule);
  return edition;
}

// Sizes are given for 96 PPI. Absolute ones are scaled to the form's PPI, so 70 becomes 105 at 144
// PPI, while percentages are shares and stay as they are. The grid is returned without a place:
// the caller aligns or stacks it.
TGridPanel* TFicheEspionStructureF11::CreerGrille(TWinControl* AParent,
                                                  std::initializer_list<TCellItem> AColonnes,
                                                  std::initializer_list<TCellItem> ALignes) {
  const auto dpi = [this](std::initializer_list<TCellItem> AItems) {
    std::vector<TCellItem> items(AItems);
    for (TCellItem& item : items)
      if (item.SizeStyle == ssAbsolute)
        item.Value = MulDiv(static_cast<int32_t>(item.Value), GetCurrentPPI(), 96);
    return items;
  };
  TGridPanel* grille = nullptr;
  CreerComposantDans(grille, this);
  grille->BevelOuter = bvNone;
  grille->ShowCaption = false;
  grille->ColumnCollection = dpi(AColonnes);
  grille->RowCollection = dpi(ALignes);
  grille->SetParent(AParent);
  return grille;
}

// Has to run before RemplirOptions and the editing handlers, which use the controls created here
// and in CreerPanneauDroit without testing them for null.
void TFicheEspionStructureF11::CreerPanneauBas() {
  CreerComposantDans(PanelBottom, this);
  PanelBottom->SetParent(this);
  PanelBottom->SetAlign(alBottom);
  PanelBottom->SetHeight(220);
  PanelBottom->SetPadding({2, 2, 2, 2});
  CreerPanneauDroit();

  // The middle column, a share of what the fixed ones leave, takes the rest at every size.
  constexpr TCellItem kFixe20{ssAbsolute, kHauteurLigne};
  // Rows 0 to 4 hold the identity, row 5 the text editor, row 6 the log, which takes the height
  // left over, and row 7 the information strip. The cell numbers used below and in
  // CreerLignesUnites depend on this order.
  GridNames = CreerGrille(
      PanelBottom, {{ssAbsolute, 70}, {ssPercent, 100}, {ssAbsolute, 96}},
      {kFixe20, kFixe20, kFixe20, kFixe20, kFixe20, kFixe20, {ssPercent, 100}, {ssAbsolute, 14}});
  GridNames->SetAlign(alClient);
  GridNames->SetAlignWithMargins(true);
  GridNames->SetMargins({0, 0, 5, 0});
  // Over two columns, or one when the row ends with a button.
  const auto ligne = [this](int32_t ARang, StringView ALibelle, TKzEdit*& AEdition,
                            int32_t AColonnes = 2) {
    GridNames->SetControlCell(CreerLibelle(GridNames, ALibelle), 0, ARang);
    AEdition = CreerEdition(GridNames, true);
    GridNames->SetControlCell(AEdition, 1, ARang, AColonnes);
  };
  ligne(0, u"Name", EdName);
  ligne(1, u"Unit ", EdUnit, 1);
  ligne(2, u"Class Unit ", EdClassUnit, 1);
  ligne(3, u"Owner", EdOwner);
  ligne(4, u"Class ", EdClassName);
  // Needs GridNames to exist, and fills the third column that the two unit rows left free.
  CreerLignesUnites();

  CreerComposantDans(CBChangeString, this);
  CBChangeString->SetParent(GridNames);
  CBChangeString->SetAlign(alClient);
  GridNames->SetControlCell(CBChangeString, 0, 5);
  for (const StringView propriete : {u"Caption", u"Hint", u"Name"})
    CBChangeString->GetItems()->Add(propriete);
  // Chosen before the handler is attached, so this first selection does not reach
  // CBChangeStringChange.
  CBChangeString->SetItemIndex(0);
  CBChangeString->OnChange = TNotifyEvent(this, &TFicheEspionStructureF11::CBChangeStringChange);
  // Editable, unlike the identity fields above: its text is what the button beside it is there to
  // apply.
  EdCaption = CreerEdition(GridNames, false);
  GridNames->SetControlCell(EdCaption, 1, 5);
  CreerComposantDans(BtnAppliquerTexte, this);
  BtnAppliquerTexte->SetParent(GridNames);
  BtnAppliquerTexte->SetAlign(alClient);
  BtnAppliquerTexte->SetCaption(u"▶ Appliquer Texte");
  BtnAppliquerTexte->OnClick =
      TNotifyEvent(this, &TFicheEspionStructureF11::BtnAppliquerTexteClick);
  GridNames->SetControlCell(BtnAppliquerTexte, 2, 5);

  CreerComposantDans(HVLog, this);
  HVLog->SetParent(GridNames);
  HVLog->SetAlign(alClient);
  HVLog->GetFont()->SetName(u"Courier New");
  HVLog->GetFont()->SetStyle(0);
  GridNames->SetControlCell(HVLog, 0, 6, 3);
  LblInfos = CreerLibelle(GridNames, u"");
  // A transparent label would let its parent show through instead of the grey set next. That grey
  // has three equal bytes, so the order of the channels in TColor makes no difference.
  LblInfos->Transparent = false;
  LblInfos->SetColor(0xE2E2E2);
  LblInfos->GetFont()->SetColor(clBlack);
  GridNames->SetControlCell(LblInfos, 0, 7, 3);
}

void TFicheEspionStructureF11::CreerLignesUnites() {
  const auto bouton = [this](TWinControl* AParent, StringView ACaption,
                             void (TFicheEspionStructureF11::*AClic)(TObject*)) {
    TKzButton* resultat = nullptr;
    CreerComposantDans(resultat, this);
    resultat->SetParent(AParent);
    resultat->SetAlign(alClient);
    resultat->SetCaption(ACaption);
    resultat->OnClick = TNotifyEvent(this, AClic);
    return resultat;
  };
  // A grid cell takes one control, so this panel groups two in the third column of the unit row:
  // the arrow at the right with a fixed width, and the open button over the rest.
  CreerComposantDans(PanelUnit, this);
  PanelUnit->SetParent(GridNames);
  PanelUnit->SetAlign(alClient);
  PanelUnit->BevelOuter = bvNone;
  PanelUnit->ShowCaption = false;
  GridNames->SetControlCell(PanelUnit, 2, 1);
  CreerComposantDans(BtnDropDownUses, this);
  BtnDropDownUses->SetParent(PanelUnit);
  BtnDropDownUses->SetAlign(alRight);
  // Scaled by hand because this width does not pass through CreerGrille: 20 becomes 30 at 144 PPI.
  BtnDropDownUses->SetWidth(MulDiv(20, GetCurrentPPI(), 96));
  BtnDropDownUses->SetGlyphe(C_icon_angle_down, clNone);
  BtnDropDownUses->OnClick = TNotifyEvent(this, &TFicheEspionStructureF11::BtnDropDownUsesClick);
  CreerComposantDans(PopupMenuUses, this);
  // Attached empty; BtnDropDownUsesClick fills the menu at each click.
  BtnDropDownUses->SetMenuDeroulant(PopupMenuUses);
  BtnOpenUnit = bouton(PanelUnit, u"OPEN UNIT", &TFicheEspionStructureF11::BtnOpenUnitClick);
  BtnOpenClassUnit =
      bouton(GridNames, u"OPEN CLASS UNIT", &TFicheEspionStructureF11::BtnOpenClassUnitClick);
  GridNames->SetControlCell(BtnOpenClassUnit, 2, 2);
}

// Lays the parts out in the order of the calls, so moving a block moves it on screen. The heights
// add up to 216: four strips of 22, three titles of 16, three grid rows of 20 and a box of 20.
// That is the 220 of PanelBottom less its padding of 2 at top and bottom, so a new part needs a
// taller panel.
void TFicheEspionStructureF11::CreerPanneauDroit() {
  CreerComposantDans(PanelRight, this);
  PanelRight->SetParent(PanelBottom);
  PanelRight->SetAlign(alRight);
  PanelRight->SetWidth(406);

  // Top to bottom: each part placed below the one before.
  int32_t haut = 0;
  // The running offset haut is both the top of this part and, once increased, that of the next:
  // the first title covers 0 to 16, the first strip 16 to 38, the second 38 to 60.
  const auto empiler = [&](TControl* APartie, int32_t AHauteur) {
    APartie->SetParent(PanelRight);
    // Labels arrive aligned to the client area, which would override the bounds set next. The
    // anchors then let the part follow the panel's width while keeping its height.
    APartie->SetAlign(alNone);
    APartie->SetBounds(0, haut, PanelRight->GetClientWidth(), AHauteur);
    APartie->SetAnchors(akLeft | akTop | akRight);
    haut += AHauteur;
  };
  const auto titre = [&](StringView ATexte) {
    TKzLabel* libelle = CreerLibelle(PanelRight, ATexte);
    libelle->GetFont()->SetStyle(fsBold);
    empiler(libelle, 16);
  };
  // A row of parts in their creation order.
  const auto bandeau = [&]() {
    // Wrapping is off because the strip is one line high: a box sent to a second line would fall
    // outside it.
    TFlowPanel* panneau = nullptr;
    CreerComposantDans(panneau, this);
    panneau->BevelOuter = bvNone;
    panneau->ShowCaption = false;
    panneau->SetAutoWrap(false);
    empiler(panneau, 22);
    return panneau;
  };
  // One handler serves a whole family of boxes. CaseDefilementClick, for instance, ignores its
  // sender and reads both scroll boxes.
  const TNotifyEvent propriete(this, &TFicheEspionStructureF11::CaseProprieteClick);
  const TNotifyEvent defilement(this, &TFicheEspionStructureF11::CaseDefilementClick);
  const TNotifyEvent styles(this, &TFicheEspionStructureF11::StyleElementsClick);

  titre(u" Options");
  TFlowPanel* options = bandeau();
  CBEnabled = CreerCase(options, u"Enabled", alNone, propriete);
  CBVisible = CreerCase(options, u"Visible", alNone, propriete);
  CBShowHint = CreerCase(options, u"ShowHint", alNone, propriete);
  CreerComposantDans(EdFontSize, this);
  EdFontSize->SetParent(options);
  EdFontSize->SetWidth(74);
  EdFontSize->SetMinValue(5);
  EdFontSize->SetMaxValue(72);
  EdFontSize->SetIncrement(1);
  EdFontSize->SetHint(u"FontSize");
  EdFontSize->SetShowHint(true);
  EdFontSize->OnChange = TNotifyEvent(this, &TFicheEspionStructureF11::EdFontSizeChange);
  TFlowPanel* options2 = bandeau();
  CBAutosize = CreerCase(options2, u"Autosize", alNone,
                         TNotifyEvent(this, &TFicheEspionStructureF11::CaseAutosizeClick));
  CBDoubleBuffered = CreerCase(options2, u"DoubleBuffered", alNone, TNotifyEvent());
  // The layer draws every window through a buffer: there is nothing to switch.
  CBDoubleBuffered->SetEnabled(false);
  CBHScroll = CreerCase(options2, u"HScroll", alNone, defilement);
  CBVScroll = CreerCase(options2, u"VScroll", alNone, defilement);
  TFlowPanel* styleElements = bandeau();
  TKzLabel* libelleStyles = CreerLibelle(styleElements, u"StyleElements");
  // Inside a flow panel the label needs a size of its own, so the client alignment given by
  // CreerLibelle is undone first.
  libelleStyles->SetAlign(alNone);
  libelleStyles->SetBounds(0, 0, 100, kHauteurLigne);
  CBseBorder = CreerCase(styleElements, u"seBorder", alNone, styles);
  CBseClient = CreerCase(styleElements, u"seClient", alNone, styles);
  CBseFont = CreerCase(styleElements, u"seFont", alNone, styles);

  // Two triples of label, text and swatch. No cell is assigned: the controls take the cells in
  // creation order, so the first call of couleur fills columns 0 to 2 and the second 3 to 5.
  GridColor = CreerGrille(PanelRight,
                          {{ssAbsolute, 40},
                           {ssPercent, 50},
                           {ssAbsolute, kHauteurLigne},
                           {ssAbsolute, 40},
                           {ssPercent, 50},
                           {ssAbsolute, kHauteurLigne}},
                          {{ssPercent, 100}});
  empiler(GridColor, 22);
  // The text and the swatch share the double-click handler, so either one opens the colour dialog.
  const auto couleur = [this](StringView ALibelle, TKzEdit*& AEdition, TPastilleCouleur*& APastille,
                              TNotifyEvent ADoubleClic) {
    CreerLibelle(GridColor, ALibelle);
    AEdition = CreerEdition(GridColor, true);
    AEdition->OnDblClick = ADoubleClic;
    CreerComposantDans(APastille, this);
    APastille->SetParent(GridColor);
    APastille->SetAlign(alClient);
    APastille->BevelOuter = bvNone;
    APastille->ShowCaption = false;
    // Without this the swatch could be painted with its parent's background instead of the colour
    // it has to show.
    APastille->SetParentBackground(false);
    APastille->OnDblClick = ADoubleClic;
  };
  couleur(u"Color", EdColor, PColor,
          TNotifyEvent(this, &TFicheEspionStructureF11::CouleurDblClick));
  couleur(u"Font", EdFtClr, PFtClr,
          TNotifyEvent(this, &TFicheEspionStructureF11::CouleurPoliceDblClick));

  titre(u" Box Model");
  constexpr TCellItem kEdition{ssAbsolute, 74};
  constexpr TCellItem kLigne{ssAbsolute, kHauteurLigne};
  // Fifteen cells filled in creation order, each row being a head cell and four editors. CBAlign
  // heads the bounds, CBAlignWithMargins the margins and a label the padding.
  GridMargins = CreerGrille(PanelRight, {{ssAbsolute, 108}, kEdition, kEdition, kEdition, kEdition},
                            {kLigne, kLigne, kLigne});
  empiler(GridMargins, 3 * kHauteurLigne);
  CreerComposantDans(CBAlign, this);
  CBAlign->SetParent(GridMargins);
  CBAlign->SetAlign(alClient);
  for (const StringView nom : kNomsAlignements) CBAlign->GetItems()->Add(nom);
  CBAlign->OnChange = TNotifyEvent(this, &TFicheEspionStructureF11::CBAlignChange);
  for (size_t i = 0; i < EdBoxModel.size(); ++i) {
    // The head of the second and third rows must be created just before editors 4 and 8; created
    // later, it would push the following controls into the wrong cells.
    if (i == 4)
      CBAlignWithMargins = CreerCase(GridMargins, u"AlignWithMargins", alClient, propriete);
    if (i == 8) CreerLibelle(GridMargins, u"Padding");
    TKzSpinEdit*& edition = EdBoxModel[i];
    CreerComposantDans(edition, this);
    edition->SetParent(GridMargins);
    edition->SetAlign(alClient);
    // Gives EdLeft, EdMgLeft, EdPdLeft and so on. Component names must be unique within their
    // owner, so the labels have to stay distinct and valid as identifiers.
    edition->SetName(u"Ed" + String(kLibellesBoxModel[i]));
    // Left and Top, the first two, may be negative for a control partly outside its parent; sizes,
    // margins and padding start at 0.
    edition->SetMinValue(i < 2 ? -10000 : 0);
    edition->SetMaxValue(10000);
    // Attached once the limits are set, so adjusting the value to them does not count as an edit.
    edition->OnChange = TNotifyEvent(this, &TFicheEspionStructureF11::BoxModelChange);
  }

  titre(u" Informations affichées en surimpression pour le ctrl sélectionné");
  CreerComposantDans(CBCtrlInfos, this);
  empiler(CBCtrlInfos, kHauteurLigne);
  for (const StringView libelle : kLibellesModes) CBCtrlInfos->GetItems()->Add(libelle);
  CBCtrlInfos->OnChange = TNotifyEvent(this, &TFicheEspionStructureF11::CBCtrlInfosChange);

  CreerComposantDans(KzColorDialog, this);
}

// Shows the state of one control, even when several are selected. The boxes are ticked through
// CocherSansEvenement, so that displaying a state does not run the click handlers and write it
// back to the selection.
void TFicheEspionStructureF11::RemplirOptions(TControl& AControle) {
  CocherSansEvenement(*CBEnabled, AControle.GetEnabled());
  CocherSansEvenement(*CBVisible, AControle.GetVisible());
  CocherSansEvenement(*CBShowHint, AControle.GetShowHint());
  // This goes through the ordinary setter. EdFontSizeChange is held off by FChargement, which is
  // not set here, so the caller has to hold it during the filling.
  EdFontSize->SetValue(AControle.GetFont()->GetSize());
  CocherSansEvenement(*CBDoubleBuffered, dynamic_cast<TWinControl*>(&AControle) != nullptr);

  // No value means a control without an AutoSize known here: the box is then unticked and
  // disabled, which differs from a false that the user may change.
  const std::optional<bool> autoSize = AutoSizeDe(AControle);
  CBAutosize->SetEnabled(autoSize.has_value());
  CocherSansEvenement(*CBAutosize, autoSize.value_or(false));

  bool horizontale = false, verticale = false, defilable = true;
  // A scrolling control is judged by the bars really visible, a list by the style it was given.
  // Anything else clears defilable, and both boxes are unticked and disabled.
  if (auto* defilant = dynamic_cast<TScrollingWinControl*>(&AControle)) {
    horizontale = defilant->GetHorzScrollBar()->IsScrollBarVisible();
    verticale = defilant->GetVertScrollBar()->IsScrollBarVisible();
  } else if (auto* liste = dynamic_cast<TKzCustomSkinListe*>(&AControle)) {
    const TScrollStyle barres = liste->GetScrollBars();
    horizontale = barres == ssHorizontal || barres == ssBoth;
    verticale = barres == ssVertical || barres == ssBoth;
  } else {
    defilable = false;
  }
  CBHScroll->SetEnabled(defilable);
  CBVScroll->SetEnabled(defilable);
  CocherSansEvenement(*CBHScroll, horizontale);
  CocherSansEvenement(*CBVScroll, verticale);

  EdColor->SetText(LibelleCouleur(AControle.GetColor()));
  PColor->SetColor(AControle.GetColor());
  EdFtClr->SetText(LibelleCouleur(AControle.GetFont()->GetColor()));
  PFtClr->SetColor(AControle.GetFont()->GetColor());
}

void TFicheEspionStructureF11::EdFontSizeChange(TObject*) {
  // While the panel is being filled the change comes from the program, not the user, and must not
  // be written to the selected controls.
  if (FChargement) return;
  for (TControl* controle : GetControlesSelectionnes())
    controle->GetFont()->SetSize(static_cast<int32_t>(EdFontSize->GetValue()));
  RefreshDetails();
}

// Writes both directions whichever box was clicked. With several controls selected, ticking
// HScroll also gives them all the vertical state shown by the other box. Selected controls that
// are neither scrolling controls nor lists are passed over.
void TFicheEspionStructureF11::CaseDefilementClick(TObject*) {
  if (FChargement) return;
  const bool horizontale = CBHScroll->GetChecked(), verticale = CBVScroll->GetChecked();
  for (TControl* controle : GetControlesSelectionnes()) {
    if (auto* defilant = dynamic_cast<TScrollingWinControl*>(controle)) {
      DefinirBarre(*defilant, sbHorizontal, horizontale);
      DefinirBarre(*defilant, sbVertical, verticale);
    } else if (auto* liste = dynamic_cast<TKzCustomSkinListe*>(controle)) {
      // A list takes its two bars as a single style, so both boxes are combined: horizontal alone
      // gives ssHorizontal, both give ssBoth, neither gives ssNone.
      liste->SetScrollBars(StyleBarres(horizontale, verticale));
    }
  }
  RefreshDetails();
}

// The dialog starts from the colour of the current control, but the choice goes to the whole
// selection through AppliquerCouleur. Cancelling changes nothing.
void TFicheEspionStructureF11::CouleurDblClick(TObject*) {
  TControl* controle = GetControleSelectionne();
  if (!controle) return;
  KzColorDialog->Color = controle->GetColor();
  if (KzColorDialog->Execute()) AppliquerCouleur(KzColorDialog->Color);
}

void TFicheEspionStructureF11::CouleurPoliceDblClick(TObject*) {
  TControl* controle = GetControleSelectionne();
  if (!controle) return;
  KzColorDialog->Color = controle->GetFont()->GetColor();
  if (KzColorDialog->Execute()) AppliquerCouleurPolice(KzColorDialog->Color);
}

void TFicheEspionStructureF11::AppliquerCouleur(TColor ACouleur) {
  for (TControl* controle : GetControlesSelectionnes()) {
    controle->SetColor(ACouleur);
    // A themed client area would paint over the colour, a transparent label show its parent.
    controle->SetStyleElements(controle->GetStyleElements() & ~seClient);
    if (auto* libelle = dynamic_cast<TLabel*>(controle)) libelle->Transparent = false;
    controle->Invalidate();
  }
  // Read back from the controls once all are changed, so the panel shows what they actually kept.
  RefreshDetails();
}

void TFicheEspionStructureF11::AppliquerCouleurPolice(TColor ACouleur) {
  for (TControl* controle : GetControlesSelectionnes()) controle->GetFont()->SetColor(ACouleur);
  RefreshDetails();
}

// The box is enabled according to one control, while the write goes to the whole selection;
// ModifierAutoSize skips those without the property.
void TFicheEspionStructureF11::CaseAutosizeClick(TObject*) {
  if (FChargement) return;
  for (TControl* controle : GetControlesSelectionnes())
    ModifierAutoSize(*controle, CBAutosize->GetChecked());
  RefreshDetails();
}
